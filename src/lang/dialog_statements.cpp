// Question, message and input statements.
#include "lang/dialog_statements.h"

#include "lang/statements.h"
#include "lang/variables.h"

namespace lns {

void ExecuteQuestion(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  buffer.SetText(m.form.List1.SelectedText());
  buffer.CutHead(cut::kQuestionHead);
  buffer.CutTailMark(cut::kQuestionTail);
  const int answer = m.dialogs.ShowMessageBox(buffer.text(), kButtonsYesNo, m.state.AppTitle);
  StoreByTargetLetter(m, Value::Integer16(answer == kAnswerYes ? 1 : 2));
  buffer.SetText({});
}

void ExecuteMessage(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  buffer.SetText(m.form.List1.SelectedText());
  buffer.CutHead(cut::kMessageHead);
  SubstituteVariable(m.state, buffer.mutable_text());
  m.dialogs.ShowMessageBox(buffer.text(), kButtonsOk, m.state.AppTitle);
  buffer.SetText({});
}

void ExecuteInput(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  buffer.SetText(m.form.List1.SelectedText());
  buffer.CutHead(cut::kInputHead);
  buffer.CutLastChar();
  Text answer = m.dialogs.ShowInputBox(buffer.text(), m.state.AppTitle);
  StoreByTargetLetter(m, Value::OfText(std::move(answer)));
  buffer.SetText({});
}

}  // namespace lns
