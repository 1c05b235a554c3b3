// End, Go to, Exit Do and Loop.
#include "lang/jumps.h"

#include "lang/decoding.h"
#include "lang/run_loop.h"
#include "lang/scan_walks.h"

namespace lns {

namespace {

// The loop scan from the counter, which is left on the matched line, selected.
LNS_HOT_INLINE void MoveByLoopScan(Machine& m, const Operation& op, Scan scan) {
  m.state.ProgramCounter = ScanFrom(m, op, scan, m.state.ProgramCounter);
  m.form.List1.SelectLine(m.state.ProgramCounter.Index());
}

}  // namespace

void DecodeGoTo(TextView line, LineCut& cut, Operation& op) {
  TextSpan target;
  if (!TrimmedTail(target, line, cut::kGoToTail)) {
    return CutFails(cut, op, OperandRole::kGoToTarget, line.size(), Failure::kInvalidArgument);
  }
  AddSpan(cut, OperandRole::kGoToTarget, ReadAs::kNumber, target);
  ReadNumber(line, cut, op, StrictNumberOf);
}

void ExecuteEnd(Machine&, const Operation&) {
  throw EndOfRun{};
}

void ExecuteGoTo(Machine& m, const Operation& op) {
  // Two before the target's index: the next step adds one.
  const Counter to = Counter::Number(op.number - 2);
  m.state.ProgramCounter = to;
  m.form.List1.SelectLine(to.Index());
}

void ExecuteExitDo(Machine& m, const Operation& op) {
  MoveByLoopScan(m, op, Scan::kLoopEnd);
}

void ExecuteLoop(Machine& m, const Operation& op) {
  MoveByLoopScan(m, op, Scan::kLoopHead);
}

}  // namespace lns
