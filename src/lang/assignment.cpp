// Assignment and arithmetic statements.
#include "lang/assignment.h"

#include <cmath>

#include "base/failure.h"
#include "lang/variables.h"

namespace lns {

namespace {

bool IsOperator(TextView op) {
  return op.size() == 1 && (op[0] == U'+' || op[0] == U'-' || op[0] == U'*' || op[0] == U'/');
}

// An operand character: a variable letter gives the number of the variable's
// text form; anything else stays a one-character text.
Value Operand(const RunState& state, TextView character) {
  if (character.size() == 1 && character[0] >= U'A' && character[0] <= U'D') {
    return Value::Number(NumberOf(TextOf(state.vars[size_t(character[0] - U'A')])));
  }
  return Value::OfText(Text(character));
}

double NumberOfOperand(const Value& operand) {
  return operand.IsText() ? StrictNumberOf(operand.AsText()) : operand.Numeric();
}

// What Operand gives for a variable: the number of its text form.
double NumberOfVariable(const Value& variable) {
  if (variable.kind() == Kind::kNumber) return NumberOfTextForm(variable.AsNumber());
  TextFormScratch scratch;
  return NumberOf(TextFormView(variable, scratch));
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

// The arithmetic statement on a line whose cuts were made at load: the same
// steps on numbers, without the operand texts.
void RunArithmeticShape(Machine& m, const ArithmeticShape& shape) {
  auto& vars = m.state.vars;
  const double x = NumberOfVariable(vars[size_t(shape.first)]);
  const double y = shape.second < 0 ? shape.literal : NumberOfVariable(vars[size_t(shape.second)]);
  const double result = Arithmetic(shape.op, x, y);
  if (shape.target >= 0) vars[size_t(shape.target)].SetNumber(NumberOfTextForm(result));
}

}  // namespace

double ValueArithmetic(char32_t op, const Value& first, const Value& second) {
  const double x = NumberOfOperand(first);
  const double y = NumberOfOperand(second);
  return Arithmetic(op, x, y);
}

void ExecuteArithmetic(Machine& m) {
  const ProgramList& list = m.form.List1;
  if (const LineFacts* facts = list.SelectedFacts()) {
    if (const ArithmeticShape* shape = list.table().ArithmeticOf(*facts)) {
      return RunArithmeticShape(m, *shape);
    }
  }
  const Text& line = m.form.List1.SelectedText();
  const bool literal = !line.empty() && line.back() >= U'0' && line.back() <= U'9';
  const TextView op = CharacterAt(line, 7);
  const Value first = Operand(m.state, CharacterAt(line, 5));
  Value second;
  if (literal) {
    m.form.Text7.SetText(line);
    m.form.Text7.CutHead(8);
    second = Value::Number(NumberOf(m.form.Text7.text()));
  } else {
    second = Operand(m.state, CharacterAt(line, 9));
  }
  if (!IsOperator(op)) return;
  const double result = ValueArithmetic(op[0], first, second);
  const TextView target = Left(line, 1);
  if (!target.empty() && VariableOf(m.state, target[0])) {
    StoreByTargetLetter(m, Value::Number(NumberOfTextForm(result)));
  }
}

void ExecutePlainAssignment(Machine& m) {
  OperandCell& cell = m.form.Label10;
  cell.SetText(m.form.List1.SelectedText());
  cell.TrimmedTail(4);
  SubstituteVariable(m.state, cell.mutable_text());
  StoreByTargetLetter(m, Value::OfText(cell.text()));
}

}  // namespace lns
