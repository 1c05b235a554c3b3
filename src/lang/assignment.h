// The plain assignment, the arithmetic statement and the value arithmetic
// they share with the random-number statement.
#pragma once

#include "lang/machine.h"

namespace lns {

/// Combines two values by "+", "-", "*" or "/": a text operand must be a
/// number as a whole (StrictNumberOf), the operation is made on doubles.
/// Division by zero fails (overflow for 0 / 0); a result out of range is overflow.
double ValueArithmetic(char32_t op, const Value& first, const Value& second);

/// "B = A + C" (variable form) or "B = A + 10" (literal form, chosen when the
/// line ends in a digit); stores the result through its text form.
void ExecuteArithmetic(Machine& m);

/// "A = Hello": stores the text after the first four characters, or the text
/// form of the variable it names.
void ExecutePlainAssignment(Machine& m);

}  // namespace lns
