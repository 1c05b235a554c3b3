// The program list.
#include "fuzz/per_step/program_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/failure.h"

namespace lns::per_step {

namespace {

// Keeps each program line in the narrowest character width that fits it and widens it again for
// reading. A new line passes the room check, then enters the line cache and the compact list at
// the same index, so one index finds both. Widening a line does no range check, so its index must
// already lie inside the list.
[[noreturn]] void FailOutside(int index, int count) {
  FailWith(Failure::kInvalidSelection, " (line index {1} is outside the program list of {2} lines)",
           index, count);
}

// The fewest bytes that hold every character of the text.
uint8_t WidthOf(TextView text) {
  // OR-ing keeps every high bit, so the limits compare as they would for the largest character:
  // 0x41 and 0x20AC give 0x20ED, hence 2 bytes. An empty text gives 1.
  char32_t widest = 0;
  for (const char32_t c : text) widest |= c;
  return widest < 0x100 ? 1 : widest < 0x10000 ? 2 : 4;
}

template <typename Unit>
void Narrow(TextView text, std::string& units) {
  units.resize(text.size() * sizeof(Unit));
  for (size_t i = 0; i < text.size(); ++i) {
    const Unit unit = Unit(text[i]);
    std::memcpy(units.data() + i * sizeof(Unit), &unit, sizeof(Unit));
  }
}

template <typename Unit>
void Widen(std::string_view units, Text& out) {
  out.resize(units.size() / sizeof(Unit));
  for (size_t i = 0; i < out.size(); ++i) {
    Unit unit;
    std::memcpy(&unit, units.data() + i * sizeof(Unit), sizeof(Unit));
    out[i] = unit;
  }
}

}  // namespace

CompactText::CompactText(TextView text) : width_(WidthOf(text)) {
  switch (width_) {
    case 1:
      Narrow<uint8_t>(text, units_);
      break;
    case 2:
      Narrow<uint16_t>(text, units_);
      break;
    default:
      Narrow<char32_t>(text, units_);
      break;
  }
}

void CompactText::CopyWideTo(Text& out) const {
  // Handles widths 2 and 4 only; one-byte units would be misread four to a character.
  if (width_ == 2) return Widen<uint16_t>(units_, out);
  Widen<char32_t>(units_, out);
}

void ProgramList::CheckRoomFor(int index) {
  if (index >= kMaxLines) {
    FailWith(Failure::kTooManyLines, " (the program list holds at most {1} lines)", kMaxLines);
  }
}

void ProgramList::AddLine(Text text, int index) {
  CheckRoomFor(index);
  cache_.Insert(size_t(index), text);
  // The line is held with no spare room: a full list is 32767 of them.
  lines_.insert(lines_.begin() + index, CompactText(text));
}

void ProgramList::Reserve(int count) {
  // Clamped before the cast, since a negative count would turn into a huge size.
  const size_t n = size_t(std::clamp(count, 0, kMaxLines));
  lines_.reserve(n);
  cache_.Reserve(n);
}

void ProgramList::OutsideList(int index) const {
  FailOutside(index, CountLines());
}

void ProgramList::Widen(int index, WidenedLine& widened) const {
  lines_[size_t(index)].CopyTo(widened.text);
  widened.index = index;
}

void ProgramList::WidenSelection() const {
  // A negative selection means no line, which reads as empty text.
  if (selection_ < 0) {
    selected_text_.clear();
  } else {
    lines_[size_t(selection_)].CopyTo(selected_text_);
  }
  selected_ = selection_;
}

}  // namespace lns::per_step
