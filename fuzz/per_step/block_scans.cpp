// The scans of a whole program, folded from the same rules that the walks of
// the run follow.
#include "fuzz/per_step/block_scans.h"

namespace lns::per_step {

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
  Fold<IfScanStep>(block, +1, if_);
  Fold<ElseOrEndScanStep>(block, +1, else_or_end_);
  Fold<IfLineScanStep>(block, -1, if_line_);
  Fold<EndLineScanStep>(block, +1, end_line_);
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

// A block scan folded against its direction: what a scan whose next probe is
// line j with flag f finds follows from the rule at j and what a scan whose
// next probe is the line after j finds. Entry j + 1 of `out` stands for line
// j; entries 0 and n + 1 for running off either end.
template <BlockRule kRule>
void ProgramScans::Fold(const std::vector<BlockLine>& kind, int direction, FoldedScan& out) const {
  const int n = int(kind.size());
  for (auto& by_flag : out) by_flag.assign(size_t(n) + 2, Folded{});
  for (int k = 0; k < n; ++k) {
    const int j = direction > 0 ? n - 1 - k : k;
    for (int f = 0; f < 2; ++f) {
      const BlockStep step = kRule(kind[size_t(j)], f == 1);
      Folded r = step.stops ? Folded{j, kNone, kNone} : out[step.flag][size_t(j + direction + 1)];
      if (step.keeps && r.last_kept == kNone) r.last_kept = j;
      if (step.marks) r.first_marked = j;
      out[f][size_t(j + 1)] = r;
    }
  }
}

ProgramScans::Folded ProgramScans::FromLine(const FoldedScan& scan, int index,
                                            int direction) const {
  const int next = index + direction;
  if (next < 0 || next >= count_) return Folded{};
  return scan[0][size_t(next + 1)];
}

}  // namespace lns::per_step
