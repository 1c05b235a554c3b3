// The batch front end.
#include "ui/batch/batch_dialogs.h"

#include "base/failure.h"
#include "base/text.h"

namespace lns {

int BatchDialogs::ShowMessageBox(const Text&, int buttons, const Text&) {
  // Returns before an answer is read, so that a message uses up no line meant for a later
  // question.
  if (buttons != kButtonsYesNo) return kAnswerOk;
  const auto answer = answers_.Next();
  if (!answer) Fail(Failure::kNoAnswer);
  const auto code = YesNoAnswer(*answer);
  if (!code) Fail(Failure::kBadAnswer);
  return *code;
}

Text BatchDialogs::ShowInputBox(const Text&, const Text&) {
  const auto answer = answers_.Next();
  // Tests for a missing line, not an empty string, so a blank line passes.
  if (!answer) Fail(Failure::kNoAnswer);
  return FromUtf8(*answer);
}

}  // namespace lns
