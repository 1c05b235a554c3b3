// Values, their text forms and the two number conversions.
#include "lang/value.h"

#include <iterator>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "base/failure.h"
#include "lang/number_text.h"

namespace lns {

namespace {

// Converts values to text and text to numbers. NumberOf and StrictNumberOf each copy the
// characters they accept into an AsciiNumber and pass it to DecimalValue, so for decimal input
// they differ only in what they accept; NumberOf alone also sends & prefixes to RadixNumber. In
// the other direction TextFormView writes a number into the caller's scratch buffer, and TextOf
// and EqualsWrittenText build on it. Bad input and overflow leave through Fail, which does not
// return.
bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

Text Widen(const char* chars, size_t n) {
  return Text(chars, chars + n);
}

// The ASCII form of a number that the conversions have validated: inline up
// to a length that every ordinary number fits, on the heap beyond it.
class AsciiNumber {
 public:
  void push_back(char c) {
    if (size_ < kInline) {
      inline_[size_] = c;
    } else {
      // The 49th character moves the first 48 into the string. Assigning, not appending, drops
      // whatever an earlier spill left there.
      if (size_ == kInline) spill_.assign(inline_, kInline);
      spill_.push_back(c);
    }
    ++size_;
  }
  size_t size() const { return size_; }
  // Meant for cutting back, as growing would expose characters that were never set. size_ changes
  // last because both tests need the old length to know which buffer is current.
  void resize(size_t n) {
    if (size_ > kInline) spill_.resize(n);
    if (n <= kInline && size_ > kInline) std::copy_n(spill_.data(), n, inline_);
    size_ = n;
  }
  // The length alone picks the buffer: 48 characters are still inline, 49 are in spill_.
  const char* data() const { return size_ > kInline ? spill_.data() : inline_; }

 private:
  static constexpr size_t kInline = 48;
  char inline_[kInline];
  std::string spill_;
  size_t size_ = 0;
};

// The double nearest to a decimal number as validated by the callers; false
// when it lies beyond the doubles (too large, or too small for anything but 0).
bool NearestDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value, std::chars_format::general).ec !=
         std::errc::result_out_of_range;
#else
  // A standard library without from_chars for doubles (libc++ 14 in the web
  // build): the C library's strtod, exactly rounded there too (musl).
  const std::string text(first, last);
  // strtod sets errno on an error but does not clear it on success, so an old ERANGE would look
  // like a failure.
  errno = 0;
  value = std::strtod(text.c_str(), nullptr);
  // ERANGE may also accompany a tiny nonzero result, which is still usable; only zero and infinity
  // count as out of range.
  return errno != ERANGE || (value != 0 && !std::isinf(value));
#endif
}

// Value of a plain decimal number in ASCII (sign, digits, point, exponent),
// as validated by the callers. Beyond the double range is overflow; below the
// smallest magnitude it is 0.
double DecimalValue(const AsciiNumber& ascii) {
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  // from_chars accepts a leading minus but not a plus.
  if (first != last && *first == '+') ++first;
  double value = 0;
  if (!NearestDouble(first, last, value)) {
    // Decide between overflow and underflow by the decimal magnitude.
    long long lead = 0;  // position of the first significant digit relative to the point
    bool seen_point = false, seen_nonzero = false;
    long long int_digits = 0, leading_frac_zeros = 0;
    const char* p = first;
    if (*p == '-') ++p;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
      if (*p == '.') {
        seen_point = true;
      } else if (!seen_point) {
        // Leading zeros add no magnitude: "007" counts one digit.
        if (*p != '0' || seen_nonzero) ++int_digits;
        if (*p != '0') seen_nonzero = true;
      } else if (!seen_nonzero) {
        if (*p == '0')
          ++leading_frac_zeros;
        else
          seen_nonzero = true;
      }
    }
    // For "123e400" lead is 3 and the sum 403, so it overflows; for "0.001e-400" lead is -2 and
    // the sum -402, so the result is 0.
    lead = int_digits > 0 ? int_digits : -leading_frac_zeros;
    long long exponent = 0;
    if (p != last) {
      ++p;
      bool negative = false;
      if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
      // The cap keeps a very long exponent from overflowing the integer; only the sign of the
      // final sum matters.
      for (; p != last; ++p) exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1 << 30);
      if (negative) exponent = -exponent;
    }
    if (lead + exponent > 0) Fail(Failure::kOverflow);
    return 0;
  }
  if (!std::isfinite(value)) Fail(Failure::kOverflow);
  return value;
}

// Serves octal as well, where RadixNumber turns away digits from 8 up.
int HexDigit(char32_t c) {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  return -1;
}

bool IsLenientBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n';
}

// &H and &O numbers: the digits after the prefix, as 16-bit or 32-bit signed.
double RadixNumber(TextView text, size_t pos, int radix) {
  uint64_t value = 0;
  int digits = 0;
  for (; pos < text.size(); ++pos) {
    const char32_t c = text[pos];
    if (IsLenientBlank(c)) continue;
    const int d = HexDigit(c);
    if (d < 0 || d >= radix) break;
    // Leading zeros count too. Eleven hex digits need 44 bits, so value cannot wrap before this
    // stops it.
    if (++digits > 11) Fail(Failure::kOverflow);
    value = value * uint64_t(radix) + uint64_t(d);
  }
  // Hex width goes by the digits written: &HFFFF is 16-bit and gives -1, while &H0FFFF has five
  // digits and gives 65535. Octal must also fit 16 bits in value, so &O177777 gives -1.
  const bool small = radix == 16 ? digits <= 4 : digits <= 6 && value <= 0177777;
  if (small) return double(value > 32767 ? int64_t(value) - 65536 : int64_t(value));
  // Eleven octal digits can hold 33 bits, hence the test on the value besides the one on hex
  // length.
  if ((radix == 16 && digits > 8) || value > 0xFFFFFFFFull) Fail(Failure::kOverflow);
  return double(value > 0x7FFFFFFF ? int64_t(value) - 0x100000000ll : int64_t(value));
}

}  // namespace

void Value::NotNumeric() {
  Fail(Failure::kTypeMismatch);
}

std::string_view KindName(Kind kind) {
  // Indexed by the enum, so the order must follow Kind; the assertion checks the count, not the
  // order.
  static constexpr std::string_view kNames[] = {"empty",  "integer16", "integer32",
                                                "single", "number",    "text"};
  static_assert(std::size(kNames) == size_t(Kind::kText) + 1, "a name per kind");
  return kNames[static_cast<int>(kind)];
}

Text TextOfNumber(double value) {
  char chars[kNumberTextMax];
  return Widen(chars, FormatNumberTo(value, chars));
}

Text TextOfSingle(float value) {
  char chars[kNumberTextMax];
  return Widen(chars, FormatGeneralTo(double(value), 7, chars));
}

// The view points into the value for a text and into scratch for a number, so it is good only
// while that owner lives unchanged.
TextView TextFormView(const Value& value, TextFormScratch& scratch) {
  char chars[kNumberTextMax];
  size_t n = 0;
  switch (value.kind()) {
    case Kind::kEmpty:
      return {};
    case Kind::kInteger16:
      n = size_t(std::to_chars(chars, chars + sizeof chars, value.AsInteger16()).ptr - chars);
      break;
    case Kind::kInteger32:
      n = size_t(std::to_chars(chars, chars + sizeof chars, value.AsInteger32()).ptr - chars);
      break;
    case Kind::kSingle:
      n = FormatGeneralTo(double(value.AsSingle()), 7, chars);
      break;
    case Kind::kNumber:
      n = FormatNumberTo(value.AsNumber(), chars);
      break;
    case Kind::kText:
      return value.AsText();
  }
  std::copy_n(chars, n, scratch.chars);
  return TextView(scratch.chars, n);
}

// Rounds through the written digits without building a Text: 0.1 + 0.2, held as
// 0.30000000000000004, comes back as 0.3.
double NumberOfWrittenTextForm(double value) {
  char chars[kNumberTextMax];
  const size_t n = FormatNumberTo(value, chars);
  char32_t wide[kNumberTextMax];
  std::copy_n(chars, n, wide);
  return NumberOf(TextView(wide, n));
}

Text TextOf(const Value& value) {
  if (value.IsText()) return value.AsText();
  TextFormScratch scratch;
  return Text(TextFormView(value, scratch));
}

double NumberOf(TextView text) {
  size_t pos = 0;
  auto skip = [&] {
    while (pos < text.size() && IsLenientBlank(text[pos])) ++pos;
  };
  skip();
  if (pos < text.size() && text[pos] == U'&') {
    ++pos;
    skip();
    if (pos < text.size()) {
      const char32_t c = text[pos];
      if (c == U'H' || c == U'h') return RadixNumber(text, pos + 1, 16);
      if (c == U'O' || c == U'o') return RadixNumber(text, pos + 1, 8);
    }
    // An & without H or O after it reads as 0, not as a failure.
    return 0;
  }
  AsciiNumber ascii;
  auto take_digits = [&] {
    size_t n = 0;
    // Blanks are skipped before every digit test, so "1 2 . 5" reads as 12.5 and pos rests on a
    // non-blank when the point or exponent is looked for.
    for (skip(); pos < text.size() && IsDigit(text[pos]); ++n, ++pos, skip())
      ascii.push_back(char(text[pos]));
    return n;
  };
  if (pos < text.size() && (text[pos] == U'+' || text[pos] == U'-')) {
    ascii.push_back(char(text[pos++]));
  }
  size_t digits = take_digits();
  if (pos < text.size() && text[pos] == U'.') {
    ascii.push_back('.');
    ++pos;
    digits += take_digits();
  }
  // Digits on either side of the point suffice, so ".5" and "5." are numbers, but "-" and "." give
  // 0.
  if (digits == 0) return 0;
  if (pos < text.size() && (text[pos] == U'E' || text[pos] == U'e')) {
    const size_t mark = ascii.size();
    ascii.push_back('e');
    ++pos;
    skip();
    if (pos < text.size() && (text[pos] == U'+' || text[pos] == U'-')) {
      ascii.push_back(char(text[pos++]));
    }
    // An exponent mark without digits is dropped along with its sign: "12E+" reads as 12.
    if (take_digits() == 0) ascii.resize(mark);
  }
  return DecimalValue(ascii);
}

double StrictNumberOf(TextView untrimmed) {
  const TextView text = TrimBlanks(untrimmed);
  const size_t last = text.size();
  AsciiNumber ascii;
  size_t pos = 0;
  auto digits = [&] {
    size_t n = 0;
    for (; pos < last && IsDigit(text[pos]); ++pos, ++n) ascii.push_back(char(text[pos]));
    return n;
  };
  if (pos < last && (text[pos] == U'+' || text[pos] == U'-')) ascii.push_back(char(text[pos++]));
  size_t mantissa = digits();
  if (pos < last && text[pos] == U'.') {
    ascii.push_back('.');
    ++pos;
    mantissa += digits();
  }
  // Unlike NumberOf, a missing mantissa fails here, and so does an empty text.
  if (mantissa == 0) Fail(Failure::kTypeMismatch);
  if (pos < last && (text[pos] == U'E' || text[pos] == U'e')) {
    ascii.push_back('e');
    ++pos;
    if (pos < last && (text[pos] == U'+' || text[pos] == U'-')) {
      ascii.push_back(char(text[pos++]));
    }
    if (digits() == 0) Fail(Failure::kTypeMismatch);
  }
  // Anything left over is a mismatch, including an inner blank as in "1 2".
  if (pos != last) Fail(Failure::kTypeMismatch);
  return DecimalValue(ascii);
}

ComparedText::ComparedText(TextView of) : text(of) {
  // The digits of a whole number below 10^15 as TextOf writes them: no
  // leading zero but in "0", no plus sign, no "-0".
  const size_t sign = !of.empty() && of[0] == U'-' ? 1 : 0;
  const TextView digits = of.substr(sign);
  // Fifteen digits fit both int64_t and a double exactly. Returning early leaves whole false, so
  // "007" equals no integer value.
  if (digits.empty() || digits.size() > 15 || (digits[0] == U'0' && digits.size() > 1)) return;
  if (sign && digits == U"0") return;
  int64_t n = 0;
  for (const char32_t c : digits) {
    if (!IsDigit(c)) return;
    n = n * 10 + int64_t(c - U'0');
  }
  whole = true;
  number = double(sign ? -n : n);
}

// Integers are written without leading zeros or a plus sign, so comparing numbers gives the same
// answer as comparing texts. An empty value has an empty text form and equals only the empty text.
bool EqualsWrittenText(const Value& value, const ComparedText& text) {
  switch (value.kind()) {
    case Kind::kInteger16:
      return text.whole && text.number == value.AsInteger16();
    case Kind::kInteger32:
      return text.whole && text.number == value.AsInteger32();
    default:
      break;
  }
  TextFormScratch scratch;
  return TextFormView(value, scratch) == TextView(text.text);
}

}  // namespace lns
