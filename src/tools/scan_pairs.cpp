// What the scans pass over, from their rules: a scan steps from one line
// that changes its flag or depth to the next, and where it passes over a
// nested block or loop whole, it takes the stop of the scan that the rules
// make from there.
#include "tools/scan_pairs.h"

namespace lns {

namespace {

using enum BlockLine;

// An If's first scan with its nesting flag clear is changed only by If lines
// (which set it) and "En" lines (which stop it); with the flag set it goes on
// to the first "En" line, which clears it: the stop of the Else's forward scan.
constexpr bool Keeps(BlockRule rule, BlockLine line, bool flag) {
  const BlockStep step = rule(line, flag);
  return !step.stops && step.flag == flag;
}
static_assert(Keeps(IfScanStep, kElse, false) && Keeps(IfScanStep, kOther, false) &&
              IfScanStep(kIf, false).flag && IfScanStep(kEnd, false).stops);
static_assert(Keeps(IfScanStep, kIf, true) && Keeps(IfScanStep, kElse, true) &&
              Keeps(IfScanStep, kOther, true) && !IfScanStep(kEnd, true).stops &&
              !IfScanStep(kEnd, true).flag && EndLineScanStep(kEnd, false).stops);
// An Else's scan back with its skip flag clear is changed only by "En" lines
// (which set it) and If lines (which stop it); with the flag set it goes on to
// the first If line, which clears it.
static_assert(Keeps(IfLineScanStep, kElse, false) && Keeps(IfLineScanStep, kOther, false) &&
              IfLineScanStep(kEnd, false).flag && !IfLineScanStep(kEnd, false).stops &&
              IfLineScanStep(kIf, false).stops);
static_assert(Keeps(IfLineScanStep, kEnd, true) && Keeps(IfLineScanStep, kElse, true) &&
              Keeps(IfLineScanStep, kOther, true) && !IfLineScanStep(kIf, true).stops &&
              !IfLineScanStep(kIf, true).flag);

// By line, the nearest line at or after it (or at or before it) that `counts`.
template <class Counts>
std::vector<int> Nearest(int count, bool backward, Counts&& counts) {
  std::vector<int> nearest(size_t(count), kNone);
  int found = kNone;
  for (int k = 0; k < count; ++k) {
    const int line = backward ? k : count - 1 - k;
    if (counts(line)) found = line;
    nearest[size_t(line)] = found;
  }
  return nearest;
}

}  // namespace

ScanPairs::ScanPairs(const ProgramList& list) {
  const int count = list.CountLines();
  for (int i = 0; i < count; ++i) {
    block_.push_back(list.BlockAt(i));
    loop_.push_back(list.LoopAt(i));
  }
  const auto if_or_end = [&](int i) {
    return block_[size_t(i)] == kIf || block_[size_t(i)] == kEnd;
  };
  const auto loop_line = [&](int i) { return loop_[size_t(i)] != LoopLine::kOther; };
  next_if_or_end_ = Nearest(count, false, if_or_end);
  back_if_or_end_ = Nearest(count, true, if_or_end);
  back_if_ = Nearest(count, true, [&](int i) { return block_[size_t(i)] == kIf; });
  next_loop_line_ = Nearest(count, false, loop_line);
  back_loop_line_ = Nearest(count, true, loop_line);
  to_end_.assign(size_t(count), kNone);
  loop_end_.assign(size_t(count), kNone);
  loop_head_.assign(size_t(count), kNone);
  FoldScans(block_, loop_, [&](int j, Scan scan, const ScanResult& r) {
    if (scan == Scan::kToEnd) to_end_[size_t(j)] = r.stop;
    if (scan == Scan::kLoopEnd) loop_end_[size_t(j)] = r.stop;
    if (scan == Scan::kLoopHead) loop_head_[size_t(j)] = r.stop;
  });
}

std::vector<PassedOver> ScanPairs::Of(Scan scan, int index, size_t at_most) const {
  switch (scan) {
    case Scan::kIfBlock:
      return IfBlocks(index, at_most);
    case Scan::kBackToIf:
      return BlocksBack(index, at_most);
    case Scan::kLoopEnd:
      return Loops(index, false, at_most);
    case Scan::kLoopHead:
      return Loops(index, true, at_most);
    default:
      return {};
  }
}

std::vector<PassedOver> ScanPairs::IfBlocks(int index, size_t at_most) const {
  const int count = int(block_.size());
  std::vector<PassedOver> passed;
  for (int from = index + 1; from < count && passed.size() < at_most;) {
    const int enters = next_if_or_end_[size_t(from)];
    if (enters == kNone || IfScanStep(block_[size_t(enters)], false).stops) break;
    const int leaves = enters + 1 < count ? to_end_[size_t(enters + 1)] : kNone;
    passed.push_back({enters, leaves});
    if (leaves == kNone) break;
    from = leaves + 1;
  }
  return passed;
}

std::vector<PassedOver> ScanPairs::BlocksBack(int index, size_t at_most) const {
  std::vector<PassedOver> passed;
  for (int from = index; from >= 0 && passed.size() < at_most;) {
    const int enters = back_if_or_end_[size_t(from)];
    if (enters == kNone || IfLineScanStep(block_[size_t(enters)], false).stops) break;
    const int leaves = enters > 0 ? back_if_[size_t(enters - 1)] : kNone;
    passed.push_back({enters, leaves});
    if (leaves == kNone) break;
    from = leaves - 1;
  }
  return passed;
}

std::vector<PassedOver> ScanPairs::Loops(int index, bool backward, size_t at_most) const {
  const int count = int(loop_.size());
  const std::vector<int>& nearest = backward ? back_loop_line_ : next_loop_line_;
  const std::vector<int>& stop = backward ? loop_head_ : loop_end_;
  std::vector<PassedOver> passed;
  for (int from = index + (backward ? -1 : +1);
       from >= 0 && from < count && passed.size() < at_most;) {
    const int enters = nearest[size_t(from)];
    // A line that takes the depth below where the scan started is its own stop.
    if (enters == kNone || LoopDepthChange(loop_[size_t(enters)], backward) < 0) break;
    const int leaves = stop[size_t(enters)];
    passed.push_back({enters, leaves});
    if (leaves == kNone) break;
    from = leaves + (backward ? -1 : +1);
  }
  return passed;
}

}  // namespace lns
