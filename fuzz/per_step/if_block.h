// If blocks: the If and Else statements, which find the block's lines by
// scanning at run time (block_scans.h) and skip a branch through the pending
// jump or the counter.
#pragma once

#include "fuzz/per_step/line_cache.h"
#include "fuzz/per_step/machine.h"

namespace lns::per_step {

/// "If A = 5 Then": on a holding condition the then-branch runs and, for a
/// block with an Else line, the pending jump is armed to skip the else-branch;
/// on a failing one the run goes on after the Else (or End If) line.
void ExecuteIf(Machine& m);

/// "Else", reached without a jump: finds its If line, evaluates its condition
/// again and skips the else-branch when it holds.
void ExecuteElse(Machine& m);

/// The If line's operand into `buffer`: the line less its first 7 characters
/// and the first occurrence of its own last 5; invalid position when nothing
/// is left to cut. Gives the index in the line (from 0) at which the mark stood.
size_t CutIfOperand(EditBuffer& buffer, TextView line);

/// The operand cuts of an If line: the head cut of 7 characters, then the
/// tail cut of the mark of 5; invalid position when nothing is left to cut.
IfCuts CutIf(TextView line);

/// The condition of the If line at `index`: the operand cut out of the line
/// against the text form of the tested variable, both after substitution.
bool ConditionHolds(const Machine& m, int index);

}  // namespace lns::per_step
