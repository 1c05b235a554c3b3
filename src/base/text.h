// Decoded script text: one element per character, so that character positions
// counted from 1 are plain indexes plus one.
#pragma once

#include <string>
#include <string_view>

namespace lns {

/// A line of script text after decoding: one code point per character.
using Text = std::u32string;
using TextView = std::u32string_view;

/// UTF-8 of a text; code points that UTF-8 cannot carry become U+FFFD.
std::string ToUtf8(TextView text);

/// Decodes UTF-8; each byte that does not begin a valid sequence becomes U+FFFD.
Text FromUtf8(std::string_view bytes);

/// Decodes strict UTF-8; returns false (and the byte offset of the fault) on any
/// invalid sequence, for tools that must refuse such input.
bool FromUtf8Strict(std::string_view bytes, Text& out, size_t& bad_offset);

/// The byte offset of the first invalid UTF-8 sequence; npos when there is none.
size_t InvalidUtf8At(std::string_view bytes);

/// A text from an ASCII literal, for keywords and tags.
Text Ascii(std::string_view ascii);

/// The first n characters of a text (the whole text when it is shorter).
constexpr TextView Left(TextView text, size_t n) {
  return text.substr(0, n);
}

/// The last n characters (the whole text when it is shorter).
constexpr TextView Right(TextView text, size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

/// Character k of a text, counted from 1: the last of its first k characters,
/// so a text shorter than k gives its last character (nothing when empty).
constexpr TextView CharacterAt(TextView text, size_t k) {
  return Right(Left(text, k), 1);
}

/// The character with an ASCII capital letter made small; any other unchanged.
template <class Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

/// Whether two texts are the same when ASCII letters are taken without their case.
template <class Char>
constexpr bool SameIgnoringAsciiCase(std::basic_string_view<Char> a,
                                     std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

/// The text without the blanks (U+0020) at its start and its end.
constexpr TextView TrimBlanks(TextView text) {
  const size_t first = text.find_first_not_of(U' ');
  if (first == TextView::npos) return {};
  return text.substr(first, text.find_last_not_of(U' ') - first + 1);
}

/// The text without the blanks at its end.
constexpr TextView TrimTrailingBlanks(TextView text) {
  return text.substr(0, text.find_last_not_of(U' ') + 1);
}

}  // namespace lns
