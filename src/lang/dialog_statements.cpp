// Question, message and input statements.
#include "lang/dialog_statements.h"

#include <algorithm>

#include "lang/statements.h"
#include "lang/variables.h"

namespace lns {

size_t CutQuestionPrompt(EditBuffer& buffer, TextView line) {
  buffer.SetText(line);
  buffer.CutHead(cut::kQuestionHead);
  return std::min(line.size(), cut::kQuestionHead) + buffer.CutTailMark(cut::kQuestionTail);
}

void CutMessageText(EditBuffer& buffer, TextView line) {
  buffer.SetText(line);
  buffer.CutHead(cut::kMessageHead);
}

void CutInputPrompt(EditBuffer& buffer, TextView line) {
  buffer.SetText(line);
  buffer.CutHead(cut::kInputHead);
  buffer.CutLastChar();
}

void ExecuteQuestion(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  CutQuestionPrompt(buffer, m.form.List1.SelectedText());
  const int answer = m.dialogs.ShowMessageBox(buffer.text(), kButtonsYesNo, m.state.AppTitle);
  StoreByTargetLetter(m, Value::Integer16(answer == kAnswerYes ? 1 : 2));
  buffer.SetText({});
}

void ExecuteMessage(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  CutMessageText(buffer, m.form.List1.SelectedText());
  SubstituteVariable(m.state, buffer.mutable_text());
  m.dialogs.ShowMessageBox(buffer.text(), kButtonsOk, m.state.AppTitle);
  buffer.SetText({});
}

void ExecuteInput(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  CutInputPrompt(buffer, m.form.List1.SelectedText());
  Text answer = m.dialogs.ShowInputBox(buffer.text(), m.state.AppTitle);
  StoreByTargetLetter(m, Value::OfText(std::move(answer)));
  buffer.SetText({});
}

}  // namespace lns
