// The batch front end.
#include "ui/batch/batch_dialogs.h"

#include "base/failure.h"
#include "base/text.h"

namespace lns {

std::optional<std::string> AnswerSource::Next() {
  if (!in_) return std::nullopt;
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(char(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<int> YesNoAnswer(std::string_view answer) {
  for (const std::string_view yes : {"yes", "y"}) {
    if (SameIgnoringAsciiCase(answer, yes)) return kAnswerYes;
  }
  for (const std::string_view no : {"no", "n"}) {
    if (SameIgnoringAsciiCase(answer, no)) return kAnswerNo;
  }
  return std::nullopt;
}

int BatchDialogs::ShowMessageBox(const Text&, int buttons, const Text&) {
  if (buttons != kButtonsYesNo) return kAnswerOk;
  const auto answer = answers_.Next();
  if (!answer) Fail(Failure::kNoAnswer);
  const auto code = YesNoAnswer(*answer);
  if (!code) Fail(Failure::kBadAnswer);
  return *code;
}

Text BatchDialogs::ShowInputBox(const Text&, const Text&) {
  const auto answer = answers_.Next();
  if (!answer) Fail(Failure::kNoAnswer);
  return FromUtf8(*answer);
}

}  // namespace lns
