// End, Go to, Exit Do and Loop.
#include "flow/jumps.h"

#include "host/failure.h"
#include "host/run_loop.h"

namespace lns {

namespace {

// Probes line by line from the counter in `direction`, moving the selection,
// until the depth (raised by `opener`, lowered by `closer`) reaches -1; the
// counter is left on the matched line.
void ScanLoop(Machine& m, int direction, bool (*opener)(TextView), bool (*closer)(TextView)) {
  Value i = m.state.ProgramCounter;
  int depth = 0;
  ProgramList& list = m.form.List1;
  while (depth != -1) {
    i = AddKeepingKind(i, direction);
    list.SelectLine(LineIndexOf(i));
    const Text& t = list.SelectedText();
    if (opener(t)) {
      ++depth;
    } else if (closer(t)) {
      --depth;
    }
  }
  m.state.ProgramCounter = i;
}

}  // namespace

bool IsLoopHead(TextView line) {
  return line == U"Do";
}

bool IsLoopEnd(TextView line) {
  return line == U"Loop";
}

void ExecuteEnd(Machine&) {
  throw EndOfRun{};
}

void ExecuteGoTo(Machine& m) {
  const double target = StrictNumberOf(m.form.Label10.text());
  m.state.ProgramCounter = Value::Number(target - 2);
  m.form.List1.SelectLine(LineIndexOf(m.state.ProgramCounter));
}

void ExecuteExitDo(Machine& m) {
  ScanLoop(m, +1, IsLoopHead, IsLoopEnd);
}

void ExecuteLoop(Machine& m) {
  ScanLoop(m, -1, IsLoopEnd, IsLoopHead);
}

}  // namespace lns
