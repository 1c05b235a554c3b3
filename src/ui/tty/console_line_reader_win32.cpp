// Reading answers from a Windows console: the console edits the line (and
// keeps its history) itself; the line comes as UTF-16, whatever the
// console's code page is.
#include <windows.h>

#include <io.h>

#include "base/utf16.h"
#include "ui/checked_output.h"
#include "ui/tty/line_reader.h"

namespace lns {

namespace {

HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

class ConsoleLineReader : public LineReader {
 public:
  ConsoleLineReader(std::FILE* in, std::FILE* out) : in_(HandleOf(in)), out_(out) {}

  std::optional<std::string> ReadLine(const std::string& prompt) override {
    WriteOut(out_, prompt);
    FlushOut(out_);
    std::u16string line;
    for (;;) {
      wchar_t buffer[256];
      DWORD got = 0;
      if (!ReadConsoleW(in_, buffer, DWORD(std::size(buffer)), &got, nullptr) || got == 0) break;
      line.append(buffer, buffer + got);
      if (line.back() == u'\n') break;
    }
    // Ctrl+Z at the start of a line is the console's end of input.
    if (line.empty() || line.front() == u'\x1A') return std::nullopt;
    while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
    return ToUtf8(FromUtf16(line));
  }

 private:
  HANDLE in_;
  std::FILE* out_;
};

}  // namespace

std::unique_ptr<LineReader> OpenEditLineReader(std::FILE* in, std::FILE* out,
                                               const AnswerEncoding& encoding) {
  DWORD mode = 0;
  if (!GetConsoleMode(HandleOf(in), &mode)) return OpenPlainLineReader(in, out, encoding);
  return std::make_unique<ConsoleLineReader>(in, out);
}

}  // namespace lns
