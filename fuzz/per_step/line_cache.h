// What the run needs to know of a line that depends on its text alone, worked
// out once when the line enters the program list: its kinds, and the operand
// cuts of its arithmetic or If statement. Nothing writes it after loading, so
// every later run of the line finds the answers that working them out anew
// would give; whatever can fail is left to run time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "fuzz/per_step/line_kinds.h"
#include "fuzz/per_step/statements.h"

namespace lns::per_step {

/// The kinds of one line: 8 bytes, so a full program list keeps them compactly.
struct LineKinds {
  Statement statement = Statement::kEmpty;  // as Recognize gives it
  BlockLine block = BlockLine::kOther;      // as BlockLineOf gives it
  LoopLine loop = LoopLine::kOther;         // as LoopLineOf gives it
  /// Index of the line's ArithmeticCuts or IfCuts; kNoCuts for none.
  uint32_t cuts = kNoCuts;

  static constexpr uint32_t kNoCuts = UINT32_MAX;
};

/// An operand of an arithmetic line: a variable, or the character at the
/// operand's position, whose number is read when the line runs.
struct ArithmeticOperand {
  int8_t variable = -1;  // index (A = 0); -1 when the character names none
  char32_t character = 0;
};

/// The cuts of an arithmetic line, made as the statement makes them.
struct ArithmeticCuts {
  ArithmeticOperand first;     // character 5
  bool literal_form = false;   // the line ends in a digit: the second operand is a literal
  bool literal_reads = false;  // literal form: its lenient reading does not fail
  double literal = 0;          // literal form: what it reads as
  ArithmeticOperand second;    // variable form: character 9
  char32_t op = 0;             // character 7 when it is one of + - * /, else 0
  int8_t target = -1;          // variable index of the line's first character; -1 for none
};

/// The cuts of an If line whose operand cut succeeds.
struct IfCuts {
  char32_t letter = 0;  // the tested variable: the tag puts a letter at character 4
  Text operand;         // what the head and tail cuts leave
  /// Whether the operand is the text form of a whole number below 10^15
  /// (`whole`); a whole number of that range then has that text form exactly
  /// when it equals `whole`.
  bool is_whole = false;
  double whole = 0;
};

/// What the run knows of every line of a program list, by line index.
class LineCache {
 public:
  /// Makes room for n lines.
  void Reserve(size_t n) { kinds_.reserve(n); }

  /// Works out what is known of a line that is added at `index`.
  void Insert(size_t index, TextView line);

  const LineKinds& At(size_t index) const { return kinds_[index]; }

  /// The line's arithmetic cuts, or nullptr when it runs as no arithmetic.
  const ArithmeticCuts* ArithmeticAt(size_t index) const {
    const LineKinds& k = kinds_[index];
    return k.statement == Statement::kArithmetic ? &arithmetic_[k.cuts] : nullptr;
  }

  /// The line's If cuts, or nullptr when it runs as no If or its operand cut fails.
  const IfCuts* IfAt(size_t index) const {
    const LineKinds& k = kinds_[index];
    return k.statement == Statement::kIf && k.cuts != LineKinds::kNoCuts ? &ifs_[k.cuts] : nullptr;
  }

 private:
  std::vector<LineKinds> kinds_;
  std::vector<ArithmeticCuts> arithmetic_;
  std::vector<IfCuts> ifs_;
};

}  // namespace lns::per_step
