// End, Go to, Exit Do and Loop.
#include "lang/jumps.h"

#include "lang/block_scans.h"
#include "lang/run_loop.h"

namespace lns {

namespace {

// The loop scan from the counter, which is left on the matched line. A
// 16-bit counter starts from a line, so the match of an earlier scan from
// that line is taken instead.
void MoveByLoopScan(Machine& m, bool backward) {
  ProgramList& list = m.form.List1;
  WithCounter(m.state.ProgramCounter, [&](auto start) {
    using Counter = decltype(start);
    if constexpr (Counter::kWhole) {
      const int known = m.remembered.LoopMatchOf(start.Line());
      if (known >= 0) {
        list.SelectLine(known);
        return Counter{known}.StoreIn(m.state.ProgramCounter);
      }
    }
    const Counter match = ScanLoop(list, start, backward);
    if constexpr (Counter::kWhole) {
      m.remembered.RememberLoopMatch(start.Line(), match.Line(), list.CountLines());
    }
    match.StoreIn(m.state.ProgramCounter);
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

}  // namespace lns
