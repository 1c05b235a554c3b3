// Text to and from UTF-16, the form Windows takes text in.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace lns {

/// UTF-16 of a text; code points that UTF-16 cannot carry become U+FFFD.
std::u16string ToUtf16(TextView text);

/// Decodes UTF-16; a surrogate that is not half of a pair becomes U+FFFD.
Text FromUtf16(std::u16string_view units);

/// Whether every surrogate is half of a pair, as valid UTF-16 has them.
bool IsValidUtf16(std::u16string_view units);

}  // namespace lns
