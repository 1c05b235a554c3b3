// The two never-shown text holders through which statements cut operands out
// of a line: the edit buffer Text7 and the operand cell Label10.
#pragma once

#include "base/text.h"

namespace lns::per_step {

/// What both holders are: a text, set whole and read whole.
class TextHolder {
 public:
  TextHolder() = default;
  explicit TextHolder(TextView text) : text_(text) {}
  void SetText(TextView text) { text_.assign(text); }
  const Text& text() const { return text_; }
  Text& mutable_text() { return text_; }

 protected:
  Text text_;
};

/// The edit buffer: a text with a selection; cuts place the selection and
/// replace it with the empty text.
class EditBuffer : public TextHolder {
 public:
  using TextHolder::TextHolder;

  /// Removes the first n characters; never fails.
  void CutHead(size_t n);

  /// Removes the last character; an empty buffer is invalid position.
  void CutLastChar();

  /// Removes the first occurrence of the buffer's own last k characters, and
  /// gives the index (from 0) at which it stood; an empty buffer is invalid
  /// position.
  size_t CutTailMark(size_t k);

 private:
  // Replaces the selection (start, length) with the empty text; a start below
  // 0 is invalid position, a selection past the end ends at the end.
  void DeleteSelection(long long start, size_t length);
};

/// The operand cell.
class OperandCell : public TextHolder {
 public:
  using TextHolder::TextHolder;

  /// Keeps the last L - n characters of the untrimmed text, L being the length
  /// without leading and trailing spaces; L below n is invalid argument.
  void TrimmedTail(size_t n);
};

}  // namespace lns::per_step
