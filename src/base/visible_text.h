// Text made safe for a terminal: nothing in a script's text may act on it.
#pragma once

#include <string>

#include "base/text.h"

namespace lns {

/// UTF-8 of the text with every control character shown as a visible
/// placeholder: C0 controls and DEL as their control pictures (ESC as U+241B),
/// C1 controls, the bidirectional formatting characters and the line and
/// paragraph separators (U+2028, U+2029) as <U+XXXX>.
std::string VisibleText(TextView text);

/// The same text with its placeholders, still as characters, for front ends
/// that lay the text out before they write it.
Text VisibleChars(TextView text);

}  // namespace lns
