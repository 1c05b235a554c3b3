// The program list.
#include "lang/program_list.h"

#include <algorithm>
#include <string>

#include "base/failure.h"

namespace lns {

namespace {

[[noreturn]] void FailOutside(int index, int count) {
  Fail(Failure::kInvalidSelection, " (line index " + std::to_string(index) +
                                       " is outside the program list of " + std::to_string(count) +
                                       " lines)");
}

}  // namespace

void ProgramList::CheckRoomFor(int index) {
  if (index >= kMaxLines) {
    Fail(Failure::kTooManyLines,
         " (the program list holds at most " + std::to_string(kMaxLines) + " lines)");
  }
}

void ProgramList::AddLine(Text text, int index) {
  CheckRoomFor(index);
  // The line is held with no spare room: a full list is 32767 of them.
  text.shrink_to_fit();
  cache_.Insert(size_t(index), text);
  lines_.insert(lines_.begin() + index, std::move(text));
}

void ProgramList::Reserve(int count) {
  const size_t n = size_t(std::clamp(count, 0, kMaxLines));
  lines_.reserve(n);
  cache_.Reserve(n);
}

void ProgramList::OutsideList(int index) const {
  FailOutside(index, CountLines());
}

const Text& ProgramList::SelectedText() const {
  static const Text kNothing;
  return selection_ < 0 ? kNothing : lines_[size_t(selection_)];
}

}  // namespace lns
