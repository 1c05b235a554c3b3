// The statements that compute a value and store it by the target letter: the
// plain assignment, the arithmetic statement and the random-number statement,
// with the value arithmetic they share.
#pragma once

#include "fuzz/per_step/line_cache.h"
#include "fuzz/per_step/machine.h"

namespace lns::per_step {

/// Whether a character is one of the four operators + - * /.
constexpr bool IsArithmeticOperator(char32_t c) {
  return c == U'+' || c == U'-' || c == U'*' || c == U'/';
}

/// Combines two values by "+", "-", "*" or "/": a text operand must be a
/// number as a whole (StrictNumberOf), the operation is made on doubles.
/// Division by zero fails (overflow for 0 / 0); a result out of range is overflow.
double ValueArithmetic(char32_t op, const Value& first, const Value& second);

/// The operand cuts of an arithmetic line, made once when it is loaded.
ArithmeticCuts CutArithmetic(TextView line);

/// "B = A + C" (variable form) or "B = A + 10" (literal form, chosen when the
/// line ends in a digit); stores the result through its text form.
void ExecuteArithmetic(Machine& m);

/// "A = Hello": stores the text after the first four characters, or the text
/// form of the variable it names.
void ExecutePlainAssignment(Machine& m);

/// "A = Int(Rnd * 6) + 1": a whole number from 1 to the digit at character 10.
void ExecuteRandomNumber(Machine& m);

}  // namespace lns::per_step
