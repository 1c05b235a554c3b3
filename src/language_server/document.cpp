// Open documents and their edits.
#include "language_server/document.h"

#include <algorithm>

namespace lns {

namespace {

// Characters above U+FFFF take a surrogate pair in UTF-16, the others one unit.
int Utf16Units(char32_t c) {
  return c >= 0x10000 && c <= 0x10FFFF ? 2 : 1;
}

// The result holds at least one line, and text that ends in a line feed gets an empty last line:
// "a\n" gives "a" and "".
std::vector<Text> SplitLines(TextView text) {
  std::vector<Text> lines(1);
  for (const char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace

int Utf16Column(TextView line, size_t index) {
  int column = 0;
  for (size_t i = 0; i < std::min(index, line.size()); ++i) column += Utf16Units(line[i]);
  return column;
}

size_t CharacterIndex(TextView line, int column) {
  size_t i = 0;
  for (int at = 0; i < line.size(); ++i) {
    at += Utf16Units(line[i]);
    // Stops at the character whose units reach past the column. With a two-unit character first on
    // the line, columns 0 and 1 give index 0 and column 2 gives index 1; a negative column gives
    // 0.
    if (at > column) break;
  }
  return i;
}

Document::Document(std::string_view utf8) : lines_(SplitLines(FromUtf8(utf8))) {}

Document::Splice Document::Replace(const Range& range, std::string_view utf8) {
  // Turns a position into a line and character index. The last line can be named without a check
  // because the constructor and each edit leave at least one line.
  const auto clamp = [&](Position p) {
    if (p.line < 0) return std::pair<size_t, size_t>(0, 0);
    if (size_t(p.line) >= lines_.size()) {
      return std::pair<size_t, size_t>(lines_.size() - 1, lines_.back().size());
    }
    return std::pair<size_t, size_t>(p.line, CharacterIndex(lines_[size_t(p.line)], p.character));
  };
  auto [first_line, first_char] = clamp(range.start);
  auto [last_line, last_char] = clamp(range.end);
  if (std::pair(last_line, last_char) < std::pair(first_line, first_char)) {
    std::swap(first_line, last_line);
    std::swap(first_char, last_char);
  }
  std::vector<Text> inserted = SplitLines(FromUtf8(utf8));
  // The tail and the head are copied before the old lines are moved out below, since both come
  // from those lines.
  const Text tail = lines_[last_line].substr(last_char);
  inserted.front().insert(0, lines_[first_line], 0, first_char);
  inserted.back() += tail;
  Splice splice{first_line,   last_line - first_line + 1, inserted.size(), {}, first_char > 0,
                !tail.empty()};
  const auto from = lines_.begin() + std::ptrdiff_t(first_line);
  const auto to = lines_.begin() + std::ptrdiff_t(last_line) + 1;
  // Leaves moved-from texts in the list, which the steps below overwrite or erase.
  splice.removed_lines.assign(std::make_move_iterator(from), std::make_move_iterator(to));
  // Replaced in place where the counts allow, so that a one-line edit moves no other line.
  const size_t common = std::min(inserted.size(), size_t(to - from));
  std::move(inserted.begin(), inserted.begin() + std::ptrdiff_t(common), from);
  if (inserted.size() > common) {
    lines_.insert(from + std::ptrdiff_t(common),
                  std::make_move_iterator(inserted.begin() + std::ptrdiff_t(common)),
                  std::make_move_iterator(inserted.end()));
  } else {
    // With equal counts this range is empty, and nothing is erased.
    lines_.erase(from + std::ptrdiff_t(common), to);
  }
  return splice;
}

// Line feeds go between lines only, so splitting the result again gives the same lines.
std::string Document::Utf8() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += '\n';
    text += ToUtf8(lines_[i]);
  }
  return text;
}

}  // namespace lns
