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

/// A text from an ASCII literal, for keywords and tags.
Text Ascii(std::string_view ascii);

}  // namespace lns
