// Text forms, the two number conversions, equality and the line index conversion.
#include "lang/value.h"

#include <cmath>
#include <limits>

#include "lang/counter.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FailureOf;
using testing::U8;

// Fifteen significant digits decide both the rounding and the switch to an exponent. The sum 0.1 +
// 0.2 lies just above 0.3 as a double and rounds to "0.3"; 999999999999999 still fits in fifteen
// digits, while 1e15 needs sixteen and becomes "1E+15". On the small side 0.0001 stays plain and
// 0.00001 turns into "1E-05", its exponent padded to two digits. Negative zero loses its sign.
TEST(TextOf, Numbers) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {5, "5"},
      {-12, "-12"},
      {2.5, "2.5"},
      {-0.5, "-0.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {18446744073709551616.0, "1.84467440737096E+19"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-1.5e-7, "-1.5E-07"},
      {1e300, "1E+300"},
      {123456789.125, "123456789.125"},
      // To the nearest, even where 15 digits lie beyond the double range: such a
      // text form does not read back (the arithmetic statement's store reports
      // that as an overflow).
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486232E+308"},
      {1.7976931348623e308, "1.7976931348623E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(TextOfNumber(c.value)), c.text) << c.value;
}

TEST(TextOf, OtherKinds) {
  EXPECT_EQ(TextOf(Value()), U"");
  EXPECT_EQ(TextOf(Value::Integer16(2)), U"2");
  EXPECT_EQ(TextOf(Value::Integer16(-32768)), U"-32768");
  EXPECT_EQ(TextOf(Value::Integer32(-70000)), U"-70000");
  // A single is formatted at its own precision: widened to a double and written with fifteen
  // digits, 0.1f would show as 0.100000001490116.
  EXPECT_EQ(TextOf(Value::Single(0.1f)), U"0.1");
  EXPECT_EQ(TextOf(Value::Single(1.0f / 3)), U"0.3333333");
  // Seven digits is the limit for a single, so the eight digits of 16777216 round to 1.677722 with
  // an exponent.
  EXPECT_EQ(TextOf(Value::Single(16777216.0f)), U"1.677722E+07");
  EXPECT_EQ(TextOf(Value::OfText(U" 5")), U" 5");
}

// Reading stops at the first character that cannot continue the number, and gives 0 if nothing was
// read. Blanks, tabs and line feeds are skipped even between digits, so "1 2" is 12. An unfinished
// exponent is dropped ("1E+" is 1). Hexadecimal and octal values that fit 16 bits are signed at
// that width, so &HFFFF is -1 but &H10000 is 65536; larger ones are signed at 32 bits.
TEST(NumberOf, LenientReading) {
  const struct {
    const char32_t* text;
    double value;
  } cases[] = {
      {U"12ab", 12},       {U"Hello", 0},        {U"", 0},
      {U"1 2", 12},        {U"-3.5", -3.5},      {U"1.5E3", 1500},
      {U"1.5e3", 1500},    {U".5", 0.5},         {U"12,5", 12},
      {U"  7  ", 7},       {U"\t1\n2", 12},      {U"+4", 4},
      {U"1E", 1},          {U"1E+", 1},          {U"2D3", 2},
      {U"- 5", -5},        {U"&HFFFF", -1},      {U"&hff", 255},
      {U"&H10000", 65536}, {U"&HFFFFFFFF", -1},  {U"&O177777", -1},
      {U"&o17", 15},       {U"&O200000", 65536}, {U"&", 0},
      {U"&X1", 0},         {U"1E-400", 0},       {U"0.000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberOf(c.text), c.value) << U8(c.text);
}

TEST(NumberOf, Overflow) {
  // The radix limit is 32 bits: &H123456789 and &O77777777777 (eleven octal digits, all ones) both
  // need 33.
  for (const char32_t* text :
       {U"1E400", U"-1E309", U"&H123456789", U"&O777777777777", U"&O77777777777"}) {
    EXPECT_EQ(FailureOf([&] { NumberOf(text); }), Failure::kOverflow) << U8(text);
  }
}

// Here the whole text must be a number. Spaces around it are allowed, but a tab is not, and a
// point needs a digit on at least one side.
TEST(StrictNumberOf, AcceptsPlainDecimalOnly) {
  const struct {
    const char32_t* text;
    double value;
  } accepted[] = {{U"12", 12},  {U" 12 ", 12}, {U"7", 7},      {U"-3", -3},    {U"+2.5", 2.5},
                  {U".5", 0.5}, {U"1.", 1},    {U"1e3", 1000}, {U"2E-1", 0.2}, {U"1E-400", 0}};
  for (const auto& c : accepted) EXPECT_EQ(StrictNumberOf(c.text), c.value) << U8(c.text);
  // Several of these are forms the lenient reader takes: "1 2", a number with a tail, or an &H
  // prefix.
  for (const char32_t* text : {U"", U" ", U"12x", U"x", U"+", U".", U"-", U"1 2", U"&H10", U"1,000",
                               U"\t1", U"1e", U"e5", U"$5", U"5-"}) {
    EXPECT_EQ(FailureOf([&] { StrictNumberOf(text); }), Failure::kTypeMismatch) << U8(text);
  }
  // A well-formed number that is too large fails as an overflow, not as a mismatch; one that is
  // too small, such as "1E-400", is accepted as 0.
  EXPECT_EQ(FailureOf([] { StrictNumberOf(U"1E400"); }), Failure::kOverflow);
}

TEST(TextOf, ReadsBackAsFifteenDigits) {
  for (double x : {1.0 / 3, 0.1 + 0.2, 1e15 - 1, 1e15, 123.456e-10, -9.87654321012345e200,
                   1.79769313486231e308, std::numeric_limits<double>::denorm_min()}) {
    const double back = NumberOf(TextOfNumber(x));
    // Fifteen digits do not restore every double, so the text forms are compared instead of the
    // values: 1/3 comes back as 0.333333333333333, which prints the same.
    EXPECT_EQ(TextOfNumber(back), TextOfNumber(x)) << x;
    // For denorm_min the tolerance underflows to 0, so that value must come back exactly.
    EXPECT_NEAR(back, x, std::abs(x) * 1e-14);
  }
  for (double x : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
    EXPECT_EQ(FailureOf([&] { NumberOf(TextOfNumber(x)); }), Failure::kOverflow) << x;
  }
}

// Equality compares text forms character by character, with case and trailing blanks significant.
// Negative zero therefore equals "0", since its form has no sign, while 0 does not equal "-0". The
// last row differs from a million only beyond the fifteenth digit, so it matches.
TEST(Equality, TextFormsAndNumbers) {
  const struct {
    Value value;
    const char32_t* text;
    bool equal;
  } cases[] = {
      {Value::Number(5), U"5", true},
      {Value::OfText(U"5.0"), U"5", false},
      {Value::OfText(U"A "), U"A", false},
      {Value::OfText(U"a"), U"A", false},
      {Value(), U"", true},
      {Value::Number(5), U"05", false},
      {Value::Number(-0.0), U"0", true},
      {Value::Number(0), U"-0", false},
      {Value::Integer16(-3), U"-3", true},
      {Value::Integer32(70000), U"70000", true},
      {Value::Number(5.5), U"5.5", true},
      {Value::Number(1e15), U"1E+15", true},
      {Value::Number(999999999999999), U"999999999999999", true},
      {Value::Single(3), U"3", true},
      {Value::Number(1.0 / 3), U"0.333333333333333", true},
      {Value::Number(1000000.0000000001), U"1000000", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsText(c.value, ComparedText(c.text)), c.equal)
        << U8(TextOf(c.value)) << " against " << U8(c.text);
  }
  // The counters are compared as numbers, whatever kind made them; empty is 0.
  EXPECT_TRUE(Counter::Of(Value()) == 0);
  EXPECT_TRUE(Counter::Of(Value::Number(3)) == Counter::Of(Value::Integer16(3)));
  EXPECT_TRUE(Counter::Of(Value()) == Counter::Of(Value::Integer16(0)));
  EXPECT_TRUE(Counter::Of(Value::Single(2.5f)) == Counter::Number(2.5));
  // Comparison does not round, although Index() would turn 2.5 into 2.
  EXPECT_FALSE(Counter::Number(2.5) == 2);
}

TEST(LineIndexOf, HalvesToEvenAndRange) {
  const struct {
    double value;
    int index;
  } cases[] = {{0.5, 0},       {1.5, 2},         {2.5, 2},         {3.5, 4},
               {-0.5, 0},      {-1.5, -2},       {2.4999, 2},      {2.5001, 3},
               {32767, 32767}, {-32768, -32768}, {32767.4, 32767}, {-32768.5, -32768}};
  for (const auto& c : cases) EXPECT_EQ(Counter::Number(c.value).Index(), c.index) << c.value;
  EXPECT_EQ(Counter::Of(Value()).Index(), 0);
  // The range is checked after rounding: 32767.5 ties to the even 32768 and overflows, whereas
  // -32768.5 ties to -32768 and still fits. -32768.6 rounds to -32769, just outside.
  for (double x : {32767.5, 40000.0, -32768.6, 1e300}) {
    EXPECT_EQ(FailureOf([&] { Counter::Number(x).Index(); }), Failure::kOverflow) << x;
  }
}

// A whole number of the 16-bit range is held as a line position whatever
// kind made it, and adds as the 16-bit integer does; any other adds in its
// own precision.
TEST(Counter, AddsAsItsKindAndChecksRange) {
  for (const Value& v : {Value::Integer16(-1), Value::Number(-1), Value::Single(-1)}) {
    Counter c = Counter::Of(v);
    EXPECT_TRUE(c.IsLine()) << KindName(v.kind());
    c.Add(1);
    EXPECT_EQ(c.line(), 0);
  }
  Counter half = Counter::Number(2.5);
  half.Add(1);
  EXPECT_EQ(half.number(), 3.5);
  EXPECT_TRUE(half.Half() && half.Exact());
  Counter last = Counter::Line(32767);
  // The step would reach 32768; it fails instead of wrapping or continuing as a wider number.
  EXPECT_EQ(FailureOf([&] { last.Add(1); }), Failure::kOverflow);
  // A fraction too fine to step exactly is walked as it adds.
  EXPECT_FALSE(Counter::Number(0.1).Exact());
  EXPECT_TRUE(Counter::Number(0.25).Exact());
  // Both 0.25 and 3.25 are exact in binary, so the result can be compared without a tolerance.
  EXPECT_EQ(Counter::Number(0.25).Moved(3).number(), 3.25);
}

}  // namespace
}  // namespace lns
