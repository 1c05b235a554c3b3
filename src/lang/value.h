// Values of variables and run-state variables, and the conversions and equality
// tests that every statement shares.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/text.h"

namespace lns {

/// The kinds a value can have.
enum class Kind : uint8_t { kEmpty, kInteger16, kInteger32, kSingle, kNumber, kText };

/// One value of one kind; copied whole on assignment. A number is held
/// beside the text rather than in a variant with it, so that assigning one
/// number over another (the counters, every arithmetic result) is a copy of a
/// few bytes.
class Value {
 public:
  Value() = default;
  static Value Integer16(int16_t v) { return Value(Kind::kInteger16, Bits{.i16 = v}); }
  static Value Integer32(int32_t v) { return Value(Kind::kInteger32, Bits{.i32 = v}); }
  static Value Single(float v) { return Value(Kind::kSingle, Bits{.f = v}); }
  static Value Number(double v) { return Value(Kind::kNumber, Bits{.d = v}); }
  static Value OfText(Text v) {
    Value value(Kind::kText, Bits{});
    value.text_ = std::move(v);
    return value;
  }

  Value(const Value& other) : kind_(other.kind_), digits_(other.digits_), bits_(other.bits_) {
    if (other.IsText()) text_ = other.text_;
  }
  Value(Value&& other) noexcept : kind_(other.kind_), digits_(other.digits_), bits_(other.bits_) {
    if (other.IsText()) text_ = std::move(other.text_);
  }
  Value& operator=(const Value& other) {
    if (other.IsText()) {
      text_ = other.text_;
    } else if (IsText()) {
      text_.clear();
    }
    kind_ = other.kind_;
    digits_ = other.digits_;
    bits_ = other.bits_;
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (other.IsText()) {
      text_ = std::move(other.text_);
    } else if (IsText()) {
      text_.clear();
    }
    kind_ = other.kind_;
    digits_ = other.digits_;
    bits_ = other.bits_;
    return *this;
  }

  /// The same as assigning Integer16(v) or Number(v), made in place for the
  /// counters that the run loop sets on every line.
  void SetInteger16(int16_t v) { SetBits(Kind::kInteger16, Bits{.i16 = v}); }
  void SetNumber(double v) { SetBits(Kind::kNumber, Bits{.d = v}); }
  /// The same as SetNumber(NumberOfTextForm(v)), for an arithmetic result;
  /// it also remembers whether the number is written as its digits.
  inline void SetNumberOfTextForm(double v);

  /// Whether it is a number known to be whole and below 10^15 in magnitude
  /// (not negative zero), whose text form is its digits: what the number's
  /// reading back already found when it was stored. False says nothing.
  bool IsDigitsNumber() const { return digits_; }

  Kind kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == Kind::kEmpty; }
  bool IsText() const { return kind_ == Kind::kText; }

  int16_t AsInteger16() const { return bits_.i16; }
  int32_t AsInteger32() const { return bits_.i32; }
  float AsSingle() const { return bits_.f; }
  double AsNumber() const { return bits_.d; }
  const Text& AsText() const { return text_; }

  /// The numeric value of a value of a numeric kind; empty counts as 0.
  /// A text is type mismatch.
  double Numeric() const {
    switch (kind_) {
      case Kind::kEmpty:
        return 0;
      case Kind::kInteger16:
        return bits_.i16;
      case Kind::kInteger32:
        return bits_.i32;
      case Kind::kSingle:
        return bits_.f;
      case Kind::kNumber:
        return bits_.d;
      case Kind::kText:
        break;
    }
    NotNumeric();
  }

 private:
  union Bits {
    int16_t i16;
    int32_t i32;
    float f;
    double d = 0;
  };
  Value(Kind kind, Bits bits) : kind_(kind), bits_(bits) {}
  void SetBits(Kind kind, Bits bits, bool digits = false) {
    if (IsText()) text_.clear();
    kind_ = kind;
    digits_ = digits;
    bits_ = bits;
  }
  [[noreturn]] static void NotNumeric();

  Kind kind_ = Kind::kEmpty;
  bool digits_ = false;  // IsDigitsNumber(); only ever set with kNumber
  Bits bits_;
  Text text_;  // the text of a text value; empty otherwise
};

/// The name of a kind as the transcript writes it ("integer16").
std::string_view KindName(Kind kind);

/// The text form of a value.
Text TextOf(const Value& value);

/// The text form of a double-precision number: at most 15 significant digits,
/// exponent form below 1E-04 and from 1E+15 on.
Text TextOfNumber(double value);

/// The text form of a single-precision number: at most 7 significant digits.
Text TextOfSingle(float value);

/// Room for the text form of any number, for TextFormView.
struct TextFormScratch {
  char32_t chars[32];
};

/// The text form of a value without building a Text: a view of the value's
/// own text, or of its number's digits written into `scratch`.
TextView TextFormView(const Value& value, TextFormScratch& scratch);

/// What the text form of a double reads back as: NumberOf(TextOfNumber(value)),
/// with the shortcut that a whole number below 10^15 reads back as itself.
inline double NumberOfTextForm(double value);

/// The lenient conversion: reads the number at the start of the text, blanks,
/// tabs and line feeds passed over; 0 when there is none. Fails only with overflow.
double NumberOf(TextView text);

/// The strict conversion: the whole text, spaces at the ends aside, must be one
/// number in plain decimal notation; otherwise type mismatch.
double StrictNumberOf(TextView text);

/// A text that text forms are compared with: the text, and the whole number
/// below 10^15 whose text form it is (its digits, after a minus sign for a
/// negative number), when it is one.
struct ComparedText {
  ComparedText(TextView text);
  Text text;
  bool whole = false;
  double number = 0;
};

/// A value against a text: the value's text form equals it exactly. A whole
/// number below 10^15, of any kind but the single, is written as its digits,
/// so its text form is a whole number's exactly when that number is the
/// value; any other value's text form is written out and compared.
inline bool EqualsText(const Value& value, const ComparedText& text);

/// The same, the text form written out: for values of any other shape.
bool EqualsWrittenText(const Value& value, const ComparedText& text);

/// Whether a double is whole and below 10^15 in magnitude: written as its digits.
inline bool WrittenAsDigits(double x) {
  return std::fabs(x) < 1e15 && x == double(int64_t(x));
}

bool EqualsText(const Value& value, const ComparedText& text) {
  if (value.IsDigitsNumber()) [[likely]]
    return text.whole && value.AsNumber() == text.number;
  if (value.kind() == Kind::kNumber) {
    const double x = value.AsNumber();
    if (WrittenAsDigits(x)) return text.whole && x == text.number;
  }
  return EqualsWrittenText(value, text);
}

/// NumberOfTextForm for any number: the text form written out and read back.
double NumberOfWrittenTextForm(double value);

double NumberOfTextForm(double value) {
  // A whole number below 10^15 is written with all its digits and reads back
  // as itself; zero (also negative zero, which adding 0 makes positive) is
  // written "0".
  if (WrittenAsDigits(value)) return value + 0.0;
  return NumberOfWrittenTextForm(value);
}

void Value::SetNumberOfTextForm(double v) {
  if (WrittenAsDigits(v)) [[likely]]
    return SetBits(Kind::kNumber, Bits{.d = v + 0.0}, true);
  SetNumber(NumberOfWrittenTextForm(v));
}

}  // namespace lns
