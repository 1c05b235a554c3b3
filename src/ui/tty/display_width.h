// How many terminal columns text takes, and breaking it into lines that fit.
#pragma once

#include <vector>

#include "base/text.h"

namespace lns {

/// Columns a printable character takes on a terminal: 2 for East Asian wide
/// and fullwidth characters, 0 for combining marks and zero-width characters,
/// else 1. Control characters are not asked about: they never reach the
/// terminal as themselves.
int CharWidth(char32_t c);

/// Columns the whole text takes.
int DisplayWidth(TextView text);

/// Breaks the text into lines of at most `width` columns (width >= 2): after
/// the last blank that fits when there is one (the blank is dropped), else
/// between characters, never through a wide character. An empty text gives
/// one empty line.
std::vector<Text> WrapToWidth(TextView text, int width);

}  // namespace lns
