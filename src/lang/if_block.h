// If blocks: the If and Else statements, which find the block's lines by
// their scans (their partners) and skip a branch through the pending jump
// or the counter.
#pragma once

#include "lang/machine.h"

namespace lns {

/// "If A = 5 Then": the tested variable is character 4; the operand is the
/// line less its first 7 characters and the first occurrence of its own last
/// 5; an empty remainder is invalid position.
void DecodeIf(TextView line, LineCut& cut, Operation& op);

/// On a holding condition the then-branch runs and, for a block with an Else
/// line, the pending jump is armed to skip the else-branch; on a failing one
/// the run goes on after the Else (or End If) line.
void ExecuteIf(Machine& m, const Operation& op);

/// "Else", reached without a jump: finds its If line, evaluates its condition
/// again and skips the else-branch when it holds.
void ExecuteElse(Machine& m, const Operation& op);

/// Whether a condition holds with the variables as they are: the text form of
/// the tested character (a variable letter stands for the variable) against
/// the operand (likewise), exactly. A condition whose cut fails is invalid
/// position.
bool ConditionHolds(const RunState& s, const Condition& condition);

}  // namespace lns
