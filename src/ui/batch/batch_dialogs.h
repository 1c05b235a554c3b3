// The batch front end: shows no dialog, takes question and input answers from
// an answers file, one per line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "ui/front_end.h"

namespace lns {

/// The answers, read one line at a time as dialogs need them.
class AnswerSource {
 public:
  /// Reads from `in` (not owned); nullptr gives no answers at all.
  explicit AnswerSource(std::FILE* in) : in_(in) {}

  /// The next line without its line end (and a trailing carriage return);
  /// nothing when the answers are used up.
  std::optional<std::string> Next();

 private:
  std::FILE* in_;
};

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

/// The answer code for a yes/no answer text, or nothing when it is neither.
std::optional<int> YesNoAnswer(std::string_view answer);

}  // namespace lns
