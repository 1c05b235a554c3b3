// The batch front end: shows no dialog, takes question and input answers from
// an answers file, one per line.
#pragma once

#include "ui/answers.h"
#include "ui/front_end.h"

namespace lns {

class BatchDialogs : public FrontEnd {
 public:
  explicit BatchDialogs(AnswerSource& answers) : answers_(answers) {}

  /// Messages take no answer; questions take yes/no (y/n, any letter case).
  int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) override;

  /// The next answer line as it stands; an empty line is an empty answer.
  Text ShowInputBox(const Text& prompt, const Text& caption) override;

 private:
  AnswerSource& answers_;
};

}  // namespace lns
