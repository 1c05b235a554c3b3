// Question, message, input and random-number statements.
#include "lang/dialog_statements.h"

#include <cmath>

#include "lang/assignment.h"
#include "lang/variables.h"

namespace lns {

void ExecuteQuestion(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  buffer.SetText(m.form.List1.SelectedText());
  buffer.CutHead(11);
  buffer.CutTailMark(4);
  const int answer = m.dialogs.ShowMessageBox(buffer.text(), kButtonsYesNo, m.state.AppTitle);
  StoreByTargetLetter(m, Value::Integer16(answer == kAnswerYes ? 1 : 2));
  buffer.SetText({});
}

void ExecuteMessage(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  buffer.SetText(m.form.List1.SelectedText());
  buffer.CutHead(7);
  SubstituteVariable(m.state, buffer.mutable_text());
  m.dialogs.ShowMessageBox(buffer.text(), kButtonsOk, m.state.AppTitle);
  buffer.SetText({});
}

void ExecuteInput(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  buffer.SetText(m.form.List1.SelectedText());
  buffer.CutHead(13);
  buffer.CutLastChar();
  Text answer = m.dialogs.ShowInputBox(buffer.text(), m.state.AppTitle);
  StoreByTargetLetter(m, Value::OfText(std::move(answer)));
  buffer.SetText({});
}

void ExecuteRandomNumber(Machine& m) {
  const Text& line = m.form.List1.SelectedText();
  const Value bound = Value::OfText(Text(CharacterAt(line, 10)));
  const Value r = Value::Single(m.generator.Next());
  const double product = ValueArithmetic(U'*', r, bound);
  const double value = std::floor(ValueArithmetic(U'+', Value::Number(product), Value::Number(1)));
  StoreByTargetLetter(m, Value::Number(value));
}

}  // namespace lns
