// The scans of the run, by the kind of counter they start from.
#include "lang/scan_walks.h"

#include <cmath>

#include "lang/machine.h"

namespace lns {

namespace {

// The line that a counter halfway between two lines stands on, its whole
// part being v: the even one of v and v + 1.
constexpr int HalfLine(int v) {
  return v % 2 == 0 ? v : v + 1;
}

// The line index at which a scan from a counter that steps one line at a
// time runs off a program of `count` lines: past its end, before its start
// (the loop scan clears the selection at -1 and fails only at -2).
int OffIndex(Scan scan, int count) {
  if (!IsBackward(scan)) return count;
  return IsLoopScan(scan) ? -2 : -1;
}

Counter HalfScanFrom(Machine& m, Scan scan, const Counter& from, std::optional<Counter>* kept) {
  ProgramList& list = m.form.List1;
  if (!m.half_scans) m.half_scans = std::make_shared<const HalfScans>(list);
  const HalfScans& scans = *m.half_scans;
  const int v = int(std::floor(from.number()));
  const std::optional<int> stop = scans.Stop(scan, v);
  if (!stop) list.OutsideList(scans.OffIndex(scan));
  if (kept) {
    if (const int k = scans.Kept(v); k != kNone) *kept = from.Moved(k - v);
  }
  return from.Moved(*stop - v);
}

}  // namespace

HalfScans::HalfScans(const ProgramList& list) : count_(list.CountLines()) {
  // The whole parts whose lines are in the list: from -1 (line 0) on.
  int last = count_ - 1;
  if (HalfLine(last) > count_ - 1) --last;
  const size_t positions = size_t(last + 2);
  std::vector<BlockLine> block(positions);
  std::vector<LoopLine> loop(positions);
  for (size_t u = 0; u < positions; ++u) {
    const Operation& op = list.OperationAt(HalfLine(int(u) - 1));
    block[u] = op.block;
    loop[u] = op.loop;
  }
  for (std::vector<int>& stops : stop_) stops.assign(positions, kNone);
  kept_.assign(positions, kNone);
  FoldScans(block, loop, [&](int u, Scan scan, const ScanResult& found) {
    stop_[size_t(scan)][size_t(u)] = found.stop;
    if (scan == Scan::kIfBlock) kept_[size_t(u)] = found.kept;
  });
}

std::optional<int> HalfScans::Stop(Scan scan, int v) const {
  const std::vector<int>& stops = stop_[size_t(scan)];
  const int stop = stops[size_t(v + 1)];
  if (stop == kNone) return std::nullopt;
  return stop - 1;
}

int HalfScans::Kept(int v) const {
  const int kept = kept_[size_t(v + 1)];
  return kept == kNone ? kNone : kept - 1;
}

int HalfScans::OffIndex(Scan scan) const {
  if (IsBackward(scan)) return HalfLine(-2);
  const int past = int(kept_.size()) - 1;  // the whole part after the last in the list
  return HalfLine(past);
}

void RunsOff(const ProgramList& list, Scan scan) {
  list.OutsideList(OffIndex(scan, list.CountLines()));
}

Counter ScanFromAnyOther(Machine& m, Scan scan, const Counter& from, std::optional<Counter>* kept) {
  // A counter halfway between two lines stands on a line of the list
  // whenever a statement runs; the walk is kept for any other.
  if (from.Exact()) {
    const int line = HalfLine(int(std::floor(from.number())));
    if (line >= 0 && line < m.form.List1.CountLines()) return HalfScanFrom(m, scan, from, kept);
  }
  return WalkScan(m.form.List1, scan, from, kept);
}

IfBlockStops IfBlockFromNumber(Machine& m, const Operation& op, const Counter& from) {
  std::optional<Counter> kept;
  IfBlockStops stops{ScanFrom(m, op, Scan::kIfBlock, from, &kept)};
  if (kept) {
    stops.has_else = true;
    stops.else_line = *kept;
  }
  return stops;
}

Counter WalkScan(ProgramList& list, Scan scan, Counter from, std::optional<Counter>* kept) {
  Counter i = from;
  // The Else statement's scans start on the Else line itself: one step
  // away from it, the first probe coming back to it.
  if (scan == Scan::kBackToIf) i.Add(+1);
  if (scan == Scan::kToEnd) i.Add(-1);
  const bool backward = IsBackward(scan);
  const int direction = backward ? -1 : +1;
  if (IsLoopScan(scan)) {
    // Each probe moves the selection (index -1 clears it, and its empty
    // text is of no loop kind).
    for (int depth = 0; depth != -1;) {
      i.Add(direction);
      const int line = i.Index();
      list.SelectLine(line);
      if (line < 0) continue;
      depth += LoopDepthChange(list.LoopAt(line), backward);
    }
    return i;
  }
  const BlockRule rule = RuleOf(scan);
  for (bool flag = false;;) {
    i.Add(direction);
    const BlockStep step = rule(list.BlockAt(i.Index()), flag);
    if (step.keeps && kept) *kept = i;
    flag = step.flag;
    if (step.stops) return i;
  }
}

}  // namespace lns
