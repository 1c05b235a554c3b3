// Reading one answer line from the user of the terminal front end.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "ui/answers.h"

namespace lns {

class LineReader {
 public:
  virtual ~LineReader() = default;

  /// Shows `prompt` (plain ASCII) and reads one line, returned as UTF-8
  /// without its line end; nothing when the input has ended.
  virtual std::optional<std::string> ReadLine(const std::string& prompt) = 0;
};

/// Line editing (libedit) when `in` is a terminal, plain line reading
/// otherwise, with the lines of a pipe or a file in `encoding` (as the
/// answers file's). Neither stream is owned.
std::unique_ptr<LineReader> OpenLineReader(std::FILE* in, std::FILE* out,
                                           const AnswerEncoding& encoding = {});

/// Plain line reading: the prompt, then the line (in `encoding`, unless a
/// byte-order mark names another); unless a terminal echoed the line, a line
/// end follows the prompt on `out`.
std::unique_ptr<LineReader> OpenPlainLineReader(std::FILE* in, std::FILE* out,
                                                const AnswerEncoding& encoding = {});

/// Line editing with history on the terminal behind `in` and `out` (plain
/// reading in `encoding` where there is none).
std::unique_ptr<LineReader> OpenEditLineReader(std::FILE* in, std::FILE* out,
                                               const AnswerEncoding& encoding = {});

}  // namespace lns
