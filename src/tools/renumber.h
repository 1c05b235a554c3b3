// Renumbering: after lines were inserted into a script or deleted from it,
// every Go to target is rewritten so that it still names the same line, and
// the targets that cannot be kept are told.
#pragma once

#include <functional>
#include <optional>
#include <string>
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

/// The map between two texts of a script: the lines they share (the longest
/// common subsequence) are kept; in each gap between two kept lines, as many
/// lines as both texts have there are taken as edited in place (targets that
/// name them follow them; their own are not renumbered), and the rest
/// as inserted (when `after` has more) or deleted (when it has fewer) after
/// them. When more than 1024 lines were inserted or deleted between the
/// first and the last line that differ, that whole stretch is one gap.
LineMap MapEdit(const std::vector<Text>& before, const std::vector<Text>& after);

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

/// The targets of the Go to lines in `after` (the lines the edit kept) that
/// `map` moves, rewritten; the ones that cannot be.
Renumbering Renumber(const std::vector<Text>& after, const LineMap& map);

/// What renumbering asks of each Go to line of the text after an edit.
struct TargetFollower {
  /// Whether the Go to line at `index` has its target renumbered.
  std::function<bool(int index)> renumbered;
  /// Where the line that the whole target `number` of the Go to line at
  /// `index` named has gone: its index after the edit (the count of lines
  /// for "the line after the last"); kTargetDeleted when it was deleted,
  /// kTargetNamedNoLine when the number named no line.
  std::function<int(int index, int number)> moved_to;
};
inline constexpr int kTargetDeleted = -1;
inline constexpr int kTargetNamedNoLine = -2;

/// The targets of the Go to lines in `after` that `follower` renumbers and
/// moves, rewritten; the ones that cannot be.
Renumbering Renumber(const std::vector<Text>& after, const TargetFollower& follower);

/// The line number (from 1) that a line's Go to target names, as the runner
/// reads it: nothing for a line that is no Go to or whose target is no whole
/// number.
std::optional<int> WholeTarget(TextView line);

/// Why a target is left as it is: "the Go to target '12' named one of the
/// deleted lines; left as it is".
std::string LostTargetMessage(const LostTarget& lost);

}  // namespace lns
