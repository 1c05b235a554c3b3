// Plain line reading, for answers that come through a pipe or a file.
#include "ui/tty/line_reader.h"

#include <unistd.h>

#include "base/failure.h"
#include "ui/answers.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

class PlainLineReader : public LineReader {
 public:
  PlainLineReader(std::FILE* in, std::FILE* out, const AnswerEncoding& encoding)
      : lines_(in, "standard input", encoding), out_(out), echoed_(isatty(fileno(in))) {}

  std::optional<std::string> ReadLine(const std::string& prompt) override {
    WriteOut(out_, prompt);
    FlushOut(out_);
    std::optional<std::string> line;
    try {
      line = lines_.Next();
    } catch (const RunError&) {
      if (!echoed_) WriteOut(out_, "\n");  // the report starts a line of its own
      throw;
    }
    if (!echoed_) WriteOut(out_, "\n");
    FlushOut(out_);
    return line;
  }

 private:
  AnswerSource lines_;  // the same line rule as the answers file
  std::FILE* out_;
  bool echoed_;  // a terminal echoed the line, its line end included
};

}  // namespace

std::unique_ptr<LineReader> OpenPlainLineReader(std::FILE* in, std::FILE* out,
                                                const AnswerEncoding& encoding) {
  return std::make_unique<PlainLineReader>(in, out, encoding);
}

std::unique_ptr<LineReader> OpenLineReader(std::FILE* in, std::FILE* out,
                                           const AnswerEncoding& encoding) {
  if (isatty(fileno(in)) && isatty(fileno(out))) return OpenEditLineReader(in, out, encoding);
  return OpenPlainLineReader(in, out, encoding);
}

}  // namespace lns
