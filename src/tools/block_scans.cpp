// The scans of a program, worked out once.
#include "tools/block_scans.h"

#include "flow/if_block.h"
#include "flow/jumps.h"

namespace lns {

namespace {

// The Loop scan stops at the nearest Do above whose lines in between pair up
// among themselves: a stack going down the program; its top is the answer
// for any line, whatever the line itself is.
std::vector<int> LoopTargets(const ProgramList& lines) {
  const size_t n = size_t(lines.CountLines());
  std::vector<int> target(n, kNone), open;
  for (size_t i = 0; i < n; ++i) {
    target[i] = open.empty() ? kNone : open.back();
    if (lines.FactsAt(int(i)).loop_head) {
      open.push_back(int(i));
    } else if (lines.FactsAt(int(i)).loop_end && !open.empty()) {
      open.pop_back();
    }
  }
  return target;
}

// The Exit Do scan stops at the nearest Loop below that no Do between them
// takes: a stack going up the program; its top is the answer for any line.
std::vector<int> ExitDoTargets(const ProgramList& lines) {
  const size_t n = size_t(lines.CountLines());
  std::vector<int> target(n, kNone), open;
  for (size_t i = n; i-- > 0;) {
    target[i] = open.empty() ? kNone : open.back();
    if (lines.FactsAt(int(i)).loop_end) {
      open.push_back(int(i));
    } else if (lines.FactsAt(int(i)).loop_head && !open.empty()) {
      open.pop_back();
    }
  }
  return target;
}

}  // namespace

BlockScans::BlockScans(const ProgramList& lines)
    : count_(lines.CountLines()),
      exit_do_(ExitDoTargets(lines)),
      loop_(LoopTargets(lines)),
      else_if_(size_t(lines.CountLines()), kNone),
      next_end_(size_t(lines.CountLines()), kNone) {
  const size_t n = size_t(lines.CountLines());
  std::vector<BlockLine> kind(n);
  for (size_t i = 0; i < n; ++i) kind[i] = lines.FactsAt(int(i)).block;

  // Forward If scans, from the last line up: what a scan that probes line j
  // next, with the nesting flag f, ends with.
  for (auto& f : forward_) f.assign(n + 1, ScanEnd{});
  for (size_t j = n; j-- > 0;) {
    for (int f = 0; f < 2; ++f) {
      ScanEnd& r = forward_[f][j];
      switch (kind[j]) {
        case BlockLine::kIf:
          r = forward_[1][j + 1];
          if (f == 1) r.two_deep = int(j);
          break;
        case BlockLine::kElse:
          r = forward_[f][j + 1];
          if (f == 0) {
            if (r.else_line == kNone) r.else_line = int(j);  // the last one counts
            r.first_else = int(j);
          }
          break;
        case BlockLine::kEnd:
          r = f == 1 ? forward_[0][j + 1] : ScanEnd{int(j), kNone, kNone, kNone};
          break;
        case BlockLine::kOther:
          r = forward_[f][j + 1];
          break;
      }
    }
  }

  // The Else statement's backward scan, from the first line down, with the
  // skip flag clear (s0) or set (s1) for the probe of line j.
  int s0 = kNone, s1 = kNone;
  for (size_t j = 0; j < n; ++j) {
    int t0 = s0, t1 = s1;
    if (kind[j] == BlockLine::kEnd) {
      t0 = t1 = s1;
    } else if (kind[j] == BlockLine::kIf) {
      t0 = int(j);
      t1 = s0;
    }
    s0 = t0, s1 = t1;
    else_if_[j] = s0;
  }

  int next = kNone;
  for (size_t j = n; j-- > 0;) {
    if (kind[j] == BlockLine::kEnd) next = int(j);
    next_end_[j] = next;
  }
}

BlockScans::ScanEnd BlockScans::If(int index) const {
  return index + 1 <= count_ ? forward_[0][size_t(index + 1)] : ScanEnd{};
}

}  // namespace lns
