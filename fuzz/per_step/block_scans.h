// The scans by which If blocks and Do loops find their lines, each written
// once: the rule of what a scan does on meeting a line; a walk of the rules
// over the program list for the run, a template over the counter's type that
// remembers where the scans from a line index stopped (ScanMatches); and the
// same rules folded over the whole program for the tools, which ask for
// every line at once and need the answers in linear time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "base/hot_path.h"
#include "fuzz/per_step/line_kinds.h"
#include "fuzz/per_step/program_list.h"
#include "fuzz/per_step/scan_matches.h"
#include "fuzz/per_step/value.h"

namespace lns::per_step {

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

// ---- The counter's types -----------------------------------------------------

/// A scan index that is a line index: a 16-bit integer (the counter from
/// start-up on), or a whole double on a line of the list or just before it,
/// which adding 1 and the line index conversion move exactly as the integer.
/// Kept in a plain int; the scans from it are remembered (ScanMatches).
template <bool kHeldAsDouble>
struct LineCounter {
  int at;
  static constexpr bool kRemembered = true;
  void Step(int delta) {
    at += delta;
    if (at < INT16_MIN || at > INT16_MAX) Fail(Failure::kOverflow);
  }
  int Line() const { return at; }
  void StoreIn(Value& v) const {
    if constexpr (kHeldAsDouble) {
      v.SetNumber(at);
    } else {
      v.SetInteger16(int16_t(at));
    }
  }
};
using SmallCounter = LineCounter<false>;
using WholeCounter = LineCounter<true>;

/// A scan index of any other kind (a double with a fraction, after Go to,
/// which the line index conversion may round to the same line twice): stepped
/// as AddKeepingKind steps it, never remembered.
struct AnyCounter {
  Value at;
  static constexpr bool kRemembered = false;
  void Step(int delta) { AddKeepingKindInPlace(at, delta); }
  int Line() const { return LineIndexOf(at); }
  void StoreIn(Value& v) const { v = at; }
};

/// Calls `walk` with the counter's value as the counter type that holds it,
/// for a list of `count` lines.
template <class Walk>
LNS_HOT_INLINE decltype(auto) WithCounter(const Value& counter, int count, Walk&& walk) {
  if (counter.kind() == Kind::kInteger16) return walk(SmallCounter{counter.AsInteger16()});
  if (counter.kind() == Kind::kNumber) {
    const double x = counter.AsNumber();
    if (x >= -1 && x < count && x == double(int(x))) return walk(WholeCounter{int(x)});
  }
  return walk(AnyCounter{counter});
}

// ---- The walks of the run ------------------------------------------------------

/// A block scan from `start`: steps in `direction` and reads the block kind of
/// each line (running off the list is invalid selection, as the probe of a
/// line outside it) until the rule stops, and returns where. The last line the
/// rule kept goes to `kept`, when given. A scan from a line index takes a
/// remembered stop where it meets one, and remembers its own.
template <BlockRule kRule, class Counter>
Counter WalkBlockScan(const ProgramList& list, Counter start, int direction, bool flag,
                      BlockScanStops& memory, std::optional<Counter>* kept = nullptr) {
  int kept_line = -1;
  if constexpr (Counter::kRemembered) memory.Begin(list.CountLines());
  Counter i = start;
  for (;;) {
    i.Step(direction);
    if constexpr (Counter::kRemembered) {
      if (const BlockScanStops::Stop known = memory.Known(i.Line(), flag); known.line >= 0) {
        i = Counter{known.line};
        if (known.found >= 0) kept_line = known.found;
        break;
      }
      memory.Probes(i.Line(), flag);
    }
    const BlockStep step = kRule(list.BlockAt(i.Line()), flag);
    if (step.keeps) {
      if (kept) *kept = i;
      kept_line = i.Line();
    }
    flag = step.flag;
    if (step.stops) break;
  }
  if constexpr (Counter::kRemembered) {
    memory.Stopped({i.Line(), kept_line});
    if (kept && kept_line >= 0) *kept = Counter{kept_line};
  }
  return i;
}

/// The loop scan from `start`: moves the selection line by line (index -1
/// clears it, and its empty text is of no loop kind) until the depth reaches
/// -1, and returns the line it stopped on, which is left selected. A scan from
/// a line index passes over the lines from a remembered one to its stop at once.
template <class Counter>
LNS_HOT_INLINE Counter WalkLoopScan(ProgramList& list, Counter i, bool backward,
                                    LoopScanStops& memory) {
  const int direction = backward ? -1 : +1;
  if constexpr (Counter::kRemembered) memory.Begin(list.CountLines());
  for (int depth = 0; depth != -1;) {
    if constexpr (Counter::kRemembered) {
      if (const int stop = memory.Known(i.Line() + direction); stop >= 0) {
        i = Counter{stop};
        memory.Fell(stop, --depth);
        continue;
      }
    }
    i.Step(direction);
    const int line = i.Line();
    list.SelectLine(line);
    if (line < 0) continue;
    if constexpr (Counter::kRemembered) memory.Probes(line, depth);
    const int change = LoopDepthChange(list.KindsAt(line).loop, backward);
    depth += change;
    if constexpr (Counter::kRemembered) {
      if (change < 0) memory.Fell(line, depth);
    }
  }
  list.SelectLine(i.Line());
  return i;
}

// ---- The whole program at once, for the tools -----------------------------------

/// A line index from 0, or kNone.
inline constexpr int kNone = -1;

/// Where every scan of a program ends, worked out once for all lines with
/// the rules above.
class ProgramScans {
 public:
  explicit ProgramScans(const ProgramList& list);

  /// The Loop line that the Exit Do scan from `index` stops at; kNone when it
  /// runs off the end of the list.
  int ExitDoTarget(int index) const { return exit_do_[size_t(index)]; }

  /// The Do line that the Loop scan from `index` stops at; kNone when it runs
  /// off the start of the list.
  int LoopTarget(int index) const { return loop_[size_t(index)]; }

  /// The line that ends the scan of an If at `index` (its End If line as the
  /// scan sees it); kNone when the scan runs off the end of the list.
  int IfEnd(int index) const { return FromLine(if_, index, +1).stop; }

  /// The Else line that the scan of an If at `index` keeps last; kNone when it
  /// keeps none before its end.
  int IfElse(int index) const { return FromLine(if_, index, +1).last_kept; }

  /// The first If line that the scan of an If at `index` meets while its
  /// nesting flag is already set (a block two levels deep); kNone when none.
  int IfTwoDeep(int index) const { return FromLine(if_, index, +1).first_marked; }

  /// Where the second scan of an If at `index` stops, after which the run goes
  /// on when the condition fails: its first Else line or its end.
  int IfFailsTo(int index) const { return FromLine(else_or_end_, index, +1).stop; }

  /// The If line that the backward scan of an Else statement at `index` stops
  /// at; kNone when it runs off the start of the list.
  int ElseIfLine(int index) const { return FromLine(if_line_, index + 1, -1).stop; }

  /// The first line at or below `index` that starts with "En" (the Else
  /// statement's forward scan); kNone when there is none.
  int NextEnd(int index) const { return FromLine(end_line_, index - 1, +1).stop; }

 private:
  // What a block scan whose next probe is some line, with a given flag, finds.
  struct Folded {
    int stop = kNone;
    int last_kept = kNone;
    int first_marked = kNone;
  };
  // By flag (clear, set), by line; one more entry, kNone, for running off.
  using FoldedScan = std::vector<Folded>[2];
  template <BlockRule kRule>
  void Fold(const std::vector<BlockLine>& kind, int direction, FoldedScan& out) const;
  // The scan that starts from the line at `index`, its first probe the next line.
  Folded FromLine(const FoldedScan& scan, int index, int direction) const;
  std::vector<int> FoldLoopScans(const std::vector<LoopLine>& kind, bool backward) const;

  int count_;
  std::vector<int> exit_do_, loop_;
  FoldedScan if_, else_or_end_, if_line_, end_line_;
};

}  // namespace lns::per_step
