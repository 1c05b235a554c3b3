// The program list List1: the script's lines by 0-based index, with one
// selection. Each line is held in as few bytes per character as it needs,
// and decoded once, when it is added, into the operation the run executes;
// once all lines are there, each operation is linked to its partners (the
// lines its scans stop on).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "lang/operation.h"

namespace lns {

/// At most this many lines fit the 16-bit count and indexes of the list.
inline constexpr int kMaxLines = 32767;

/// A line of the program list as one element per character, widened into
/// the object itself (on the heap only for a line longer than kInline):
/// what the tools read a line as, without a copy on the heap for each.
class WideLine {
 public:
  static constexpr size_t kInline = 128;

  /// The characters of `length` units of `width` bytes at `units`.
  WideLine(const char* units, size_t length, uint8_t width);
  WideLine(const WideLine&) = delete;
  WideLine& operator=(const WideLine&) = delete;

  operator TextView() const { return view_; }
  TextView view() const { return view_; }
  size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  char32_t operator[](size_t i) const { return view_[i]; }
  TextView::const_iterator begin() const { return view_.begin(); }
  TextView::const_iterator end() const { return view_.end(); }

 private:
  char32_t inline_[kInline];
  Text spill_;
  TextView view_;
};

class ProgramList {
 public:
  /// Adds the text as the line at `index`, which is always the current count,
  /// and decodes it; a line past kMaxLines is too-many-lines.
  void AddLine(TextView text, int index);

  /// Fails as AddLine does when a line at `index` would not fit the list.
  static void CheckRoomFor(int index);

  /// Makes room for `count` lines (at most kMaxLines).
  void Reserve(int count);

  /// Makes room for the lines of a script file of `size` bytes: every record
  /// takes at least four bytes but the empty one (two).
  void ReserveForFile(uint64_t size) { Reserve(int(std::min<uint64_t>(size / 4 + 1, kMaxLines))); }

  int CountLines() const { return count_; }

  /// The line at an index from 0 to count - 1, copied; any other index is
  /// invalid selection.
  Text LineAt(int index) const;

  /// The same without a copy on the heap (for short lines).
  WideLine Line(int index) const;

  /// Sets the selection; -1 clears it, any index outside -1..count - 1 is invalid selection.
  void SelectLine(int index) {
    if (unsigned(index + 1) > unsigned(count_)) [[unlikely]]
      OutsideList(index);
    selection_ = index;
  }

  /// Sets the selection to an index from 0 to count - 1, unchecked: for the
  /// run loop, which has checked it.
  void SelectCheckedLine(int index) { selection_ = index; }

  /// The selected line's text; empty while nothing is selected. Valid until
  /// the selection moves.
  const Text& SelectedText() const;

  int selection() const { return selection_; }

  /// The operation of the line at an index from 0 to count - 1 (unchecked),
  /// linked to its partners.
  const Operation& OperationAt(int index) const {
    EnsureLinked();
    return ops_[size_t(index)];
  }

  /// The same for a list that is linked already (EnsureLinked), as the run
  /// loop's every step reads it.
  const Operation& LinkedOperationAt(int index) const { return ops_[size_t(index)]; }

  /// What the statement of the line at an index from 0 to count - 1 reads
  /// of it: its tags and operands as it cuts them (decoded again).
  LineCut CutAt(int index) const;

  /// The line that a partner of the line at `index` names (of a forward
  /// partner of its statement's row); kNone when there is no such line or
  /// its statement has no such partner.
  int PartnerOf(int index, Partner partner) const;

  /// The condition of a line that starts with "If" (Operation::condition).
  const Condition& ConditionAt(uint32_t condition) const { return conditions_[condition]; }

  /// How the If scans see the line at an index; checked like LineAt.
  BlockLine BlockAt(int index) const {
    if (index < 0 || index >= CountLines()) [[unlikely]]
      OutsideList(index);
    return ops_[size_t(index)].block;
  }

  /// How the loop scans see the line at an index from 0 to count - 1 (unchecked).
  LoopLine LoopAt(int index) const { return ops_[size_t(index)].loop; }

  /// The characters of a text operand of the line at `index` as its cut
  /// leaves them.
  Text TextIn(int index, const TextSpan& span) const;

  /// Links every operation to its partners, once all lines are there;
  /// AddLine undoes it. Reading an operation links first.
  void EnsureLinked() const {
    if (!linked_) [[unlikely]]
      Link();
  }

  /// Raises invalid selection for an index outside the list.
  [[noreturn]] void OutsideList(int index) const;

 private:
  // Where a line's units are: a chunk of the pool, its offset there, its
  // length in characters and the bytes of each.
  struct StoredLine {
    uint32_t chunk = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint8_t width = 1;
  };
  const char* UnitsOf(const StoredLine& line) const {
    return chunks_[line.chunk].data() + line.offset;
  }
  void Store(TextView text);
  void Link() const;

  // The lines' units, in chunks that never move once written.
  std::vector<std::string> chunks_;
  std::vector<StoredLine> lines_;
  mutable std::vector<Operation> ops_;  // partners written by Link
  std::vector<Condition> conditions_;
  int count_ = 0;
  mutable bool linked_ = true;
  int selection_ = -1;
  // The selected line as Text, widened when it is first asked for: the line
  // whose text selected_text_ holds (-1: none, the empty text).
  mutable int selected_ = -1;
  mutable Text selected_text_;
};

}  // namespace lns
