// UTF-16 conversions.
#include "base/utf16.h"

namespace lns {

namespace {

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string ToUtf16(TextView text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // A surrogate let through could join its neighbour into a pair and read back as a different
    // character.
    if (c >= 0xD800 && c <= 0xDFFF) c = U'\uFFFD';
    if (c < 0x10000) {
      out.push_back(char16_t(c));
    } else if (c <= 0x10FFFF) {
      // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D, and its lower ten,
      // 0x200, give DE00.
      out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(u'\uFFFD');
    }
  }
  return out;
}

Text FromUtf16(std::u16string_view units) {
  Text out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    // The bound is tested before the next unit is read, so a high surrogate at the very end
    // becomes U+FFFD.
    if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else {
      out.push_back(IsHighSurrogate(u) || IsLowSurrogate(u) ? U'\uFFFD' : u);
    }
  }
  return out;
}

bool IsValidUtf16(std::u16string_view units) {
  for (size_t i = 0; i < units.size(); ++i) {
    // The same pairing test as in FromUtf16, so true means that decoding replaces nothing.
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace lns
