// The program list List1: the script's lines by 0-based index, with one selection.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "fuzz/per_step/line_cache.h"

namespace lns::per_step {

/// At most this many lines fit the 16-bit count and indexes of the list.
inline constexpr int kMaxLines = 32767;

/// A line held in as few bytes per character as its widest character needs:
/// one when every code point is below 256, two when all are in the Basic
/// Multilingual Plane, four otherwise.
class CompactText {
 public:
  explicit CompactText(TextView text);

  /// The text as one element per character, written over `out`.
  void CopyTo(Text& out) const {
    if (width_ != 1) return CopyWideTo(out);
    // The usual case, on the run loop's every step: kept inline.
    const auto* from = reinterpret_cast<const unsigned char*>(units_.data());
    out.resize(units_.size());
    std::copy(from, from + units_.size(), out.data());
  }

 private:
  void CopyWideTo(Text& out) const;

  std::string units_;  // width_ bytes per character, in the machine's byte order
  uint8_t width_ = 1;
};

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
  Text LineAt(int index) const {
    if (index < 0 || index >= CountLines()) OutsideList(index);
    Text text;
    lines_[size_t(index)].CopyTo(text);
    return text;
  }

  /// The line at an index from 0 to count - 1 written over `out`; unchecked.
  /// For the run loop's every step: the lines of a short loop are widened
  /// once, then copied from a small cache.
  void CopyLineTo(int index, Text& out) const {
    WidenedLine& widened = widened_[size_t(index) % kWidenedLines];
    if (widened.index != index) [[unlikely]]
      Widen(index, widened);
    out = widened.text;
  }

  /// Sets the selection; -1 clears it, any index outside -1..count - 1 is invalid selection.
  void SelectLine(int index) {
    if (index < -1 || index >= CountLines()) OutsideList(index);
    selection_ = index;
  }

  /// The selected line's text; empty while nothing is selected. Valid until
  /// the selection moves.
  const Text& SelectedText() const {
    if (selected_ != selection_) WidenSelection();
    return selected_text_;
  }

  int selection() const { return selection_; }

  /// What is known of the line at an index from 0 to count - 1 (unchecked).
  const LineKinds& KindsAt(int index) const { return cache_.At(size_t(index)); }

  /// What is known of the selected line; nullptr while nothing is selected.
  const LineKinds* SelectedKinds() const {
    return selection_ < 0 ? nullptr : &cache_.At(size_t(selection_));
  }

  /// How the If scans see the line at an index; checked like LineAt.
  BlockLine BlockAt(int index) const {
    if (index < 0 || index >= CountLines()) OutsideList(index);
    return cache_.At(size_t(index)).block;
  }

  /// The operand cuts of the line at an index (unchecked); see LineCache.
  const ArithmeticCuts* ArithmeticAt(int index) const { return cache_.ArithmeticAt(size_t(index)); }
  const IfCuts* IfAt(int index) const { return cache_.IfAt(size_t(index)); }

 private:
  // Raises invalid selection for an index outside the list.
  [[noreturn]] void OutsideList(int index) const;

  struct WidenedLine;

  // Makes `widened` the line at `index`.
  void Widen(int index, WidenedLine& widened) const;

  // Makes selected_text_ the selected line's text.
  void WidenSelection() const;

  std::vector<CompactText> lines_;
  LineCache cache_;
  int selection_ = -1;
  // The selected line as Text, widened when it is first asked for: the line
  // whose text selected_text_ holds (-1: none, the empty text).
  mutable int selected_ = -1;
  mutable Text selected_text_;
  // The last lines that CopyLineTo widened, by index modulo their count.
  struct WidenedLine {
    int index = -1;
    Text text;
  };
  static constexpr size_t kWidenedLines = 8;
  mutable WidenedLine widened_[kWidenedLines];
};

}  // namespace lns::per_step
