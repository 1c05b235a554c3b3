// What a block or loop scan passes over on its way to the line it stops on:
// the blocks nested in its own (an If scan meets an If line and takes the
// next line that starts with "En" for that block's end) and the loops inside
// its loop. When a scan runs off the program, these are the lines it paired
// instead of the ones the author meant, which check names.
#pragma once

#include <cstddef>
#include <vector>

#include "lang/block_scans.h"
#include "lang/program_list.h"

namespace lns {

/// A block or loop that a scan passes over whole: the line where the scan
/// enters it (the If or Do line a forward scan meets; the "En" or Loop line
/// a backward scan meets) and the line where it comes out (kNone: it never
/// does, and runs off the program inside it).
struct PassedOver {
  int enters;
  int leaves;
};

class ScanPairs {
 public:
  explicit ScanPairs(const ProgramList& list);

  /// The blocks or loops that the scan `scan` of the statement at `index`
  /// passes over, in the order it meets them, at most `at_most` of them.
  /// For the scans that can run off the program: an If's first scan, an
  /// Else's scan back, the scans of Exit Do and Loop.
  std::vector<PassedOver> Of(Scan scan, int index, size_t at_most) const;

 private:
  std::vector<PassedOver> IfBlocks(int index, size_t at_most) const;
  std::vector<PassedOver> BlocksBack(int index, size_t at_most) const;
  std::vector<PassedOver> Loops(int index, bool backward, size_t at_most) const;

  std::vector<BlockLine> block_;
  std::vector<LoopLine> loop_;
  // By line: the nearest line at or after it (at or before it, for the
  // backward ones) that the If scans count as an If or End If line, that
  // starts with "If", and that the loop scans count; kNone for none.
  std::vector<int> next_if_or_end_, back_if_or_end_, back_if_, next_loop_line_, back_loop_line_;
  // By line: where the scans from it stop (the first "En" line at or after
  // it; the Loop an Exit Do there goes to; the Do a Loop there goes back to).
  std::vector<int> to_end_, loop_end_, loop_head_;
};

}  // namespace lns
