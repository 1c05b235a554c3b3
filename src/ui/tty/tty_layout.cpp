// Laying out the dialog box: ASCII frame, text wrapped and padded by columns.
#include "ui/tty/tty_layout.h"

#include <algorithm>

#include "base/visible_text.h"
#include "ui/tty/display_width.h"

namespace lns {

namespace {

// The frame takes "| " and " |" around each text line. ASCII keeps it one
// column wide on every terminal, where box-drawing characters may take two.
constexpr int kFrameColumns = 4;
constexpr int kMinInner = 36;

std::string Rule(int inner) {
  return "+" + std::string(size_t(inner) + 2, '-') + "+";
}

std::string Row(const Text& text, int inner) {
  const int pad = inner - DisplayWidth(text);
  return "| " + ToUtf8(text) + std::string(size_t(std::max(pad, 0)), ' ') + " |";
}

int WidestOf(const std::vector<Text>& lines) {
  int widest = 0;
  for (const Text& line : lines) widest = std::max(widest, DisplayWidth(line));
  return widest;
}

}  // namespace

std::vector<std::string> FrameLines(TextView caption, TextView prompt, int columns) {
  const int room = std::clamp(columns, kMinColumns, kMaxColumns) - kFrameColumns;
  std::vector<Text> caption_lines;
  if (!caption.empty()) caption_lines = WrapToWidth(VisibleChars(caption), room);
  const std::vector<Text> prompt_lines = WrapToWidth(VisibleChars(prompt), room);
  const int inner = std::clamp(std::max(WidestOf(caption_lines), WidestOf(prompt_lines)),
                               std::min(kMinInner, room), room);

  std::vector<std::string> box{Rule(inner)};
  if (!caption_lines.empty()) {
    for (const Text& line : caption_lines) box.push_back(Row(line, inner));
    box.push_back(Rule(inner));
  }
  for (const Text& line : prompt_lines) box.push_back(Row(line, inner));
  box.push_back(Rule(inner));
  return box;
}

}  // namespace lns
