// The program list List1: the script's lines by 0-based index, with one selection.
#pragma once

#include <vector>

#include "host/text.h"
#include "interp/line_facts.h"

namespace lns {

/// At most this many lines fit the 16-bit count and indexes of the list.
inline constexpr int kMaxLines = 32767;

class ProgramList {
 public:
  /// Adds the text as the line at `index`, which is always the current count;
  /// a line past kMaxLines is too-many-lines.
  void AddLine(Text text, int index);

  /// Fails as AddLine does when a line at `index` would not fit the list.
  static void CheckRoomFor(int index);

  /// Makes room for `count` lines (at most kMaxLines), so that loading a long
  /// script does not move the lines while the list grows.
  void Reserve(int count);

  int CountLines() const { return static_cast<int>(lines_.size()); }

  /// The line at an index from 0 to count - 1; any other index is invalid selection.
  const Text& LineAt(int index) const {
    if (index < 0 || index >= CountLines()) OutsideList(index);
    return lines_[size_t(index)];
  }

  /// Sets the selection; -1 clears it, any index outside -1..count - 1 is invalid selection.
  void SelectLine(int index) {
    if (index < -1 || index >= CountLines()) OutsideList(index);
    selection_ = index;
  }

  /// The selected line's text; empty while nothing is selected.
  const Text& SelectedText() const;

  int selection() const { return selection_; }

  /// The facts of the line at an index from 0 to count - 1 (unchecked).
  const LineFacts& FactsAt(int index) const { return table_.At(size_t(index)); }

  /// The facts of the selected line; nullptr while nothing is selected.
  const LineFacts* SelectedFacts() const {
    return selection_ < 0 ? nullptr : &table_.At(size_t(selection_));
  }

  /// How the block scans see the line at an index; checked like LineAt.
  BlockLine BlockAt(int index) const {
    if (index < 0 || index >= CountLines()) OutsideList(index);
    return table_.At(size_t(index)).block;
  }

  const LineTable& table() const { return table_; }

 private:
  // Raises invalid selection for an index outside the list.
  [[noreturn]] void OutsideList(int index) const;

  std::vector<Text> lines_;
  LineTable table_;
  int selection_ = -1;
};

}  // namespace lns
