// Assignment, arithmetic and random-number statements.
#include "lang/assignment.h"

#include <cmath>
#include <utility>

#include "base/failure.h"
#include "base/hot_path.h"
#include "lang/decoding.h"
#include "lang/statements.h"

namespace lns {

namespace {

// The number of a variable's text form, for a variable of any kind.
[[gnu::noinline]] double NumberOfWrittenVariable(const Value& variable) {
  TextFormScratch scratch;
  return NumberOf(TextFormView(variable, scratch));
}

// What a variable gives as an operand: the number of its text form.
LNS_HOT_INLINE double NumberOfVariable(const Value& variable) {
  if (variable.IsDigitsNumber()) [[likely]]
    return variable.AsNumber();
  if (variable.kind() == Kind::kNumber) return NumberOfTextForm(variable.AsNumber());
  return NumberOfWrittenVariable(variable);
}

// Combines two numbers by "+", "-", "*" or "/", as doubles. Division by zero
// fails (overflow for 0 / 0); a result out of range is left to the caller.
LNS_HOT_INLINE double Combined(char32_t op, double x, double y) {
  switch (op) {
    case U'+':
      return x + y;
    case U'-':
      return x - y;
    case U'*':
      return x * y;
    case U'/':
      if (y == 0) Fail(x == 0 ? Failure::kOverflow : Failure::kDivisionByZero);
      return x / y;
  }
  return 0;
}

// Combined, a result out of range being overflow.
double Arithmetic(char32_t op, double x, double y) {
  const double result = Combined(op, x, y);
  if (!std::isfinite(result)) Fail(Failure::kOverflow);
  return result;
}

bool EndsInDigit(TextView line) {
  return !line.empty() && line.back() >= U'0' && line.back() <= U'9';
}

// An operand that is one character: a variable, or a character that must be
// a number as a whole (a digit) once the operator is known.
void AddCharacterOperand(LineCut& cut, OperandRole role, TextView line, size_t k, int8_t& variable,
                         double& number, bool& fails) {
  const size_t at = IndexOfCharacterAt(line, k);
  const TextView character = line.substr(at, 1);
  variable = int8_t(VariableIndexOf(character));
  Operand& o =
      AddCharacter(cut, role, variable >= 0 ? ReadAs::kVariable : ReadAs::kNumber, line, k);
  if (variable >= 0) return;
  try {
    number = StrictNumberOf(character);
    o.reads = true;
    o.number = number;
  } catch (const RunError&) {
    fails = true;  // type mismatch, when the line runs with an operator
  }
}

// The arithmetic statement, its operator `kOperator` as the line was
// decoded with it, or 0 to read it from the operation.
template <char32_t kOperator>
void RunArithmetic(Machine& m, const Operation& op) {
  RunState& s = m.state;
  // The operands in the statement's order: the variables' numbers and the
  // literal first; only then the operator, and then an operand that is a
  // character of its own must be a number as a whole.
  const double x =
      op.variable >= 0 ? NumberOfVariable(s.vars[size_t(op.variable)]) : op.first_number;
  const double y = op.literal_form  ? op.number
                   : op.second >= 0 ? NumberOfVariable(s.vars[size_t(op.second)])
                                    : op.second_number;
  const char32_t oper = kOperator ? kOperator : op.op;
  if (!oper) return;
  if (op.character_fails) [[unlikely]]
    Fail(Failure::kTypeMismatch);
  // A result written as its digits is finite: only another is looked at
  // for overflow.
  const double result = Combined(oper, x, y);
  if (!WrittenAsDigits(result) && !std::isfinite(result)) [[unlikely]]
    Fail(Failure::kOverflow);
  if (op.target >= 0) s.vars[size_t(op.target)].SetNumberOfTextForm(result);
}

}  // namespace

void DecodeArithmetic(TextView line, LineCut& cut, Operation& op) {
  AddTargetLetter(cut, line);
  AddCharacterOperand(cut, OperandRole::kFirstOperand, line, cut::kFirstOperand, op.variable,
                      op.first_number, op.character_fails);
  const size_t at = IndexOfCharacterAt(line, cut::kOperator);
  if (at < line.size() && IsArithmeticOperator(line[at])) op.op = line[at];
  // The routine made for its operator, which it need not look up.
  static constexpr std::pair<char32_t, Routine> kByOperator[] = {{U'+', RunArithmetic<U'+'>},
                                                                 {U'-', RunArithmetic<U'-'>},
                                                                 {U'*', RunArithmetic<U'*'>},
                                                                 {U'/', RunArithmetic<U'/'>}};
  for (const auto& [oper, routine] : kByOperator) {
    if (op.op == oper) op.routine = routine;
  }
  AddCharacter(cut, OperandRole::kOperator, op.op ? ReadAs::kOperator : ReadAs::kNothing, line,
               cut::kOperator);
  op.literal_form = EndsInDigit(line);
  if (!op.literal_form) {
    AddCharacterOperand(cut, OperandRole::kSecondOperand, line, cut::kSecondOperand, op.second,
                        op.second_number, op.character_fails);
    return;
  }
  // The literal is read leniently, which fails only with overflow: after the
  // first operand's number, which fails with nothing else.
  TextSpan literal = WholeLine(line);
  CutHead(literal, cut::kLiteralHead);
  AddSpan(cut, OperandRole::kLiteral, ReadAs::kNumber, literal);
  ReadNumber(line, cut, op, NumberOf);
}

void DecodePlainAssignment(TextView line, LineCut& cut, Operation& op) {
  AddTargetLetter(cut, line);
  TextSpan value;
  if (!TrimmedTail(value, line, cut::kAssignmentTail)) {
    return CutFails(cut, op, OperandRole::kAssignedValue, line.size(), Failure::kInvalidArgument);
  }
  op.variable = int8_t(VariableIndexOf(line.substr(value.from)));
  AddSpan(cut, OperandRole::kAssignedValue, op.variable >= 0 ? ReadAs::kVariable : ReadAs::kText,
          value);
  op.text = value;
}

void DecodeRandomNumber(TextView line, LineCut& cut, Operation& op) {
  AddTargetLetter(cut, line);
  AddCharacter(cut, OperandRole::kBound, ReadAs::kNumber, line, cut::kRandomBound);
  // It is not substituted: a letter there stays a letter, and is no number.
  ReadNumber(line, cut, op, StrictNumberOf);
}

void ExecuteArithmetic(Machine& m, const Operation& op) {
  RunArithmetic<0>(m, op);
}

void ExecutePlainAssignment(Machine& m, const Operation& op) {
  Text value = op.variable >= 0 ? TextOf(*SubstitutedFrom(m.state, op.variable))
                                : m.form.List1.TextIn(m.running_line - 1, op.text);
  StoreByTargetLetter(m.state, op.target, Value::OfText(std::move(value)));
}

void ExecuteRandomNumber(Machine& m, const Operation& op) {
  // The draw as a single, times the bound and plus 1 as doubles, made whole,
  // right after the reseed of this line (lang/run_loop.cpp).
  m.generator.Reseed(m.lines_run);
  const double r = m.generator.Next();
  const double value = std::floor(Arithmetic(U'+', Arithmetic(U'*', r, op.number), 1));
  StoreByTargetLetter(m.state, op.target, Value::Number(value));
}

}  // namespace lns
