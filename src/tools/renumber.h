// Renumbering: after lines were inserted into a script or deleted from it,
// every Go to target is rewritten so that it still names the same line, and
// the targets that cannot be kept are told.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/text.h"

namespace lns {

/// Where each line of a script went in an edit that inserted or deleted
/// lines. Indexes count from 0; the index one past the last line (a Go to
/// there ends the run) is mapped too.
struct LineMap {
  /// By index before the edit, 0 to the count of lines: the index after it,
  /// or -1 for a deleted line.
  std::vector<int> after_of_before;
  /// By index after the edit: whether the line was there before, unchanged
  /// (only such lines' targets are renumbered; an inserted or edited line
  /// already counts anew).
  std::vector<bool> kept;
};

/// `count` lines inserted before the line at `at` (of `lines_before` lines).
LineMap MapInsertion(int lines_before, int at, int count);

/// The `count` lines from the line at `at` (of `lines_before` lines) deleted.
LineMap MapDeletion(int lines_before, int at, int count);

/// A line told apart from other lines without its text: two polynomial
/// hashes of its characters, modulo 2^61-1 at bases drawn at random for
/// each run, and its length. Two different lines of at most 65535
/// characters get the same digest with a chance below 2^-90, whoever wrote
/// them.
struct LineDigest {
  uint64_t first = 0;
  uint64_t second = 0;
  size_t length = 0;

  bool operator==(const LineDigest&) const = default;
};

/// The digest of `line`.
LineDigest DigestOf(TextView line);

/// The map between two texts of a script (their lines, or the lines'
/// digests, which tell the same lines apart): the lines they share (the longest
/// common subsequence) are kept; in each gap between two kept lines, as many
/// lines as both texts have there are taken as edited in place (targets that
/// name them follow them; their own are not renumbered), and the rest
/// as inserted (when `after` has more) or deleted (when it has fewer) after
/// them. When more than 1024 lines were inserted or deleted between the
/// first and the last line that differ, that whole stretch is one gap.
template <class Line>
LineMap MapEdit(const std::vector<Line>& before, const std::vector<Line>& after);

/// A Go to line whose target is rewritten.
struct TargetChange {
  int line;        // index after the edit
  int old_target;  // line numbers, from 1
  int new_target;
  size_t column;  // from 1: where the target's digits start
  size_t length;  // how many characters they are
  Text digits;    // what replaces them
  Text new_line;  // the whole line rewritten
};

enum class LostReason {
  kDeleted,      // the line it named was deleted
  kDoesNotFit,   // the new number would not be read back whole from the line
  kNotWhole,     // the target is no whole number
  kNamesNoLine,  // the target named no line of the script before the edit
};

/// A Go to line whose target is left as it is.
struct LostTarget {
  int line;     // index after the edit
  Text target;  // as the runner reads it
  LostReason reason;
};

struct Renumbering {
  std::vector<TargetChange> changes;
  std::vector<LostTarget> lost;
};

/// The number that a Go to line's target reads as; nothing for another
/// line, or for a target that is no number (check reports it).
std::optional<double> GoToTargetNumber(TextView line);

/// Where `map` takes the Go to target `number` of the line at `index`
/// (after the edit): the line number it names after the edit, or why it
/// stays as it is; nothing when it is no line's to renumber (an inserted or
/// edited line counts anew) or when it names the same line number still.
std::optional<std::variant<int, LostReason>> TargetFate(double number, int index,
                                                        const LineMap& map);

/// Where a renumbering takes the Go to target `number` of the line at
/// `index` (after the edit), as TargetFate says it for a map: for the
/// language server, which follows each line through the editor's edits
/// instead.
using TargetFates =
    std::function<std::optional<std::variant<int, LostReason>>(double number, int index)>;

/// What renumbering does with the line at `index` (after the edit): nothing,
/// its target rewritten, or its target left as it is.
std::variant<std::monostate, TargetChange, LostTarget> RenumberLine(TextView line, int index,
                                                                    const TargetFates& fates);
std::variant<std::monostate, TargetChange, LostTarget> RenumberLine(TextView line, int index,
                                                                    const LineMap& map);

/// RenumberLine of each line of `after`.
Renumbering Renumber(const std::vector<Text>& after, const TargetFates& fates);
Renumbering Renumber(const std::vector<Text>& after, const LineMap& map);

/// The line number (from 1) that a line's Go to target names, as the runner
/// reads it: nothing for a line that is no Go to or whose target is no whole
/// number that fits an int.
std::optional<int> WholeTarget(TextView line);

/// Why a target is left as it is: "the Go to target '12' named one of the
/// deleted lines; left as it is".
std::string LostTargetMessage(const LostTarget& lost);

}  // namespace lns
