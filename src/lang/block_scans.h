// The scans by which If blocks and Do loops find their lines, each written
// once: the rule of what a scan does on meeting a line, a walk of that rule
// over the program list for the run (a template over the counter's type), and
// the same rule folded over the whole program for the tools, which ask for
// every line at once and need the answers in linear time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/failure.h"
#include "lang/line_kinds.h"
#include "lang/program_list.h"
#include "lang/value.h"

namespace lns {

// ---- The rules -------------------------------------------------------------

/// What the forward scan of an If does on meeting a line, with its nesting flag.
struct IfScanStep {
  bool stops;       // the block's end: an "En" line while the flag is clear
  bool nested;      // the flag after the line
  bool keeps_else;  // an "El" line while the flag is clear: the block's Else line
  bool two_deep;    // an "If" line while the flag is already set
};
constexpr IfScanStep IfScanStepAt(BlockLine line, bool nested) {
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

/// What the backward scan of an Else does on meeting a line, with its skip flag.
struct ElseScanStep {
  bool stops;  // the If line of the Else
  bool skip;   // the flag after the line
};
constexpr ElseScanStep ElseScanStepAt(BlockLine line, bool skip) {
  if (line == BlockLine::kEnd) return {false, true};
  if (line == BlockLine::kIf) return {!skip, false};
  return {false, skip};
}

/// How a line changes the depth of a loop scan going forward (Exit Do, from a
/// Do to its Loop) or backward (Loop, to its Do); the scan stops at depth -1.
constexpr int LoopDepthChange(LoopLine line, bool backward) {
  if (line == LoopLine::kOther) return 0;
  return (line == LoopLine::kDo) != backward ? +1 : -1;
}

// ---- The counter's types -----------------------------------------------------

/// A scan index held as the counter is held from start-up on, a 16-bit
/// integer: kept in a plain int, stepped as AddKeepingKind steps one.
struct SmallCounter {
  int at;
  static constexpr bool kWhole = true;  // every step reaches the next line
  void Step(int delta) {
    at += delta;
    if (at < INT16_MIN || at > INT16_MAX) Fail(Failure::kOverflow);
  }
  int Line() const { return at; }
  void StoreIn(Value& v) const { v.SetInteger16(int16_t(at)); }
};

/// A scan index of any other kind (a double after Go to, which may hold a
/// fraction, so that the line index conversion meets some lines twice).
struct AnyCounter {
  Value at;
  static constexpr bool kWhole = false;
  void Step(int delta) { AddKeepingKindInPlace(at, delta); }
  int Line() const { return LineIndexOf(at); }
  void StoreIn(Value& v) const { v = at; }
};

/// Calls `walk` with the counter's value as the counter type that holds it.
template <class Walk>
decltype(auto) WithCounter(const Value& counter, Walk&& walk) {
  if (counter.kind() == Kind::kInteger16) return walk(SmallCounter{counter.AsInteger16()});
  return walk(AnyCounter{counter});
}

// ---- The walks of the run ------------------------------------------------------

/// Where the forward scan of an If from `start` ends.
template <class Counter>
struct IfScanEnd {
  Counter end;         // its End If line as the scan sees it
  Counter else_line;   // the last Else line kept, when has_else
  Counter first_else;  // the first Else line kept, when has_else
  bool has_else = false;
};

/// The forward scan of an If: from the line after `start`, reading the block
/// kinds of the lines, until the end of the block. Running off the list is
/// invalid selection, as the probe of a line outside it.
template <class Counter>
IfScanEnd<Counter> ScanIfBlock(const ProgramList& list, Counter start, bool nested) {
  IfScanEnd<Counter> scan{start, start, start};
  for (Counter i = start;;) {
    i.Step(+1);
    const IfScanStep step = IfScanStepAt(list.BlockAt(i.Line()), nested);
    nested = step.nested;
    if (step.keeps_else) {
      if (!scan.has_else) scan.first_else = i;
      scan.else_line = i, scan.has_else = true;
    }
    if (step.stops) {
      scan.end = i;
      return scan;
    }
  }
}

/// The backward scan of an Else from `start`: its If line.
template <class Counter>
Counter ScanToIfLine(const ProgramList& list, Counter start) {
  bool skip = false;
  for (Counter i = start;;) {
    i.Step(-1);
    const ElseScanStep step = ElseScanStepAt(list.BlockAt(i.Line()), skip);
    if (step.stops) return i;
    skip = step.skip;
  }
}

/// The forward scan of an Else, without nesting flag: the first "En" line
/// after `before`.
template <class Counter>
Counter ScanToEndLine(const ProgramList& list, Counter before) {
  do {
    before.Step(+1);
  } while (list.BlockAt(before.Line()) != BlockLine::kEnd);
  return before;
}

/// What the loop scans found when they last ran from a line: the run's own
/// memory, kept apart from the line cache, which nothing writes after loading.
/// A scan reads only the loop kinds of the lines, so from the same line it
/// always stops on the same line; a scan that fails is never remembered.
class RememberedScans {
 public:
  /// The line the loop scan from `line` stopped on; -1 when it has not run.
  int LoopMatchOf(int line) const {
    return size_t(line) < loop_match_.size() ? loop_match_[size_t(line)] : -1;
  }
  void RememberLoopMatch(int line, int match, int line_count);

 private:
  std::vector<int16_t> loop_match_;  // by line; -1 for none
};

/// The loop scan from `start`: moves the selection line by line (index -1
/// clears it, and its empty text is of no loop kind) until the depth reaches
/// -1, and returns the line it stopped on.
template <class Counter>
Counter ScanLoop(ProgramList& list, Counter start, bool backward) {
  int depth = 0;
  Counter i = start;
  while (depth != -1) {
    i.Step(backward ? -1 : +1);
    const int line = i.Line();
    list.SelectLine(line);
    if (line >= 0) depth += LoopDepthChange(list.KindsAt(line).loop, backward);
  }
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
  int IfEnd(int index) const { return If(index).end; }

  /// The Else line that the scan of an If at `index` keeps last; kNone when it
  /// keeps none before its end.
  int IfElse(int index) const { return If(index).else_line; }

  /// The line after which the run goes on when the condition of the If at
  /// `index` fails: its first kept Else line, else its end.
  int IfFailsTo(int index) const {
    return If(index).first_else != kNone ? If(index).first_else : If(index).end;
  }

  /// The first If line that the scan of an If at `index` meets while its
  /// nesting flag is already set (a block two levels deep); kNone when none.
  int IfTwoDeep(int index) const { return If(index).two_deep; }

  /// The If line that the backward scan of an Else statement at `index` stops
  /// at; kNone when it runs off the start of the list.
  int ElseIfLine(int index) const { return else_if_[size_t(index)]; }

  /// The first line at or below `index` that starts with "En" (the Else
  /// statement's forward scan); kNone when there is none.
  int NextEnd(int index) const { return next_end_[size_t(index)]; }

 private:
  // What a forward If scan that probes some line next with a given flag finds.
  struct ScanEnd {
    int end = kNone;
    int else_line = kNone;
    int first_else = kNone;
    int two_deep = kNone;
  };
  ScanEnd If(int index) const;
  void FoldIfScans(const std::vector<BlockLine>& kind);
  void FoldElseScans(const std::vector<BlockLine>& kind);
  std::vector<int> FoldLoopScans(const std::vector<LoopLine>& kind, bool backward) const;

  int count_;
  std::vector<int> exit_do_, loop_, else_if_, next_end_;
  std::vector<ScanEnd> forward_[2];  // by line, for the nesting flag clear / set
};

}  // namespace lns
