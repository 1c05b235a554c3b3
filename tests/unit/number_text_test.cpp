// The fast text form of numbers against plain precision-15 formatting by the
// C library, over boundaries and many random bit patterns.
#include "lang/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lang/value.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FailureOf;
using testing::U8;

// The C library's "%.15g", with the exponent letter in upper case and zero
// written without a sign: what the text form must be, character for character.
std::string PlainPrecision15(double value) {
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string out(buf);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::vector<double> Boundaries() {
  using limits = std::numeric_limits<double>;
  std::vector<double> v = {
      1e15 - 1,
      1e15,
      1e15 + 2,
      -(1e15 - 1),
      -1e15,
      1e-5,
      1e-4,
      9.99999999999999e-5,
      0.1 + 0.2,
      1.0 / 3,
      2.0 / 3,
      0.1,
      123456789012345.6,
      12345678901234.5,
      99999999999999.95,
      999999999999999.4,
      1e16,
      1e21,
      1e22,
      4503599627370496.5,
      limits::max(),
      -limits::max(),
      limits::min(),
      -limits::min(),
      limits::denorm_min(),
      -limits::denorm_min(),
      limits::min() / 3,
      limits::min() - limits::denorm_min(),
      -0.0,
      5,
      -12,
      2.5,
      1e300,
      1.5e-7,
      0.000123456789012345,
      9.5,
      0.5,
      1e-308,
  };
  for (int e = -30; e <= 30; ++e) {
    const double p = std::pow(10.0, e);
    v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), -p});
  }
  return v;
}

TEST(FastTextForm, BoundariesMatchPlainFormatting) {
  for (double d : Boundaries()) EXPECT_EQ(U8(TextOfNumber(d)), PlainPrecision15(d)) << d;
}

TEST(FastTextForm, RandomBitPatternsMatchPlainFormatting) {
  std::mt19937_64 bits(20261222);
  int compared = 0;
  while (compared < 200000) {
    const double d = FromBits(bits());
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(U8(TextOfNumber(d)), PlainPrecision15(d)) << std::hexfloat << d;
    ++compared;
  }
}

// Short decimals are the values scripts hold most: whole numbers, and sums
// and quotients of them, where the shortest form decides.
TEST(FastTextForm, RandomDecimalsMatchPlainFormatting) {
  std::mt19937_64 gen(7);
  std::uniform_int_distribution<int64_t> whole(-2000000000000000, 2000000000000000);
  std::uniform_int_distribution<int> scale(0, 20);
  for (int i = 0; i < 200000; ++i) {
    const double d = double(whole(gen) >> scale(gen)) / std::pow(10.0, scale(gen));
    ASSERT_EQ(U8(TextOfNumber(d)), PlainPrecision15(d)) << d;
  }
}

// The value arithmetic stores what its text form reads back as; the shortcut
// must agree with the long way, failures included (the largest double's text
// form rounds up past the range and reads back as overflow).
TEST(FastTextForm, NumberOfTextFormAgreesWithTheLongWay) {
  std::vector<double> values = Boundaries();
  std::mt19937_64 bits(99);
  for (int i = 0; i < 20000; ++i) {
    const double d = FromBits(bits());
    if (std::isfinite(d)) values.push_back(d);
  }
  for (double d : values) {
    double fast = 0, slow = 0;
    const auto fast_failure = FailureOf([&] { fast = NumberOfTextForm(d); });
    const auto slow_failure = FailureOf([&] { slow = NumberOf(TextOfNumber(d)); });
    ASSERT_EQ(fast_failure, slow_failure) << d;
    if (fast_failure) continue;
    ASSERT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0) << d;
  }
  EXPECT_EQ(FailureOf([] { NumberOfTextForm(std::numeric_limits<double>::max()); }),
            Failure::kOverflow);
}

TEST(FastTextForm, TextFormViewIsTextOf) {
  const Value values[] = {Value(),
                          Value::Integer16(-32768),
                          Value::Integer32(2147483647),
                          Value::Single(0.1f),
                          Value::Single(-3.4028235e38f),
                          Value::Number(-std::numeric_limits<double>::max()),
                          Value::Number(1e15),
                          Value::OfText(U"A = 1")};
  for (const Value& v : values) {
    TextFormScratch scratch;
    EXPECT_EQ(U8(TextFormView(v, scratch)), U8(TextOf(v))) << KindName(v.kind());
  }
}

}  // namespace
}  // namespace lns
