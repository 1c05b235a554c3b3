// The cutting operations of the edit buffer and the operand cell.
#include "fuzz/per_step/operand_cuts.h"

#include "base/failure.h"

namespace lns::per_step {

void EditBuffer::DeleteSelection(long long start, size_t length) {
  if (start < 0) Fail(Failure::kInvalidPosition);
  const size_t from = std::min(size_t(start), text_.size());
  text_.erase(from, length);
}

void EditBuffer::CutHead(size_t n) {
  DeleteSelection(0, n);
}

void EditBuffer::CutLastChar() {
  DeleteSelection((long long)text_.size() - 1, 1);
}

size_t EditBuffer::CutTailMark(size_t k) {
  const size_t mark_length = std::min(k, text_.size());
  const TextView mark = TextView(text_).substr(text_.size() - mark_length);
  // The search of an empty text finds nothing: position 0, start -1.
  const long long position = text_.empty() ? 0 : (long long)text_.find(mark) + 1;
  DeleteSelection(position - 1, mark_length);
  return size_t(position - 1);
}

void OperandCell::TrimmedTail(size_t n) {
  const size_t trimmed = TrimBlanks(text_).size();
  if (trimmed < n) Fail(Failure::kInvalidArgument);
  const size_t keep = trimmed - n;
  text_.erase(0, text_.size() - keep);
}

}  // namespace lns::per_step
