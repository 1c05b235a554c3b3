// End, Go to and the Do loop statements: the statements that end the run or
// move it to another line. They leave ProgramCounter on the line before the
// one to run next; the next step does the rest.
#pragma once

#include "lang/machine.h"

namespace lns {

/// "Go to 5": the target is what the operand cell keeps of the line after its
/// tail cut of 6 (invalid argument when it has nothing to cut), a number as a
/// whole (else type mismatch).
void DecodeGoTo(TextView line, LineCut& cut, Operation& op);

/// "End": the run ends at once.
void ExecuteEnd(Machine& m, const Operation& op);

/// "Go to N": line N (counted from 1) runs next.
void ExecuteGoTo(Machine& m, const Operation& op);

/// "Exit Do": the run goes on after the Loop line that closes the innermost
/// loop around it.
void ExecuteExitDo(Machine& m, const Operation& op);

/// "Loop": the run goes on with the first line after the matching Do line.
void ExecuteLoop(Machine& m, const Operation& op);

}  // namespace lns
