// Assignment, arithmetic and random-number statements.
#include "fuzz/per_step/assignment.h"

#include <cmath>

#include "base/failure.h"
#include "base/hot_path.h"
#include "fuzz/per_step/statements.h"
#include "fuzz/per_step/variables.h"

namespace lns::per_step {

namespace {

// What a variable gives as an operand: the number of its text form.
LNS_HOT_INLINE double NumberOfVariable(const Value& variable) {
  if (variable.kind() == Kind::kNumber) return NumberOfTextForm(variable.AsNumber());
  TextFormScratch scratch;
  return NumberOf(TextFormView(variable, scratch));
}

// A cut operand's number: a variable's now; 0 for a character, which is read
// (NumberOfCharacter) only once the operator is known.
double NumberOfOperand(const RunState& s, const ArithmeticOperand& operand) {
  return operand.variable >= 0 ? NumberOfVariable(s.vars[size_t(operand.variable)]) : 0;
}

double NumberOfCharacter(const ArithmeticOperand& operand) {
  return StrictNumberOf(TextView(&operand.character, 1));
}

ArithmeticOperand CutOperand(TextView line, size_t position) {
  const TextView character = CharacterAt(line, position);
  return {int8_t(VariableIndexOf(character)), character[0]};
}

double NumberOfValue(const Value& operand) {
  return operand.IsText() ? StrictNumberOf(operand.AsText()) : operand.Numeric();
}

double Arithmetic(char32_t op, double x, double y) {
  double result = 0;
  switch (op) {
    case U'+':
      result = x + y;
      break;
    case U'-':
      result = x - y;
      break;
    case U'*':
      result = x * y;
      break;
    case U'/':
      if (y == 0) Fail(x == 0 ? Failure::kOverflow : Failure::kDivisionByZero);
      result = x / y;
      break;
  }
  if (!std::isfinite(result)) Fail(Failure::kOverflow);
  return result;
}

bool EndsInDigit(TextView line) {
  return !line.empty() && line.back() >= U'0' && line.back() <= U'9';
}

// The literal form's second operand: the line less its first 8 characters,
// read leniently (which fails only with overflow).
double ReadLiteral(EditBuffer& buffer, TextView line) {
  buffer.SetText(line);
  buffer.CutHead(cut::kLiteralHead);
  return NumberOf(buffer.text());
}

}  // namespace

double ValueArithmetic(char32_t op, const Value& first, const Value& second) {
  const double x = NumberOfValue(first);
  const double y = NumberOfValue(second);
  return Arithmetic(op, x, y);
}

ArithmeticCuts CutArithmetic(TextView line) {
  ArithmeticCuts cuts;
  cuts.first = CutOperand(line, cut::kFirstOperand);
  cuts.literal_form = EndsInDigit(line);
  if (cuts.literal_form) {
    EditBuffer buffer;
    try {
      cuts.literal = ReadLiteral(buffer, line);
      cuts.literal_reads = true;
    } catch (const RunError&) {
      // Fails again when the line runs, after its first operand.
    }
  } else {
    cuts.second = CutOperand(line, cut::kSecondOperand);
  }
  const TextView op = CharacterAt(line, cut::kOperator);
  if (IsArithmeticOperator(op[0])) cuts.op = op[0];
  cuts.target = int8_t(VariableIndexOf(Left(line, cut::kTargetLetter)));
  return cuts;
}

void ExecuteArithmetic(Machine& m) {
  const ProgramList& list = m.form.List1;
  const ArithmeticCuts& cuts = *list.ArithmeticAt(list.selection());
  // The operands in the statement's order: the variables' numbers and the
  // literal first; only then the operator, and then an operand that is a
  // character of its own must be a number as a whole.
  double x = NumberOfOperand(m.state, cuts.first);
  double y = 0;
  if (cuts.literal_form) {
    y = cuts.literal_reads ? cuts.literal : ReadLiteral(m.form.Text7, list.SelectedText());
  } else {
    y = NumberOfOperand(m.state, cuts.second);
  }
  if (!cuts.op) return;
  if (cuts.first.variable < 0) x = NumberOfCharacter(cuts.first);
  if (!cuts.literal_form && cuts.second.variable < 0) y = NumberOfCharacter(cuts.second);
  const double result = Arithmetic(cuts.op, x, y);
  if (cuts.target >= 0) m.state.vars[size_t(cuts.target)].SetNumber(NumberOfTextForm(result));
}

void ExecutePlainAssignment(Machine& m) {
  OperandCell& cell = m.form.Label10;
  cell.SetText(m.form.List1.SelectedText());
  cell.TrimmedTail(cut::kAssignmentTail);
  SubstituteVariable(m.state, cell.mutable_text());
  StoreByTargetLetter(m, Value::OfText(cell.text()));
}

void ExecuteRandomNumber(Machine& m) {
  const Text& line = m.form.List1.SelectedText();
  const Value bound = Value::OfText(Text(CharacterAt(line, cut::kRandomBound)));
  const Value r = Value::Single(m.generator.Next());
  const double product = ValueArithmetic(U'*', r, bound);
  const double value = std::floor(ValueArithmetic(U'+', Value::Number(product), Value::Number(1)));
  StoreByTargetLetter(m, Value::Number(value));
}

}  // namespace lns::per_step
