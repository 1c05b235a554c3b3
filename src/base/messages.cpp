// The placeholders of Format, the same on every platform.
#include "base/messages.h"

#include <algorithm>
#include <cstddef>

namespace lns {

namespace detail {

// Fills numbered placeholders in one pass over the pattern, where `at` marks how much of it is
// already copied, and tells whether a language code means Japanese.
std::string FormatList(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  size_t at = 0;
  while (at < pattern.size()) {
    const size_t open = pattern.find('{', at);
    const size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    // Without a closing brace, the rest is copied as it stands after the loop.
    if (close == std::string_view::npos) break;
    out.append(pattern.substr(at, open - at));
    const std::string_view digits = pattern.substr(open + 1, close - open - 1);
    size_t index = 0;
    bool number = !digits.empty();
    for (char c : digits) {
      number = number && c >= '0' && c <= '9';
      index = index * 10 + size_t(c - '0');
    }
    // With three values, {2} takes values.begin()[1], while {0}, {4} and {x} stay in the text,
    // braces included.
    if (number && index >= 1 && index <= values.size()) {
      out.append(values.begin()[index - 1]);
    } else {
      out.append(pattern.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  out.append(pattern.substr(std::min(at, pattern.size())));
  return out;
}

}  // namespace detail

bool NamesJapanese(std::string_view code) {
  // The size test comes first, so code[2] is read only when it exists; "jav" is refused.
  return code.substr(0, 2) == "ja" && (code.size() == 2 || code[2] == '-' || code[2] == '_');
}

}  // namespace lns
