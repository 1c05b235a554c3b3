// The program list.
#include "host/program_list.h"

#include <string>

#include "host/failure.h"

namespace lns {

namespace {

[[noreturn]] void OutsideList(int index, int count) {
  Fail(Failure::kInvalidSelection, " (line index " + std::to_string(index) +
                                       " is outside the program list of " + std::to_string(count) +
                                       " lines)");
}

}  // namespace

void ProgramList::AddLine(Text text, int index) {
  // Indexes are 0-based, so 32766 is the last one accepted: a line at index 32767 would be the
  // 32768th. The check comes before the insert, so a refused line never enters the list.
  if (index >= kMaxLines) {
    Fail(Failure::kTooManyLines,
         " (the program list holds at most " + std::to_string(kMaxLines) + " lines)");
  }
  lines_.insert(lines_.begin() + index, std::move(text));
}

const Text& ProgramList::LineAt(int index) const {
  if (index < 0 || index >= CountLines()) OutsideList(index, CountLines());
  return lines_[size_t(index)];
}

void ProgramList::SelectLine(int index) {
  if (index < -1 || index >= CountLines()) OutsideList(index, CountLines());
  selection_ = index;
}

const Text& ProgramList::SelectedText() const {
  // Static because a reference is returned, which must outlive the call.
  static const Text kNothing;
  return selection_ < 0 ? kNothing : lines_[size_t(selection_)];
}

}  // namespace lns
