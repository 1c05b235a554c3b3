// The terminal front end: each dialog as a framed box on standard output,
// answered by a line on standard input.
#pragma once

#include <cstdio>
#include <memory>

#include "ui/front_end.h"
#include "ui/tty/line_reader.h"

namespace lns {

class TtyDialogs : public FrontEnd {
 public:
  static constexpr int kColumnsOfTerminal = 0;

  /// Writes boxes to `out` (not owned) laid out for `columns`, or for the
  /// width that the terminal behind `out` has at each box when `columns` is
  /// kColumnsOfTerminal; reads answers through `reader`.
  TtyDialogs(std::unique_ptr<LineReader> reader, std::FILE* out, int columns);

  /// A message waits for Enter; a question takes y/yes/n/no in any letter
  /// case, an empty line being Yes, and asks again after anything else.
  /// Raises no-answer when the input ends first.
  int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) override;

  /// The line as entered; an empty line is the empty answer. Raises
  /// no-answer when the input ends first.
  Text ShowInputBox(const Text& prompt, const Text& caption) override;

 private:
  void ShowBox(const Text& caption, const Text& prompt);
  std::string Read(const char* prompt);

  std::unique_ptr<LineReader> reader_;
  std::FILE* out_;
  int columns_;
};

/// The terminal front end on standard input and output, laid out for the
/// terminal's width when standard output is one (a resized window included);
/// answers that come through a pipe or a file are read in `answers_encoding`.
std::unique_ptr<FrontEnd> MakeTtyFrontEnd(const AnswerEncoding& answers_encoding = {});

}  // namespace lns
