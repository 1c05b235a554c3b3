// The statements that talk to the user through the dialog facility.
#pragma once

#include "fuzz/per_step/machine.h"

namespace lns::per_step {

// The cuts that make a dialog's text out of its line, into `buffer` (the
// statements cut in Text7, the checker in a buffer of its own).

/// The question's prompt: the line less its first 11 characters and the first
/// occurrence of its own last 4; an empty remainder is invalid position.
/// Gives the index in the line (from 0) at which the cut mark stood.
size_t CutQuestionPrompt(EditBuffer& buffer, TextView line);

/// The message before substitution: the line less its first 7 characters.
void CutMessageText(EditBuffer& buffer, TextView line);

/// The input box's prompt: the line less its first 13 characters and its
/// last; an empty remainder is invalid position.
void CutInputPrompt(EditBuffer& buffer, TextView line);

// Each dialog statement asks for its box (m.dialog) and returns; the line
// ends when FinishDialogStatement hands it the answer.

/// "A = Ms Continue? Ok?": a Yes/No box; stores the small integer 1 for Yes, else 2.
void ExecuteQuestion(Machine& m);

/// "Msgbox Hello" or "Msgbox A": an OK box with the text, or a variable's text form.
void ExecuteMessage(Machine& m);

/// "A = InputBox(Your name?)": an input box; stores the answer as text.
void ExecuteInput(Machine& m);

/// The rest of the dialog statement whose box m.dialog holds, once answered:
/// stores the answer by the line's target letter (a question's, an input's)
/// and empties Text7.
void FinishDialogStatement(Machine& m, DialogAnswer answer);

}  // namespace lns::per_step
