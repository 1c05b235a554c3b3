// Question, message and input statements.
#include "fuzz/per_step/dialog_statements.h"

#include <algorithm>

#include "fuzz/per_step/statements.h"
#include "fuzz/per_step/variables.h"

namespace lns::per_step {

// Runs the three dialog statements in two halves. The first cuts the prompt out of the selected
// line in Text7 and leaves a request in m.dialog; the second, FinishDialogStatement, takes the
// answer, clears the request and stores a result for questions and inputs.
size_t CutQuestionPrompt(EditBuffer& buffer, TextView line) {
  buffer.SetText(line);
  buffer.CutHead(cut::kQuestionHead);
  // The mark's index counts from the cut text, so the characters removed ahead of it are added
  // back: after a head of 11, index 9 becomes 20.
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
  m.dialog = DialogRequest{DialogKind::kQuestion, buffer.text()};
}

void ExecuteMessage(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  CutMessageText(buffer, m.form.List1.SelectedText());
  SubstituteVariable(m.state, buffer.mutable_text());
  m.dialog = DialogRequest{DialogKind::kMessage, buffer.text()};
}

void ExecuteInput(Machine& m) {
  EditBuffer& buffer = m.form.Text7;
  CutInputPrompt(buffer, m.form.List1.SelectedText());
  m.dialog = DialogRequest{DialogKind::kInput, buffer.text()};
}

void FinishDialogStatement(Machine& m, DialogAnswer answer) {
  // Read before the reset, which destroys the request; m.dialog must hold one here.
  const DialogKind kind = m.dialog->kind;
  m.dialog.reset();
  if (kind == DialogKind::kQuestion) {
    StoreByTargetLetter(m, Value::Integer16(answer.code == kAnswerYes ? 1 : 2));
  } else if (kind == DialogKind::kInput) {
    StoreByTargetLetter(m, Value::OfText(std::move(answer.text)));
  }
  m.form.Text7.SetText({});
}

}  // namespace lns::per_step
