// The scans by which If blocks and Do loops find their lines, each written
// once as the rule of what a scan does on meeting a line. The rules are
// folded over a whole sequence of lines at once, which gives every
// statement of a program its partners (the lines its scans stop on) when
// the program is loaded; the run walks a rule line by line only for a
// counter whose steps do not add exactly (lang/scan_walks.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lang/operation.h"

namespace lns {

// ---- The rules -------------------------------------------------------------

/// What a block scan does on meeting a line, with its one flag (the If
/// scans' nesting flag, the Else scan's skip flag).
struct BlockStep {
  bool stops;  // the line the scan is looking for
  bool flag;   // the flag after the line
  bool keeps;  // the If scan: the block's Else line (the last one kept counts)
  bool marks;  // the If scan: an If line met while the flag is already set
};

/// The first scan of an If, forward: its Else and End If lines, passing over
/// blocks nested one level.
constexpr BlockStep IfScanStep(BlockLine line, bool nested) {
  switch (line) {
    case BlockLine::kIf:
      return {false, true, false, nested};
    case BlockLine::kElse:
      return {false, nested, !nested, false};
    case BlockLine::kEnd:
      return {!nested, false, false, false};
    case BlockLine::kOther:
      break;
  }
  return {false, nested, false, false};
}

/// The second scan of an If whose condition fails, forward: the block's first
/// Else line, or its End If line. Its flag moves as the first scan's does; it
/// stops on the first line that the first scan keeps or stops on.
constexpr BlockStep ElseOrEndScanStep(BlockLine line, bool nested) {
  const BlockStep first = IfScanStep(line, nested);
  return {first.stops || first.keeps, first.flag, false, false};
}

/// The scan of an Else back to its If line, passing over blocks nested one level.
constexpr BlockStep IfLineScanStep(BlockLine line, bool skip) {
  if (line == BlockLine::kEnd) return {false, true, false, false};
  if (line == BlockLine::kIf) return {!skip, false, false, false};
  return {false, skip, false, false};
}

/// The forward scan of an Else whose If holds, without a flag: the first "En" line.
constexpr BlockStep EndLineScanStep(BlockLine line, bool) {
  return {line == BlockLine::kEnd, false, false, false};
}

using BlockRule = BlockStep (*)(BlockLine, bool);

/// How a line changes the depth of a loop scan going forward (Exit Do, from a
/// Do to its Loop) or backward (Loop, to its Do); the scan stops at depth -1.
constexpr int LoopDepthChange(LoopLine line, bool backward) {
  if (line == LoopLine::kOther) return 0;
  return (line == LoopLine::kDo) != backward ? +1 : -1;
}

// ---- The scans of the statements ---------------------------------------------

/// Each scan a statement makes.
enum class Scan : uint8_t {
  kIfBlock,      // If: forward from the line after it, to its End If; keeps its Else
  kIfElseOrEnd,  // If whose condition fails: forward from the line after it
  kBackToIf,     // Else: backward from itself, to its If line
  kToEnd,        // Else whose If holds: forward from itself, to the first "En" line
  kLoopEnd,      // Exit Do: forward from the line after it, to its Loop
  kLoopHead,     // Loop: backward from the line before it, to its Do
};
inline constexpr size_t kScanCount = size_t(Scan::kLoopHead) + 1;

/// The rule a block scan follows.
constexpr BlockRule RuleOf(Scan scan) {
  switch (scan) {
    case Scan::kIfBlock:
      return IfScanStep;
    case Scan::kIfElseOrEnd:
      return ElseOrEndScanStep;
    case Scan::kBackToIf:
      return IfLineScanStep;
    default:
      return EndLineScanStep;
  }
}

constexpr bool IsLoopScan(Scan scan) {
  return scan == Scan::kLoopEnd || scan == Scan::kLoopHead;
}

constexpr bool IsBackward(Scan scan) {
  return scan == Scan::kBackToIf || scan == Scan::kLoopHead;
}

/// Where the first probe of a scan stands from the scanning line.
constexpr int FirstProbe(Scan scan) {
  return scan == Scan::kBackToIf || scan == Scan::kToEnd ? 0 : IsBackward(scan) ? -1 : +1;
}

/// The partner a scan stops on, and where an operation keeps it.
constexpr Partner PartnerOfScan(Scan scan) {
  constexpr Partner kPartners[] = {Partner::kIfEnd,   Partner::kIfFailsTo, Partner::kIfLine,
                                   Partner::kElseEnd, Partner::kLoopEnd,   Partner::kLoopHead};
  return kPartners[size_t(scan)];
}

// ---- Every scan from every line at once ---------------------------------------

/// Where one scan from one position stops: kNone for running off the lines;
/// the If scan's last kept line (its Else) and the first If line it meets
/// with its nesting flag set, kNone for none.
struct ScanResult {
  int stop = kNone;
  int kept = kNone;
  int marked = kNone;
};

/// Folds the rules over a sequence of lines, of which the If scans see
/// `block` and the loop scans `loop`: `found(position, scan, result)` is told
/// where each scan from each position stops, in linear time.
template <class Found>
void FoldScans(std::span<const BlockLine> block, std::span<const LoopLine> loop, Found&& found) {
  const int n = int(block.size());
  // From the last line up: by flag, what a forward scan whose next probe is
  // the line after `j` finds; the Loop lines below `j` not yet closed.
  ScanResult first[2], second[2];
  int end_line = kNone;
  std::vector<int> open;
  for (int j = n - 1; j >= 0; --j) {
    found(j, Scan::kIfBlock, first[0]);
    found(j, Scan::kIfElseOrEnd, second[0]);
    found(j, Scan::kLoopEnd, ScanResult{open.empty() ? kNone : open.back()});
    ScanResult now_first[2], now_second[2];
    for (int f = 0; f < 2; ++f) {
      const BlockStep step = IfScanStep(block[size_t(j)], f == 1);
      ScanResult r = step.stops ? ScanResult{j, kNone, kNone} : first[step.flag];
      if (step.keeps && r.kept == kNone) r.kept = j;
      if (step.marks) r.marked = j;
      now_first[f] = r;
      const BlockStep or_end = ElseOrEndScanStep(block[size_t(j)], f == 1);
      now_second[f] = or_end.stops ? ScanResult{j} : second[or_end.flag];
    }
    for (int f = 0; f < 2; ++f) first[f] = now_first[f], second[f] = now_second[f];
    if (EndLineScanStep(block[size_t(j)], false).stops) end_line = j;
    found(j, Scan::kToEnd, ScanResult{end_line});
    const int change = LoopDepthChange(loop[size_t(j)], false);
    if (change < 0) {
      open.push_back(j);
    } else if (change > 0 && !open.empty()) {
      open.pop_back();
    }
  }
  // From the first line down: by flag, what the backward scan whose next
  // probe is `j` finds; the Do lines above `j` not yet closed.
  ScanResult back[2];
  open.clear();
  for (int j = 0; j < n; ++j) {
    found(j, Scan::kLoopHead, ScanResult{open.empty() ? kNone : open.back()});
    ScanResult now[2];
    for (int f = 0; f < 2; ++f) {
      const BlockStep step = IfLineScanStep(block[size_t(j)], f == 1);
      now[f] = step.stops ? ScanResult{j} : back[step.flag];
    }
    back[0] = now[0], back[1] = now[1];
    found(j, Scan::kBackToIf, back[0]);
    const int change = LoopDepthChange(loop[size_t(j)], true);
    if (change < 0) {
      open.push_back(j);
    } else if (change > 0 && !open.empty()) {
      open.pop_back();
    }
  }
}

}  // namespace lns
