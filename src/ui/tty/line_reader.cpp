// Plain line reading, for answers that come through a pipe or a file.
#include "ui/tty/line_reader.h"

#include <unistd.h>

#include "ui/answers.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

class PlainLineReader : public LineReader {
 public:
  PlainLineReader(std::FILE* in, std::FILE* out)
      : lines_(in), out_(out), echoed_(isatty(fileno(in))) {}

  std::optional<std::string> ReadLine(const std::string& prompt) override {
    WriteOut(out_, prompt);
    FlushOut(out_);
    std::optional<std::string> line = lines_.Next();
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

std::unique_ptr<LineReader> OpenPlainLineReader(std::FILE* in, std::FILE* out) {
  return std::make_unique<PlainLineReader>(in, out);
}

std::unique_ptr<LineReader> OpenLineReader(std::FILE* in, std::FILE* out) {
  if (isatty(fileno(in)) && isatty(fileno(out))) return OpenEditLineReader(in, out);
  return OpenPlainLineReader(in, out);
}

}  // namespace lns
