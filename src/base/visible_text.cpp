// Visible placeholders for control characters.
#include "base/visible_text.h"

#include <cstdio>

namespace lns {

namespace {

bool IsBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

// The line and paragraph separators: a terminal gives them no column, or
// breaks the line there, so that a frame around them would not line up.
bool IsSeparator(char32_t c) {
  return c == 0x2028 || c == 0x2029;
}

}  // namespace

Text VisibleChars(TextView text) {
  Text shown;
  shown.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x20) {
      shown.push_back(char32_t(0x2400 + c));
    } else if (c == 0x7F) {
      shown.push_back(U'\u2421');
    } else if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c) || IsSeparator(c)) {
      char code[16];
      std::snprintf(code, sizeof code, "<U+%04X>", unsigned(c));
      shown.append(Ascii(code));
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

std::string VisibleText(TextView text) {
  return ToUtf8(VisibleChars(text));
}

}  // namespace lns
