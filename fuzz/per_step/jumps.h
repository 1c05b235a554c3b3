// End, Go to and the Do loop statements: the statements that end the run or
// move it to another line. They leave ProgramCounter on the line before the
// one to run next; the next step does the rest.
#pragma once

#include "fuzz/per_step/machine.h"

namespace lns::per_step {

/// "End": the run ends at once.
void ExecuteEnd(Machine& m);

/// "Go to N": line N (counted from 1) runs next; the target was cut into
/// Label10 by the dispatcher.
void ExecuteGoTo(Machine& m);

/// "Exit Do": the run goes on after the Loop line that closes the innermost
/// loop around it.
void ExecuteExitDo(Machine& m);

/// "Loop": the run goes on with the first line after the matching Do line.
void ExecuteLoop(Machine& m);

}  // namespace lns::per_step
