// Where the block and loop scans stop, remembered as they succeed. A scan reads
// only the kinds of the lines it probes, and the program list never changes
// after loading, so a scan whose next probe is a given line, in a given state,
// always stops on the same line. Every line a successful scan probed is
// remembered with the stop, so that no later scan probes it again in the same
// state: all the scans of a run together probe each line at most once per scan
// kind and state. A scan that fails is never remembered (it ends the run).
// Kept in the machine beside the run state, apart from the line cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lns::per_step {

/// The stops of one block scan (the If statement's two forward scans, the
/// Else statement's backward and forward scans), whose state is one flag.
class BlockScanStops {
 public:
  /// What a scan found: the line it stopped on and, for the If statement's
  /// first scan, the last Else line at flag 0 from the probe on (-1 for none).
  struct Stop {
    int line = -1;
    int found = -1;
  };

  /// Starts a scan over a list of `count` lines.
  void Begin(int count) {
    if (stops_[0].empty()) [[unlikely]]
      Allocate(count);
    path_.clear();
  }

  /// The stop of the scan whose next probe is `line` in `state`; line -1 when
  /// it is not remembered.
  Stop Known(int line, bool state) const {
    const std::vector<Entry>& stops = stops_[state];
    if (line < 0 || size_t(line) >= stops.size()) return Stop{};
    const Entry& e = stops[size_t(line)];
    return Stop{e.line, e.found};
  }

  /// The scan under way probes `line` in `state`.
  void Probes(int line, bool state) { path_.push_back({int16_t(line), state}); }

  /// The scan under way stopped: each line it probed stops there too, and
  /// finds `found` when that is at or after it.
  void Stopped(Stop stop) {
    if (!path_.empty()) Remember(stop);
  }

 private:
  struct Entry {
    int16_t line = -1;
    int16_t found = -1;
  };
  struct Probe {
    int16_t line;
    bool state;
  };
  void Allocate(int count);
  void Remember(Stop stop);

  std::vector<Entry> stops_[2];
  std::vector<Probe> path_;
};

/// The stops of one loop scan (Exit Do forward, Loop backward), whose state is
/// the depth. A line's stop is where the depth, counted from just before that
/// line was probed, first falls by one: it holds at any depth, so a scan that
/// meets a remembered line goes on from that line's stop one level lower.
class LoopScanStops {
 public:
  /// Starts a scan over a list of `count` lines.
  void Begin(int count) {
    if (stops_.empty()) [[unlikely]]
      stops_.assign(size_t(count), -1);
    pending_.clear();
  }

  /// Where the depth falls by one after the probes from `line` on; -1 when not known.
  int Known(int line) const {
    return line >= 0 && size_t(line) < stops_.size() ? stops_[size_t(line)] : -1;
  }

  /// The scan under way probes `line` at `depth`.
  void Probes(int line, int depth) { pending_.push_back({int16_t(line), depth}); }

  /// The depth fell to `depth` on `line`: it is the stop of every probe made
  /// one level deeper and not yet stopped.
  void Fell(int line, int depth) {
    if (!pending_.empty()) Remember(line, depth);
  }

 private:
  struct Probe {
    int16_t line;
    int depth;
  };
  void Remember(int line, int depth);

  std::vector<int16_t> stops_;
  std::vector<Probe> pending_;
};

/// The remembered stops of all scans of a run, one memory per scan.
struct ScanMatches {
  BlockScanStops block;        // the If statement's first scan (End If, found: Else)
  BlockScanStops else_or_end;  // a failing If's second scan
  BlockScanStops back_to_if;   // the Else statement's backward scan
  BlockScanStops to_end;       // the Else statement's forward scan
  LoopScanStops loop_end;      // Exit Do
  LoopScanStops loop_head;     // Loop
};

}  // namespace lns::per_step
