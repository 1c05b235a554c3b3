// The framed box in which the terminal front end shows a dialog.
#pragma once

#include <string>
#include <vector>

#include "base/text.h"

namespace lns {

/// The narrowest and widest terminals the box is laid out for.
inline constexpr int kMinColumns = 20;
inline constexpr int kMaxColumns = 80;

/// The box of one dialog as UTF-8 lines: a rule, the caption, a rule, the
/// prompt, a rule; every line starts and ends with the frame and takes the
/// same number of columns, at most `columns` (clamped to the limits above).
/// Control characters in caption and prompt show as visible placeholders;
/// long texts are wrapped, and an empty caption leaves its section out.
std::vector<std::string> FrameLines(TextView caption, TextView prompt, int columns);

}  // namespace lns
