// End, Go to, Exit Do and Loop.
#include "flow/jumps.h"

#include "flow/scan_matches.h"
#include "host/failure.h"
#include "host/run_loop.h"

namespace lns {

namespace {

// ScanLoop from line `start` for a counter whose scans are remembered: the
// same probes and selections, with the loop kinds worked out at load, except
// that the lines from a remembered one to its stop are passed over at once.
// Index -1 clears the selection, whose empty text is neither kind. Returns
// the matched line, which is left selected.
int ScanLoopFrom(Machine& m, int start, int direction, bool backward) {
  ProgramList& list = m.form.List1;
  LoopScanStops& stops = backward ? m.scans.loop_head : m.scans.loop_end;
  stops.Begin(list.CountLines());
  int i = start;
  int depth = 0;
  while (depth != -1) {
    if (const int stop = stops.Known(i + direction); stop >= 0) {
      i = stop;
      stops.Fell(i, --depth);
      continue;
    }
    i += direction;
    if (i < INT16_MIN || i > INT16_MAX) Fail(Failure::kOverflow);
    list.SelectLine(i);
    if (i < 0) continue;
    stops.Probes(i, depth);
    const LineFacts& facts = list.FactsAt(i);
    const bool head = facts.loop_head, end = facts.loop_end;
    if (backward ? end : head) {
      ++depth;
    } else if (backward ? head : end) {
      stops.Fell(i, --depth);
    }
  }
  list.SelectLine(i);
  return i;
}

// Probes line by line from the counter in `direction`, moving the selection,
// until the depth (raised by `opener`, lowered by `closer`) reaches -1; the
// counter is left on the matched line.
void ScanLoop(Machine& m, int direction, bool (*opener)(TextView), bool (*closer)(TextView)) {
  Value& counter = m.state.ProgramCounter;
  ProgramList& list = m.form.List1;
  if (const auto start = RememberedIndexOf(counter, list.CountLines())) {
    counter = IndexLike(counter, ScanLoopFrom(m, *start, direction, opener == IsLoopEnd));
    return;
  }
  Value i = counter;
  int depth = 0;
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
