// Text forms of numbers: the general form with a given precision and the fast
// paths of the 15-digit form.
#include "lang/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace lns {

namespace {

// Below this every whole double is exact in 64 bits and has at most 15 digits.
constexpr double kWholeLimit = 1e15;
constexpr int kPrecision = 15;

size_t FormatWhole(double value, char* out) {
  const auto res = std::to_chars(out, out + kNumberTextMax, int64_t(value));
  return size_t(res.ptr - out);
}

// A standard library without to_chars for doubles (libc++ 14 in the web
// build) has no shortest form: the general form is taken for every number
// that is not whole.
#if defined(__cpp_lib_to_chars)
char* PutExponent(char* o, int exponent) {
  *o++ = 'E';
  *o++ = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 100) *o++ = char('0' + e / 100);
  *o++ = char('0' + e / 10 % 10);
  *o++ = char('0' + e % 10);
  return o;
}

// Lays out significant digits d1 d2 ... dk (no trailing zeros) with decimal
// exponent `exponent` the way the 15-digit general form does: plain notation
// for exponents from -4 to 14, exponent notation otherwise.
size_t LayOut(bool negative, const char* digits, int k, int exponent, char* out) {
  char* o = out;
  if (negative) *o++ = '-';
  if (exponent < -4 || exponent >= kPrecision) {
    *o++ = digits[0];
    if (k > 1) *o++ = '.';
    for (int j = 1; j < k; ++j) *o++ = digits[j];
    return size_t(PutExponent(o, exponent) - out);
  }
  if (exponent < 0) {
    *o++ = '0';
    *o++ = '.';
    for (int j = 0; j < -exponent - 1; ++j) *o++ = '0';
    for (int j = 0; j < k; ++j) *o++ = digits[j];
    return size_t(o - out);
  }
  const int whole_digits = exponent + 1;
  for (int j = 0; j < whole_digits; ++j) *o++ = j < k ? digits[j] : '0';
  if (k > whole_digits) *o++ = '.';
  for (int j = whole_digits; j < k; ++j) *o++ = digits[j];
  return size_t(o - out);
}

// The shortest round-trip digits, laid out as the 15-digit form; 0 when they
// are more than 15. For a normal double they are then also the digits that
// rounding to 15 places gives: half a unit in the last place of a double is
// below half a unit in the 15th digit, so nothing rounds differently.
size_t FormatShortest(double value, char* out) {
  char sci[kNumberTextMax];
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  const char* p = sci;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[kNumberTextMax];
  int k = 0;
  for (; p != res.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[k++] = *p;
  }
  if (k > kPrecision) return 0;
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);
  return LayOut(negative, digits, k, exponent, out);
}
#endif

}  // namespace

size_t FormatGeneralTo(double value, int precision, char* out) {
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
#if defined(__cpp_lib_to_chars)
  const auto res =
      std::to_chars(out, out + kNumberTextMax, value, std::chars_format::general, precision);
  for (char* p = out; p != res.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  return size_t(res.ptr - out);
#else
  // A standard library without to_chars for a precision (libc++ 14 in the web
  // build): the C library's, exactly rounded there too (musl); what is no
  // number written as to_chars writes it ("inf", "-nan"), not "INF".
  if (!std::isfinite(value)) {
    const char* form = std::isnan(value) ? "nan" : "inf";
    return size_t(std::snprintf(out, kNumberTextMax, "%s%s", std::signbit(value) ? "-" : "", form));
  }
  return size_t(std::snprintf(out, kNumberTextMax, "%.*G", precision, value));
#endif
}

size_t FormatNumberTo(double value, char* out) {
  if (value == 0) return FormatGeneralTo(value, kPrecision, out);
  const double magnitude = std::fabs(value);
  if (magnitude < kWholeLimit && value == std::trunc(value)) return FormatWhole(value, out);
#if defined(__cpp_lib_to_chars)
  if (magnitude >= std::numeric_limits<double>::min() &&
      magnitude <= std::numeric_limits<double>::max()) {
    if (const size_t n = FormatShortest(value, out)) return n;
  }
#endif
  return FormatGeneralTo(value, kPrecision, out);
}

}  // namespace lns
