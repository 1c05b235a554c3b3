// The statements that talk to the user through the dialog facility.
#pragma once

#include "lang/machine.h"

namespace lns {

/// "A = Ms Continue? Ok?": a Yes/No box; stores the small integer 1 for Yes, else 2.
void ExecuteQuestion(Machine& m);

/// "Msgbox Hello" or "Msgbox A": an OK box with the text, or a variable's text form.
void ExecuteMessage(Machine& m);

/// "A = InputBox(Your name?)": an input box; stores the answer as text.
void ExecuteInput(Machine& m);

}  // namespace lns
