// The two never-shown text holders through which statements cut operands out
// of a line: the edit buffer Text7 and the operand cell Label10.
#pragma once

#include "base/text.h"

namespace lns {

/// The edit buffer: a text with a selection; cuts place the selection and
/// replace it with the empty text.
class EditBuffer {
 public:
  EditBuffer() = default;
  explicit EditBuffer(TextView text) : text_(text) {}
  void SetText(TextView text) { text_.assign(text); }
  const Text& text() const { return text_; }
  Text& mutable_text() { return text_; }

  /// Removes the first n characters; never fails.
  void CutHead(size_t n);

  /// Removes the last character; an empty buffer is invalid position.
  void CutLastChar();

  /// Removes the first occurrence of the buffer's own last k characters; an
  /// empty buffer is invalid position.
  void CutTailMark(size_t k);

 private:
  // Replaces the selection (start, length) with the empty text; a start below
  // 0 is invalid position, a selection past the end ends at the end.
  void DeleteSelection(long long start, size_t length);

  Text text_;
};

/// The operand cell.
class OperandCell {
 public:
  OperandCell() = default;
  explicit OperandCell(TextView text) : text_(text) {}
  void SetText(TextView text) { text_.assign(text); }
  const Text& text() const { return text_; }
  Text& mutable_text() { return text_; }

  /// Keeps the last L - n characters of the untrimmed text, L being the length
  /// without leading and trailing spaces; L below n is invalid argument.
  void TrimmedTail(size_t n);

 private:
  Text text_;
};

}  // namespace lns
