// What the run needs to know of a line that depends on its text alone, worked
// out once when the line enters the program list. The list never changes after
// loading, so every later run of the line finds the same answers that working
// them out anew would give; whatever can fail is left to run time.
#pragma once

#include <cstdint>
#include <vector>

#include "host/text.h"
#include "interp/line_kinds.h"

namespace lns {

/// The facts of one line: 8 bytes, so a full program list keeps them compactly.
struct LineFacts {
  Statement statement = Statement::kEmpty;  // as Recognize gives it
  BlockLine block = BlockLine::kOther;      // as BlockLineOf gives it
  bool loop_head = false;                   // exactly "Do"
  bool loop_end = false;                    // exactly "Loop"
  /// Index of the line's arithmetic or If shape; kNoShape for none.
  uint32_t shape = kNoShape;

  static constexpr uint32_t kNoShape = UINT32_MAX;
};

/// An arithmetic line whose operands are variables or a literal that reads
/// without failing, and whose operator is one of the four.
struct ArithmeticShape {
  double literal = 0;  // the second operand, in the literal form
  int8_t first = 0;    // variable index (A = 0) of the first operand
  int8_t second = -1;  // variable index of the second operand; -1 for the literal form
  int8_t target = -1;  // variable index of the line's first character; -1 for none
  char32_t op = U'+';
};

/// An If line whose operand cut succeeds: the tested character and the operand.
struct IfShape {
  char32_t letter = 0;
  Text operand;
  /// Whether the operand is the text form of a whole number below 10^15
  /// (`whole`); a whole number of that range then has that text form exactly
  /// when it equals `whole`.
  bool is_whole = false;
  double whole = 0;
};

/// The facts of all lines of a program list, by line index.
class LineTable {
 public:
  /// Makes room for the facts of n lines.
  void Reserve(size_t n) { facts_.reserve(n); }

  /// Works out the facts of a line that is inserted at `index`.
  void Insert(size_t index, TextView line);

  const LineFacts& At(size_t index) const { return facts_[index]; }

  /// The line's arithmetic shape, or nullptr when it has none.
  const ArithmeticShape* ArithmeticOf(const LineFacts& facts) const {
    return facts.statement == Statement::kArithmetic && facts.shape != LineFacts::kNoShape
               ? &arithmetic_[facts.shape]
               : nullptr;
  }

  /// The line's If shape, or nullptr when it has none.
  const IfShape* IfOf(const LineFacts& facts) const {
    return facts.statement == Statement::kIf && facts.shape != LineFacts::kNoShape
               ? &ifs_[facts.shape]
               : nullptr;
  }

 private:
  std::vector<LineFacts> facts_;
  std::vector<ArithmeticShape> arithmetic_;
  std::vector<IfShape> ifs_;
};

}  // namespace lns
