// End, Go to, Exit Do and Loop.
#include "fuzz/per_step/jumps.h"

#include "fuzz/per_step/block_scans.h"
#include "fuzz/per_step/run_loop.h"

namespace lns::per_step {

namespace {

// The loop scan from the counter, which is left on the matched line.
void MoveByLoopScan(Machine& m, bool backward) {
  ProgramList& list = m.form.List1;
  LoopScanStops& memory = backward ? m.scans.loop_head : m.scans.loop_end;
  WithCounter(m.state.ProgramCounter, list.CountLines(), [&](auto start) {
    WalkLoopScan(list, start, backward, memory).StoreIn(m.state.ProgramCounter);
  });
}

}  // namespace

void ExecuteEnd(Machine&) {
  throw EndOfRun{};
}

void ExecuteGoTo(Machine& m) {
  const double target = StrictNumberOf(m.form.Label10.text());
  m.state.ProgramCounter = Value::Number(target - 2);
  m.form.List1.SelectLine(LineIndexOf(m.state.ProgramCounter));
}

void ExecuteExitDo(Machine& m) {
  MoveByLoopScan(m, false);
}

void ExecuteLoop(Machine& m) {
  MoveByLoopScan(m, true);
}

}  // namespace lns::per_step
