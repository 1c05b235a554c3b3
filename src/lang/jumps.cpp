// End, Go to, Exit Do and Loop.
#include "lang/jumps.h"

#include "base/failure.h"
#include "lang/run_loop.h"

namespace lns {

namespace {

// ScanLoop for a counter held as a 16-bit integer, which the index keeps:
// the same probes and selections, with the loop kinds worked out at load.
// Index -1 clears the selection, whose empty text is neither kind. A scan
// from a Loop or Exit Do line that has run before stops where it stopped then;
// a scan that fails is never remembered, so it fails again the same way.
void ScanLoop16(Machine& m, int direction, bool backward) {
  ProgramList& list = m.form.List1;
  const int start = m.state.ProgramCounter.AsInteger16();
  const bool from_line = start >= 0 && start < list.CountLines();
  if (from_line) {
    const int known = list.table().LoopMatchOf(size_t(start), backward);
    if (known >= 0) {
      list.SelectLine(known);
      return m.state.ProgramCounter.SetInteger16(int16_t(known));
    }
  }
  int i = start;
  int depth = 0;
  while (depth != -1) {
    i += direction;
    if (i < INT16_MIN || i > INT16_MAX) Fail(Failure::kOverflow);
    list.SelectLine(i);
    if (i < 0) continue;
    const LineFacts& facts = list.FactsAt(i);
    const bool head = facts.loop_head, end = facts.loop_end;
    if (backward ? end : head) {
      ++depth;
    } else if (backward ? head : end) {
      --depth;
    }
  }
  if (from_line) list.table().RememberLoopMatch(size_t(start), backward, i);
  m.state.ProgramCounter.SetInteger16(int16_t(i));
}

// Probes line by line from the counter in `direction`, moving the selection,
// until the depth (raised by `opener`, lowered by `closer`) reaches -1; the
// counter is left on the matched line.
void ScanLoop(Machine& m, int direction, bool (*opener)(TextView), bool (*closer)(TextView)) {
  if (m.state.ProgramCounter.kind() == Kind::kInteger16) {
    return ScanLoop16(m, direction, opener == IsLoopEnd);
  }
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
