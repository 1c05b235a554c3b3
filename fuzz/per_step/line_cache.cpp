// Working out what is known of a line with the statements' own cuts.
#include "fuzz/per_step/line_cache.h"

#include "base/failure.h"
#include "fuzz/per_step/assignment.h"
#include "fuzz/per_step/if_block.h"

namespace lns::per_step {

void LineCache::Insert(size_t index, TextView line) {
  LineKinds kinds;
  kinds.statement = Recognize(line);
  kinds.block = BlockLineOf(line);
  kinds.loop = LoopLineOf(line);
  if (kinds.statement == Statement::kArithmetic) {
    kinds.cuts = uint32_t(arithmetic_.size());
    arithmetic_.push_back(CutArithmetic(line));
  } else if (kinds.statement == Statement::kIf) {
    try {
      IfCuts cuts = CutIf(line);
      kinds.cuts = uint32_t(ifs_.size());
      ifs_.push_back(std::move(cuts));
    } catch (const RunError&) {
      // The cut fails again when the line runs.
    }
  }
  kinds_.insert(kinds_.begin() + std::ptrdiff_t(index), kinds);
}

}  // namespace lns::per_step
