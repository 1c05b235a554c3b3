// If blocks: the If and Else statements, which find the block's lines by
// scanning at run time and skip a branch through the pending jump or the
// counter. Block lines are known by their first two characters alone.
#pragma once

#include "lang/line_kinds.h"
#include "lang/machine.h"

namespace lns {

/// "If A = 5 Then": on a holding condition the then-branch runs and, for a
/// block with an Else line, the pending jump is armed to skip the else-branch;
/// on a failing one the run goes on after the Else (or End If) line.
void ExecuteIf(Machine& m);

/// "Else", reached without a jump: finds its If line, evaluates its condition
/// again and skips the else-branch when it holds.
void ExecuteElse(Machine& m);

/// The condition of an If line: the operand cut out of the line, against the
/// text form of the tested variable. Leaves the operand in Text7.
bool ConditionHolds(Machine& m, const Text& if_line);

/// How the block scans see a line: "If", "El", "En" or anything else
/// (BlockLine is declared with the other line kinds).
BlockLine BlockLineOf(TextView line);

}  // namespace lns
