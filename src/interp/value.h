// Values of variables and run-state variables, and the conversions and equality
// tests that every statement shares.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "host/text.h"

namespace lns {

/// The kinds a value can have, in the order of the variant below.
enum class Kind { kEmpty, kInteger16, kInteger32, kSingle, kNumber, kText };

/// One value of one kind; copied whole on assignment.
class Value {
 public:
  Value() = default;
  static Value Integer16(int16_t v) { return Value(Storage(std::in_place_index<1>, v)); }
  static Value Integer32(int32_t v) { return Value(Storage(std::in_place_index<2>, v)); }
  static Value Single(float v) { return Value(Storage(std::in_place_index<3>, v)); }
  static Value Number(double v) { return Value(Storage(std::in_place_index<4>, v)); }
  static Value OfText(Text v) { return Value(Storage(std::in_place_index<5>, std::move(v))); }

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool IsEmpty() const { return kind() == Kind::kEmpty; }
  bool IsText() const { return kind() == Kind::kText; }

  int16_t AsInteger16() const { return std::get<1>(storage_); }
  int32_t AsInteger32() const { return std::get<2>(storage_); }
  float AsSingle() const { return std::get<3>(storage_); }
  double AsNumber() const { return std::get<4>(storage_); }
  const Text& AsText() const { return std::get<5>(storage_); }

  /// The numeric value of a value of a numeric kind; empty counts as 0.
  /// Must not be called on a text.
  double Numeric() const;

 private:
  using Storage = std::variant<std::monostate, int16_t, int32_t, float, double, Text>;
  explicit Value(Storage s) : storage_(std::move(s)) {}
  Storage storage_;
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
double NumberOfTextForm(double value);

/// The lenient conversion: reads the number at the start of the text, blanks,
/// tabs and line feeds passed over; 0 when there is none. Fails only with overflow.
double NumberOf(TextView text);

/// The strict conversion: the whole text, spaces at the ends aside, must be one
/// number in plain decimal notation; otherwise type mismatch.
double StrictNumberOf(TextView text);

/// A value against a text constant: the value's text form equals it exactly.
bool EqualsText(const Value& value, TextView constant);

/// A value against a whole-number constant, compared as numbers (empty is 0).
bool EqualsNumber(const Value& value, double constant);

/// Two values compared as numbers (empty is 0).
bool EqualsValue(const Value& a, const Value& b);

/// Adds a whole number to a numeric value and keeps its kind, as the counters
/// and scan indexes need: a 16-bit integer stays one (overflow past its range),
/// a double stays a double. Empty counts as a 16-bit 0.
Value AddKeepingKind(const Value& value, int delta);

/// The line index conversion: nearest whole number, halves to even, empty is 0;
/// outside the 16-bit range is overflow.
int LineIndexOf(const Value& value);

}  // namespace lns
