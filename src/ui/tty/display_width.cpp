// Terminal column widths from a small table of Unicode ranges.
#include "ui/tty/display_width.h"

#include <algorithm>
#include <iterator>

namespace lns {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Combining marks and zero-width characters that Japanese and European text
// use; the terminal draws them on the character before.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},   {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x302A, 0x302D},   {0x3099, 0x309A},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and fullwidth characters: two columns each.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c) {
  const Range* end = ranges + N;
  const Range* it = std::upper_bound(
      ranges, end, c, [](char32_t value, const Range& r) { return value < r.first; });
  return it != ranges && c <= std::prev(it)->last;
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

}  // namespace

int CharWidth(char32_t c) {
  if (InRanges(kZeroWidth, c)) return 0;
  if (InRanges(kWide, c)) return 2;
  return 1;
}

int DisplayWidth(TextView text) {
  int width = 0;
  for (char32_t c : text) width += CharWidth(c);
  return width;
}

std::vector<Text> WrapToWidth(TextView text, int width) {
  std::vector<Text> lines;
  Text line;
  size_t last_blank = Text::npos;  // in `line`
  for (char32_t c : text) {
    // What follows the last blank moves on with c; when even that does not
    // fit (a wide c), the line breaks once more, between characters.
    while (!line.empty() && DisplayWidth(line) + CharWidth(c) > width) {
      Text rest;
      if (last_blank != Text::npos) {
        rest = line.substr(last_blank + 1);
        line.resize(last_blank);
        last_blank = Text::npos;
      }
      lines.push_back(std::move(line));
      line = std::move(rest);
      if (line.empty() && IsBlank(c)) break;
    }
    if (IsBlank(c)) {
      if (line.empty() && !lines.empty()) continue;  // a blank at a break is dropped
      if (!line.empty()) last_blank = line.size();
    }
    line.push_back(c);
  }
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace lns
