// Each line of an open document followed through the editor's edits, and the
// line that each Go to line's target named when the Go to was written: so
// that after lines were inserted, deleted or moved above a target, renumbering
// rewrites it to name the same line again, whether the Go to was there when
// the document was opened or typed since.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "language_server/document.h"

namespace lns {

class FollowedLines {
 public:
  /// Every line of `lines` new; each Go to line bound to the line its target
  /// names now.
  explicit FollowedLines(const std::vector<Text>& lines = {Text()});

  /// After an edit of the document, whose lines are now `lines`: the lines
  /// that stand keep who they were, a line whose text the edit only moved
  /// (the same text among the lines it removed, or among lines deleted a
  /// little earlier, as an undo or a paste puts them back) takes the place of
  /// that line, and each Go to line the edit wrote is bound anew.
  void Splice(const Document::Splice& splice, const std::vector<Text>& lines);

  /// After the whole text was replaced: the same, as one edit of every line.
  void Replace(std::vector<Text> before, const std::vector<Text>& lines);

  /// Binds every Go to line anew to the line its target names now (after the
  /// targets were renumbered).
  void BindAll(const std::vector<Text>& lines);

  /// Not followed: the line is no Go to, or its target named no line when it
  /// was written.
  static constexpr int kNotFollowed = -2;
  /// The line the Go to was written for has been deleted.
  static constexpr int kDeleted = -1;

  /// By line of the document, whose lines are `lines`: for a Go to line, the
  /// index that the line its target named when it was written has now (the
  /// count of program lines for the place after the last), or kDeleted;
  /// kNotFollowed for every other line.
  std::vector<int> TargetLinesNow(const std::vector<Text>& lines) const;

 private:
  using Id = uint32_t;
  static constexpr Id kPastTheEnd = 0;  // the place after the document's last line

  Id NewId() { return next_++; }
  // Binds the Go to line at `index` (any other line is unbound).
  void Bind(const std::vector<Text>& lines, size_t index);
  // Tries again the Go to lines whose targets named no line.
  void BindWaiting(const std::vector<Text>& lines);
  // Keeps a removed line, for a later edit that puts its text back.
  void Bury(Id id, Text text);
  // Takes back the line last buried with `text`; 0 when there is none.
  Id Unbury(const Text& text);

  std::vector<Id> ids_;  // by document line
  Id next_ = 1;
  std::unordered_map<Id, Id> target_;  // Go to line → the line its target named
  std::unordered_set<Id> waiting_;     // Go to lines whose whole target named no line
  // The lines removed last, oldest first, and the same by text.
  std::deque<std::pair<Id, Text>> buried_;
  std::unordered_map<Text, std::vector<Id>> buried_by_text_;
};

}  // namespace lns
