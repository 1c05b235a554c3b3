// The counter's forms and their arithmetic.
#include "lang/counter.h"

#include <cmath>

#include "base/failure.h"

namespace lns {

namespace {

// NaN fails both range tests, so it never counts as a line position; a number that passes converts
// to int without loss.
bool IsLinePosition(double x) {
  return x >= INT16_MIN && x <= INT16_MAX && x == std::trunc(x);
}

// Fractions of at most this many binary digits step exactly in a double
// (in a single: kSingleFractionBits) while the magnitude stays below 2^17,
// which a scan that runs off the program list never passes.
constexpr int kDoubleFractionBits = 36;
// Either limit fills the significand below 2^17: 17 whole bits and 36 fraction bits make a
// double's 53, 17 and 7 a single's 24.
constexpr int kSingleFractionBits = 7;
// Half of 2^17, so a number below it can still move 65536 lines before reaching that bound.
constexpr double kExactMagnitude = 65536;

}  // namespace

Counter Counter::Of(const Value& value) {
  switch (value.kind()) {
    case Kind::kEmpty:
      return Line(0);
    case Kind::kInteger16:
      return Line(value.AsInteger16());
    case Kind::kInteger32:
      return Number(value.AsInteger32());
    case Kind::kSingle: {
      const float x = value.AsSingle();
      if (IsLinePosition(x)) return Line(int(x));
      Counter c;
      c.form_ = Form::kSingle;
      c.number_ = x;
      return c;
    }
    case Kind::kNumber:
      return Number(value.AsNumber());
    case Kind::kText:
      break;
  }
  Fail(Failure::kTypeMismatch);
}

Counter Counter::Number(double number) {
  if (IsLinePosition(number)) return Line(int(number));
  Counter c;
  c.form_ = Form::kDouble;
  c.number_ = number;
  return c;
}

int Counter::IndexOfNumber(double x) {
  // Negated so that NaN, which fails every comparison, overflows here instead of reaching the cast
  // to int.
  if (!(x > -32768.5 - 1 && x < 32767.5 + 1)) Overflow();
  double whole = std::floor(x);
  const double fraction = x - whole;
  // The floor keeps the fraction non-negative below zero too: 2.5 stays 2, 3.5 becomes 4, and -2.5
  // goes from -3 to -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  // Tested after rounding: -32768.5 becomes -32768 and passes, while 32767.5 becomes 32768 and
  // overflows.
  if (whole < INT16_MIN || whole > INT16_MAX) Overflow();
  return int(whole);
}

double Counter::AddedToNumber(double number, bool single, int delta) {
  return single ? double(float(number) + float(delta)) : number + delta;
}

void Counter::Overflow() {
  Fail(Failure::kOverflow);
}

bool Counter::ExactNumber(double number, bool single) {
  if (!(std::fabs(number) < kExactMagnitude)) return false;
  // Scaling by a power of two keeps the digits, so a whole result means no fraction digit lies
  // past the limit: 0.5 passes, 0.1 does not.
  const double scaled = std::ldexp(number, single ? kSingleFractionBits : kDoubleFractionBits);
  return scaled == std::trunc(scaled);
}

bool Counter::HalfNumber(double number) {
  return number - std::floor(number) == 0.5;
}

Value Counter::AsValue() const {
  switch (form_) {
    case Form::kLine:
      return Value::Integer16(int16_t(line_));
    case Form::kSingle:
      return Value::Single(float(number_));
    case Form::kDouble:
      break;
  }
  return Value::Number(number_);
}

}  // namespace lns
