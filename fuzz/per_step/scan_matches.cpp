// Remembering the stops of the scans.
#include "fuzz/per_step/scan_matches.h"

namespace lns::per_step {

void BlockScanStops::Allocate(int count) {
  for (auto& stops : stops_) stops.assign(size_t(count), Entry{});
}

void BlockScanStops::Remember(Stop stop) {
  for (const Probe& p : path_) {
    stops_[p.state][size_t(p.line)] =
        Entry{int16_t(stop.line), int16_t(stop.found >= p.line ? stop.found : -1)};
  }
  path_.clear();
}

void LoopScanStops::Remember(int line, int depth) {
  // Ends at the first probe of another depth, which stays pending for its own fall.
  while (!pending_.empty() && pending_.back().depth == depth + 1) {
    stops_[size_t(pending_.back().line)] = int16_t(line);
    pending_.pop_back();
  }
}

}  // namespace lns::per_step
