// Question, message and input statements.
#include "lang/dialog_statements.h"

#include "lang/decoding.h"
#include "lang/statements.h"

namespace lns {

void DecodeInput(TextView line, LineCut& cut, Operation& op) {
  AddTargetLetter(cut, line);
  TextSpan prompt = WholeLine(line);
  CutHead(prompt, cut::kInputHead);
  // With nothing left after the head there is no character to cut, so the line is decoded as one
  // that fails whenever it runs.
  if (!CutLastChar(prompt)) {
    return CutFails(cut, op, OperandRole::kPrompt, prompt.from, Failure::kInvalidPosition);
  }
  AddSpan(cut, OperandRole::kPrompt, ReadAs::kText, prompt);
  op.text = prompt;
}

void DecodeQuestion(TextView line, LineCut& cut, Operation& op) {
  AddTargetLetter(cut, line);
  TextSpan prompt = WholeLine(line);
  CutHead(prompt, cut::kQuestionHead);
  // The mark may sit inside the prompt: after the head cut, "Go, 4) now, 4)" loses its first ",
  // 4)" and leaves "Go now, 4)".
  if (!CutTailMark(prompt, line, cut::kQuestionTail)) {
    return CutFails(cut, op, OperandRole::kPrompt, prompt.from, Failure::kInvalidPosition);
  }
  AddSpan(cut, OperandRole::kPrompt, ReadAs::kText, prompt);
  op.text = prompt;
}

void DecodeMessage(TextView line, LineCut& cut, Operation& op) {
  TextSpan message = WholeLine(line);
  CutHead(message, cut::kMessageHead);
  // Negative when the rest of the line names no variable; ExecuteMessage then shows the text span
  // instead.
  op.variable = int8_t(VariableIndexOf(line.substr(message.from)));
  AddSpan(cut, OperandRole::kMessage, op.variable >= 0 ? ReadAs::kVariable : ReadAs::kText,
          message);
  op.text = message;
}

namespace {

// The line's text operand as its cut leaves it.
Text TextOperand(const Machine& m, const Operation& op) {
  // The running line counts from 1, the list's indexes from 0.
  return m.form.List1.TextIn(m.running_line - 1, op.text);
}

}  // namespace

void ExecuteInput(Machine& m, const Operation& op) {
  // Only posts the request; the target variable is written later, by FinishDialogStatement.
  m.dialog = DialogRequest{DialogKind::kInput, TextOperand(m, op)};
}

void ExecuteQuestion(Machine& m, const Operation& op) {
  m.dialog = DialogRequest{DialogKind::kQuestion, TextOperand(m, op)};
}

void ExecuteMessage(Machine& m, const Operation& op) {
  // The variable is read when the statement runs, so the box shows its value at that moment.
  Text message =
      op.variable >= 0 ? TextOf(*SubstitutedFrom(m.state, op.variable)) : TextOperand(m, op);
  m.dialog = DialogRequest{DialogKind::kMessage, std::move(message)};
}

void FinishDialogStatement(Machine& m, DialogAnswer answer) {
  // Copied out first, because the reset destroys the request that holds it. The caller must have a
  // request pending.
  const DialogKind kind = m.dialog->kind;
  m.dialog.reset();
  const int target = m.form.List1.OperationAt(m.running_line - 1).target;
  if (kind == DialogKind::kQuestion) {
    // Every code other than Yes stores 2. A message box matches neither branch, so its answer is
    // dropped and no variable changes.
    StoreByTargetLetter(m.state, target, Value::Integer16(answer.code == kAnswerYes ? 1 : 2));
  } else if (kind == DialogKind::kInput) {
    StoreByTargetLetter(m.state, target, Value::OfText(std::move(answer.text)));
  }
}

}  // namespace lns
