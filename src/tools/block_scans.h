// Where the run-time scans of a program end, worked out once for every line:
// the loop scans of Exit Do and Loop, and the forward and backward If scans.
// The runner scans line by line each time a statement runs; a tool that asks
// for every line at once needs the answers in linear time.
#pragma once

#include <vector>

#include "host/program_list.h"

namespace lns {

/// A line index from 0, or kNone.
inline constexpr int kNone = -1;

class BlockScans {
 public:
  explicit BlockScans(const ProgramList& lines);

  /// The Loop line that the Exit Do scan from `index` stops at; kNone when it
  /// runs off the end of the list.
  int ExitDoTarget(int index) const { return exit_do_[size_t(index)]; }

  /// The Do line that the Loop scan from `index` stops at; kNone when it runs
  /// off the start of the list.
  int LoopTarget(int index) const { return loop_[size_t(index)]; }

  /// The line that ends the first scan of an If at `index` (its End If line as
  /// the scan sees it); kNone when the scan runs off the end of the list.
  int IfEnd(int index) const { return If(index).end; }

  /// The Else line that the first scan of an If at `index` keeps; kNone when it
  /// meets none before its end.
  int IfElse(int index) const { return If(index).else_line; }

  /// The first Else line that the first scan of an If at `index` meets with
  /// its nesting flag clear: where the second scan, of a failing If, stops
  /// when it comes before the end; kNone when there is none.
  int IfFirstElse(int index) const { return If(index).first_else; }

  /// The first If line that the first scan of an If at `index` meets while its
  /// nesting flag is already set (a block two levels deep); kNone when none.
  int IfTwoDeep(int index) const { return If(index).two_deep; }

  /// The If line that the backward scan of an Else statement at `index` stops
  /// at; kNone when it runs off the start of the list.
  int ElseIfLine(int index) const { return else_if_[size_t(index)]; }

  /// The first line at or below `index` that starts with "En" (the Else
  /// fallback's forward scan); kNone when there is none.
  int NextEnd(int index) const { return next_end_[size_t(index)]; }

 private:
  // What a forward If scan started at some line with a given flag finds.
  struct ScanEnd {
    int end = kNone;
    int else_line = kNone;
    int first_else = kNone;
    int two_deep = kNone;
  };
  ScanEnd If(int index) const;

  int count_;
  std::vector<int> exit_do_, loop_, else_if_, next_end_;
  std::vector<ScanEnd> forward_[2];  // by line, for the nesting flag clear / set
};

}  // namespace lns
