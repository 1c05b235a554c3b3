// The statements that talk to the user through the dialog facility: the
// input, question and message statements. Each asks for its box (m.dialog)
// and returns; the line ends when FinishDialogStatement hands it the answer.
#pragma once

#include "lang/machine.h"

namespace lns {

/// "A = InputBox(Your name?)": the prompt is the line less its first 13
/// characters and its last; an empty remainder is invalid position.
void DecodeInput(TextView line, LineCut& cut, Operation& op);

/// "A = MsgBox(Continue?, 4)": the prompt is the line less its first 11
/// characters and the first occurrence of its own last 4; an empty remainder
/// is invalid position.
void DecodeQuestion(TextView line, LineCut& cut, Operation& op);

/// "Msgbox Hello" or "Msgbox A": the message is the line less its first 7
/// characters; a message that is one variable letter shows the variable.
void DecodeMessage(TextView line, LineCut& cut, Operation& op);

/// An input box; the answer is stored as text.
void ExecuteInput(Machine& m, const Operation& op);

/// A Yes/No box; stores the small integer 1 for Yes, else 2.
void ExecuteQuestion(Machine& m, const Operation& op);

/// An OK box with the text, or a variable's text form.
void ExecuteMessage(Machine& m, const Operation& op);

/// The rest of the dialog statement whose box m.dialog holds, once answered:
/// stores the answer by the line's target letter (a question's, an input's).
void FinishDialogStatement(Machine& m, DialogAnswer answer);

}  // namespace lns
