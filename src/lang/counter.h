// The program counter and every value the run copies from it: the pending
// jump's two lines, IfLine, the index of a scan.
#pragma once

#include <cstdint>

#include "lang/value.h"

namespace lns {

/// A counter: a line position while it holds a whole number of the 16-bit
/// range (what start-up gives it, and every Go to to a whole line number),
/// otherwise the number itself, held as the double or the single it was made
/// as. A whole number of that range behaves the same whatever kind holds it:
/// adding 1 to it, comparing it with another and converting it to a line
/// index give the same results and the same failures for the 16-bit integer,
/// the double and the single, so its kind is not kept and is never visible
/// to a script.
class Counter {
 public:
  /// The line position 0: what an empty value counts as.
  constexpr Counter() = default;

  /// The line position `index` (from -32768 to 32767).
  static constexpr Counter Line(int index) {
    Counter c;
    c.line_ = index;
    return c;
  }

  /// The counter that holds `value`, of any numeric kind (empty counts as 0).
  static Counter Of(const Value& value);

  /// The double `number` (as Go to makes it), a line position when whole.
  static Counter Number(double number);

  /// Whether it holds a line position; otherwise a number with a fraction
  /// or outside the 16-bit range.
  bool IsLine() const { return form_ == Form::kLine; }

  /// The line position, for IsLine().
  int line() const { return line_; }

  /// The number held, of any form.
  double number() const { return IsLine() ? double(line_) : number_; }

  /// Whether it is held as a single (a number with a fraction made as one).
  bool IsSingle() const { return form_ == Form::kSingle; }

  /// The line index conversion: the nearest whole number, halves to even;
  /// outside the 16-bit range is overflow.
  int Index() const {
    if (IsLine()) [[likely]]
      return line_;
    return IndexOfNumber(number_);
  }

  /// Adds a whole number as the counter's own kind adds it: a line position
  /// stays in the 16-bit range (overflow past it), a double or a single adds
  /// in its own precision.
  void Add(int delta) {
    if (IsLine()) [[likely]] {
      const int sum = line_ + delta;
      if (sum < INT16_MIN || sum > INT16_MAX) [[unlikely]]
        Overflow();
      line_ = sum;
      return;
    }
    number_ = AddedToNumber(number_, IsSingle(), delta);
  }

  /// Adds 1 to a line position whose next line is an index of a list of
  /// `count` lines (at most kMaxLines), which neither overflows nor leaves
  /// the list, and says whether it did; any other counter is left as it is.
  bool AddOneInside(int count) {
    if (IsLine() && unsigned(line_ + 1) < unsigned(count)) [[likely]] {
      ++line_;
      return true;
    }
    return false;
  }

  /// Compared as numbers.
  bool operator==(const Counter& other) const {
    if (IsLine() && other.IsLine()) return line_ == other.line_;
    return number() == other.number();
  }
  bool operator==(int line) const {
    if (IsLine()) [[likely]]
      return line_ == line;
    return number_ == double(line);
  }

  /// The counter moved by `delta` lines in the same kind: what a scan that
  /// steps one line at a time from it reaches after `delta` steps, for a
  /// counter whose steps are exact (Exact()).
  Counter Moved(int delta) const {
    if (IsLine()) [[likely]]
      return Line(line_ + delta);
    Counter c = *this;
    c.number_ = AddedToNumber(number_, IsSingle(), delta);
    return c;
  }

  /// Whether every step of a scan from it adds exactly: a line position, or
  /// a number whose fraction has so few binary digits that adding or taking
  /// away whole numbers within the 16-bit range never rounds.
  bool Exact() const { return IsLine() || ExactNumber(number_, IsSingle()); }

  /// Whether it holds a number halfway between two whole numbers, whose line
  /// index rounds to the even one.
  bool Half() const { return !IsLine() && HalfNumber(number_); }

  /// The value it holds, as the kind it would have had: a 16-bit integer for
  /// a line position.
  Value AsValue() const;

 private:
  // Of a type that a store of the line position cannot alias (a char or an
  // int might be taken for one).
  enum class Form : int16_t { kLine, kDouble, kSingle };
  // The same for a number held as a double or a single.
  static int IndexOfNumber(double number);
  static double AddedToNumber(double number, bool single, int delta);
  static bool ExactNumber(double number, bool single);
  static bool HalfNumber(double number);
  [[noreturn]] static void Overflow();

  union {
    int32_t line_ = 0;  // for kLine
    double number_;     // for kDouble and kSingle
  };
  Form form_ = Form::kLine;
};

}  // namespace lns
