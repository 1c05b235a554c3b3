// Where the scan of a running statement stops, for every kind of counter.
// A counter whose steps add exactly (a line position, or a number with a
// fraction of few binary digits) meets the lines one after another from its
// own, so its scans stop where the statement's partners say, worked out
// when the program was loaded; one halfway between two lines meets them in
// pairs (its line index rounds to the even one), so its scans are those of
// another sequence of lines, folded once when it first scans; any other
// walks the rules line by line, adding as the counter adds.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/hot_path.h"
#include "lang/block_scans.h"
#include "lang/counter.h"
#include "lang/machine.h"

namespace lns {

/// Where an operation keeps the partner a scan stops on, and the If scan's Else.
constexpr size_t PartnerSlotOf(Scan scan) {
  constexpr size_t kSlots[] = {0, 2, 0, 1, 0, 0};
  return kSlots[size_t(scan)];
}
inline constexpr size_t kIfElseSlot = 1;

/// Where the scans of a counter halfway between two lines stop: by the
/// counter's whole part v (the counter is v + 0.5), whose line is v or v + 1,
/// whichever is even.
class HalfScans {
 public:
  explicit HalfScans(const ProgramList& list);

  /// The whole part of the stop of `scan` from the counter whose whole part
  /// is `v`, and for the If scan its Else's (kNone for none); nullopt when
  /// the scan runs off the program.
  std::optional<int> Stop(Scan scan, int v) const;
  int Kept(int v) const;

  /// The line index at which a scan running off the program fails.
  int OffIndex(Scan scan) const;

 private:
  // By position u = v + 1, as FoldScans finds them over the lines the
  // counter meets.
  std::array<std::vector<int>, kScanCount> stop_;
  std::vector<int> kept_;
  int count_;
};

/// Where the scan `scan` of the running statement `op` stops, starting from
/// the counter `from` (as the statement found it): the value the stop leaves
/// in a counter, of the kind `from` has; with `kept`, the If scan's Else line
/// when it keeps one. Running off the program is invalid selection, raised at
/// the line index where the walk line by line raises it.
LNS_HOT_INLINE Counter ScanFrom(Machine& m, const Operation& op, Scan scan, const Counter& from,
                                std::optional<Counter>* kept = nullptr);

/// Where the If scan of the running If line `op` stops from the counter
/// `from`: its End If, and its Else when the block has one.
struct IfBlockStops {
  Counter end;
  bool has_else = false;
  Counter else_line = {};
};

/// ScanFrom for the If scan, with the Else it keeps.
LNS_HOT_INLINE IfBlockStops IfBlockFrom(Machine& m, const Operation& op, const Counter& from);

/// IfBlockFrom for a counter that holds no line position.
IfBlockStops IfBlockFromNumber(Machine& m, const Operation& op, const Counter& from);

/// ScanFrom for a counter that is halfway between two lines or whose steps
/// do not add exactly.
Counter ScanFromAnyOther(Machine& m, Scan scan, const Counter& from, std::optional<Counter>* kept);

/// Raises the failure of the scan `scan` running off the list, from a
/// counter whose steps add exactly.
[[noreturn]] void RunsOff(const ProgramList& list, Scan scan);

/// The same scan walked line by line, as a counter of any kind steps: what
/// ScanFrom does for a counter whose steps do not add exactly.
Counter WalkScan(ProgramList& list, Scan scan, Counter from,
                 std::optional<Counter>* kept = nullptr);

Counter ScanFrom(Machine& m, const Operation& op, Scan scan, const Counter& from,
                 std::optional<Counter>* kept) {
  if (from.Exact() && !from.Half()) [[likely]] {
    // It meets the lines one after another from its own: the partners, as
    // line positions for a counter that is one (whose own line it need not
    // read back), else moved from its line.
    const int stop = op.partners[PartnerSlotOf(scan)];
    if (stop == kNone) [[unlikely]]
      RunsOff(m.form.List1, scan);
    const auto at_partner = [&from](int partner) {
      return from.IsLine() ? Counter::Line(partner) : from.Moved(partner - from.Index());
    };
    if (kept) {
      if (const int k = op.partners[kIfElseSlot]; k != kNone) *kept = at_partner(k);
    }
    return at_partner(stop);
  }
  return ScanFromAnyOther(m, scan, from, kept);
}

IfBlockStops IfBlockFrom(Machine& m, const Operation& op, const Counter& from) {
  if (from.IsLine()) [[likely]] {
    const int k = op.partners[kIfElseSlot];
    return {ScanFrom(m, op, Scan::kIfBlock, from), k != kNone, Counter::Line(k)};
  }
  return IfBlockFromNumber(m, op, from);
}

}  // namespace lns
