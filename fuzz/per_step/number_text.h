// The digits of the text forms of numbers, written into a caller's buffer so
// that the hot path can compare and convert them without building a Text.
#pragma once

#include <cstddef>

namespace lns::per_step {

/// Room for the longest text form of a number ("-1.79769313486232E+308").
inline constexpr size_t kNumberTextMax = 32;

/// printf-style general form with `precision` significant digits, through
/// to_chars: exponent letter in upper case, no minus sign on zero. Returns the
/// length written to `out` (at least kNumberTextMax chars).
size_t FormatGeneralTo(double value, int precision, char* out);

/// The text form of a double: the same characters as FormatGeneralTo with 15
/// digits, taking exact shortcuts for whole numbers below 10^15 and for
/// numbers whose shortest round-trip form has at most 15 significant digits.
size_t FormatNumberTo(double value, char* out);

}  // namespace lns::per_step
