// Fuzz target: the number conversions. The first 8 bytes are a double and the
// first 4 a single, whose text forms must read back as the number brought to
// 15 (7) significant digits; all bytes, as characters, are a text that the
// strict conversion must accept exactly when it is one plain decimal number,
// and that the lenient conversion must read as its leading number (a text of
// more than 400 bytes only has to give a number or an allowed failure).
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "base/failure.h"
#include "fuzz/fuzz_check.h"
#include "lang/value.h"

namespace {

using lns::fuzz::Check;

std::string Ascii(const lns::Text& t) {
  std::string s;
  for (char32_t c : t) s.push_back(c < 0x80 ? char(c) : '?');
  return s;
}

// The value of a decimal text by the C library, or nothing when it is beyond
// the double range. Numbers too small for a double come out as the nearest
// subnormal or zero, as strtod gives them.
std::optional<double> LibraryValue(const std::string& decimal) {
  errno = 0;
  const double v = std::strtod(decimal.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(v)) return std::nullopt;
  return v;
}

// The expected reading of a number's text form: the number brought to
// `digits` significant digits, or nothing when that lies beyond the double range.
std::optional<double> Rounded(double x, int digits) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, digits);
  *res.ptr = '\0';
  return LibraryValue(buf);
}

// The result of a conversion: its number, or the failure it raised.
struct Result {
  std::optional<double> value;
  std::optional<lns::Failure> failure;
};

template <typename F>
Result Try(F convert) {
  Result r;
  try {
    r.value = convert();
  } catch (const lns::RunError& e) {
    r.failure = e.failure();
  }
  return r;
}

bool Same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

void CheckRoundTrip(double x) {
  if (!std::isfinite(x)) return;
  const lns::Text text = lns::TextOfNumber(x);
  // The largest doubles round to 15 digits beyond the double range: their text
  // form reads back as an overflow, and only theirs.
  const std::optional<double> rounded = Rounded(x, 15);
  const Result lenient = Try([&] { return lns::NumberOf(text); });
  const Result strict = Try([&] { return lns::StrictNumberOf(text); });
  if (!rounded) {
    Check(lenient.failure == lns::Failure::kOverflow && strict.failure == lns::Failure::kOverflow,
          "the text form beyond the double range reads back for " + Ascii(text));
    return;
  }
  const double want = *rounded;
  Check(lenient.value && Same(*lenient.value, want),
        "NumberOf(TextOf(x)) is not x to 15 digits for " + Ascii(text));
  Check(strict.value && Same(*strict.value, want), "StrictNumberOf refuses " + Ascii(text));
}

void CheckSingleRoundTrip(float f) {
  if (!std::isfinite(f)) return;
  const lns::Text text = lns::TextOfSingle(f);
  const Result lenient = Try([&] { return lns::NumberOf(text); });
  Check(lenient.value && Same(*lenient.value, *Rounded(double(f), 7)),
        "NumberOf(TextOfSingle(f)) is not f to 7 digits for " + Ascii(text));
}

// The plain decimal notation, blanks around it allowed.
const std::regex kPlainDecimal(R"( *([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?) *)");

// The lenient reading, decimal numbers only: blanks, tabs and line feeds dropped,
// then the longest leading number.
const std::regex kLeadingDecimal(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");

void CheckStrict(const lns::Text& text, const std::string& ascii, bool all_ascii) {
  const Result r = Try([&] { return lns::StrictNumberOf(text); });
  std::smatch match;
  const bool plain = all_ascii && std::regex_match(ascii, match, kPlainDecimal);
  if (!plain) {
    Check(r.failure == lns::Failure::kTypeMismatch, "StrictNumberOf accepts " + ascii);
    return;
  }
  const std::optional<double> want = LibraryValue(match[1].str());
  if (!want) {
    Check(r.failure == lns::Failure::kOverflow, "no overflow for " + ascii);
  } else {
    Check(r.value && Same(*r.value, *want), "StrictNumberOf misreads " + ascii);
    // Plain notation without inner blanks reads the same both ways.
    const Result lenient = Try([&] { return lns::NumberOf(text); });
    Check(lenient.value && Same(*lenient.value, *want), "NumberOf differs on " + ascii);
  }
}

void CheckLenient(const lns::Text& text) {
  const Result r = Try([&] { return lns::NumberOf(text); });
  Check(r.value || r.failure == lns::Failure::kOverflow, "NumberOf raised more than overflow");
  std::string squeezed;
  for (char32_t c : text) {
    if (c == U' ' || c == U'\t' || c == U'\n') continue;
    squeezed.push_back(c < 0x80 ? char(c) : '\x7F');  // ends a number like any letter
  }
  if (!squeezed.empty() && squeezed[0] == '&') {
    // Up to four hexadecimal digits are a 16-bit signed number; wider ones and
    // octal numbers only must not fail otherwise than by overflow.
    if (squeezed.size() < 2 || (squeezed[1] != 'H' && squeezed[1] != 'h')) return;
    const size_t end =
        std::min(squeezed.find_first_not_of("0123456789abcdefABCDEF", 2), squeezed.size());
    if (end - 2 > 4) return;
    const long digits = end == 2 ? 0 : std::stol(squeezed.substr(2, end - 2), nullptr, 16);
    Check(r.value && *r.value == double(digits > 32767 ? digits - 65536 : digits),
          "NumberOf misreads the hexadecimal " + squeezed);
    return;
  }
  std::smatch match;
  if (!std::regex_search(squeezed, match, kLeadingDecimal)) {
    Check(r.value && *r.value == 0, "NumberOf of a text without a number is not 0: " + squeezed);
    return;
  }
  const std::optional<double> want = LibraryValue(match[0].str());
  if (!want) {
    Check(r.failure == lns::Failure::kOverflow, "no overflow for " + squeezed);
  } else {
    Check(r.value && Same(*r.value, *want), "NumberOf misreads " + squeezed);
  }
}

// A text too long for the regular expressions: the strict conversion gives a
// number or fails with type mismatch or overflow, the lenient one gives a
// number or fails with overflow.
void CheckLongText(const lns::Text& text) {
  const Result strict = Try([&] { return lns::StrictNumberOf(text); });
  Check(strict.value || strict.failure == lns::Failure::kTypeMismatch ||
            strict.failure == lns::Failure::kOverflow,
        "StrictNumberOf of a long text raised another failure");
  const Result lenient = Try([&] { return lns::NumberOf(text); });
  Check(lenient.value || lenient.failure == lns::Failure::kOverflow,
        "NumberOf of a long text raised more than overflow");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool c_locale = std::setlocale(LC_NUMERIC, "C") != nullptr;
  (void)c_locale;
  if (size >= 8) {
    double x;
    std::memcpy(&x, data, sizeof x);
    CheckRoundTrip(x);
  }
  if (size >= 4) {
    float f;
    std::memcpy(&f, data, sizeof f);
    CheckSingleRoundTrip(f);
  }
  lns::Text text(data, data + size);
  if (size > 400) return CheckLongText(text), 0;
  std::string ascii;
  bool all_ascii = true;
  for (size_t i = 0; i < size; ++i) {
    ascii.push_back(char(data[i]));
    all_ascii &= data[i] < 0x80 && data[i] != 0;
  }
  CheckStrict(text, ascii, all_ascii);
  CheckLenient(text);
  return 0;
}
