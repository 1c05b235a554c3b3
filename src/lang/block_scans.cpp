// The remembered loop matches, and the scans of a whole program folded from
// the same rules that the walks of the run follow.
#include "lang/block_scans.h"

namespace lns {

void RememberedScans::RememberLoopMatch(int line, int match, int line_count) {
  if (line < 0 || line >= line_count) return;
  if (loop_match_.size() < size_t(line_count)) loop_match_.resize(size_t(line_count), -1);
  loop_match_[size_t(line)] = int16_t(match);
}

ProgramScans::ProgramScans(const ProgramList& list) : count_(list.CountLines()) {
  const size_t n = size_t(count_);
  std::vector<BlockLine> block(n);
  std::vector<LoopLine> loop(n);
  for (size_t i = 0; i < n; ++i) {
    block[i] = list.KindsAt(int(i)).block;
    loop[i] = list.KindsAt(int(i)).loop;
  }
  exit_do_ = FoldLoopScans(loop, false);
  loop_ = FoldLoopScans(loop, true);
  FoldIfScans(block);
  FoldElseScans(block);
}

// A loop scan from a line stops at the nearest line in its direction that
// would take its depth below 0 with the lines in between paired among
// themselves: a stack of such lines, carried against the scan's direction.
std::vector<int> ProgramScans::FoldLoopScans(const std::vector<LoopLine>& kind,
                                             bool backward) const {
  const int n = int(kind.size());
  std::vector<int> target(kind.size(), kNone), open;
  for (int k = 0; k < n; ++k) {
    const int i = backward ? k : n - 1 - k;
    target[size_t(i)] = open.empty() ? kNone : open.back();
    const int change = LoopDepthChange(kind[size_t(i)], backward);
    if (change < 0) {
      open.push_back(i);
    } else if (change > 0 && !open.empty()) {
      open.pop_back();
    }
  }
  return target;
}

// The forward If scans, from the last line up: what a scan that probes line j
// next, with the nesting flag f, ends with.
void ProgramScans::FoldIfScans(const std::vector<BlockLine>& kind) {
  const size_t n = kind.size();
  for (auto& f : forward_) f.assign(n + 1, ScanEnd{});
  for (size_t j = n; j-- > 0;) {
    for (int f = 0; f < 2; ++f) {
      const IfScanStep step = IfScanStepAt(kind[j], f == 1);
      ScanEnd& r = forward_[f][j];
      if (step.stops) {
        r = ScanEnd{int(j), kNone, kNone, kNone};
        continue;
      }
      r = forward_[step.nested ? 1 : 0][j + 1];
      if (step.keeps_else) {
        if (r.else_line == kNone) r.else_line = int(j);  // the last one kept counts
        r.first_else = int(j);
      }
      if (step.two_deep) r.two_deep = int(j);
    }
  }
  next_end_.assign(n, kNone);
  int next = kNone;
  for (size_t j = n; j-- > 0;) {
    if (kind[j] == BlockLine::kEnd) next = int(j);
    next_end_[j] = next;
  }
}

// The Else statement's backward scan, from the first line down: where a scan
// that probes the line above j next stops, with its skip flag clear (s0) or
// set (s1).
void ProgramScans::FoldElseScans(const std::vector<BlockLine>& kind) {
  else_if_.assign(kind.size(), kNone);
  int s0 = kNone, s1 = kNone;
  for (size_t j = 0; j < kind.size(); ++j) {
    int stop[2];
    for (int f = 0; f < 2; ++f) {
      const ElseScanStep step = ElseScanStepAt(kind[j], f == 1);
      stop[f] = step.stops ? int(j) : step.skip ? s1 : s0;
    }
    s0 = stop[0], s1 = stop[1];
    else_if_[j] = s0;
  }
}

ProgramScans::ScanEnd ProgramScans::If(int index) const {
  return index + 1 <= count_ ? forward_[0][size_t(index + 1)] : ScanEnd{};
}

}  // namespace lns
