// The statements that compute a value and store it by the target letter: the
// plain assignment, the arithmetic statement and the random-number statement.
#pragma once

#include "lang/machine.h"

namespace lns {

/// Whether a character is one of the four operators + - * /.
constexpr bool IsArithmeticOperator(char32_t c) {
  return c == U'+' || c == U'-' || c == U'*' || c == U'/';
}

/// "B = A + C" (variable form: characters 5, 7 and 9) or "B = A + 10"
/// (literal form, chosen when the line ends in a digit: the number after
/// character 8, read leniently).
void DecodeArithmetic(TextView line, LineCut& cut, Operation& op);

/// "A = Hello": the value is what the operand cell keeps of the line after
/// its tail cut of 4; a value that is one variable letter copies the variable.
void DecodePlainAssignment(TextView line, LineCut& cut, Operation& op);

/// "A = Int((6 * Rnd) + 1)": the bound is character 10, which must be a digit.
void DecodeRandomNumber(TextView line, LineCut& cut, Operation& op);

/// Stores the result through its text form.
void ExecuteArithmetic(Machine& m, const Operation& op);

/// Stores the value as text, or the text form of the variable it names.
void ExecutePlainAssignment(Machine& m, const Operation& op);

/// Stores a whole number from 1 to the bound.
void ExecuteRandomNumber(Machine& m, const Operation& op);

}  // namespace lns
