// The terminal front end.
#include "ui/tty/tty_dialogs.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "base/failure.h"
#include "base/stop_request.h"
#include "ui/answers.h"
#include "ui/checked_output.h"
#include "ui/tty/tty_layout.h"

namespace lns {

namespace {

// Strings wrapped in TrLater go through Tr where they are shown; the other two are printed as they
// stand.
constexpr const char* kMessagePrompt = TrLater("[OK] press Enter ");
constexpr const char* kQuestionPrompt = "[Yes/no] ";
constexpr const char* kInputPrompt = "> ";
constexpr const char* kAskAgain = TrLater("Please answer y (yes) or n (no); Enter alone is yes.\n");

// Falls back to kMaxColumns when no width can be had. FrameLines clamps the result, so a terminal
// 200 columns wide still gets a box of at most 80.
int TerminalColumns(std::FILE* out) {
#ifdef _WIN32
  CONSOLE_SCREEN_BUFFER_INFO info;
  const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
  // The window's edges are inclusive: Left 0 and Right 119 make 120 columns.
  if (GetConsoleScreenBufferInfo(console, &info))
    return info.srWindow.Right - info.srWindow.Left + 1;
  return kMaxColumns;
#else
  winsize size{};
  if (isatty(fileno(out)) && ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return kMaxColumns;
#endif
}

// Blanks around an answer are not part of it: " y" is yes.
std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  // Without this return, substr would throw on an answer of blanks only, because first is npos.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TtyDialogs::TtyDialogs(std::unique_ptr<LineReader> reader, std::FILE* out, int columns)
    : reader_(std::move(reader)), out_(out), columns_(columns) {}

void TtyDialogs::ShowBox(const Text& caption, const Text& prompt) {
  WriteOut(out_, "\n");
  const int columns = columns_ == kColumnsOfTerminal ? TerminalColumns(out_) : columns_;
  for (const std::string& line : FrameLines(caption, prompt, columns)) {
    WriteOut(out_, line + "\n");
  }
  FlushOut(out_);
}

std::string TtyDialogs::Read(const char* prompt) {
  std::optional<std::string> line = reader_->ReadLine(prompt);
  if (!line) {
    StopWhenRequested();  // the read ended because a signal asked the run to stop
    Fail(Failure::kNoAnswer);
  }
  // Counts UTF-8 bytes after the line end is gone, whichever reader supplied the line; an answer
  // exactly at the limit passes.
  if (line->size() > AnswerSource::kMaxAnswerBytes) {
    FailWith(Failure::kBadAnswer, " (the answer is longer than {1} bytes)",
             AnswerSource::kMaxAnswerBytes);
  }
  return std::move(*line);
}

int TtyDialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  ShowBox(caption, prompt);
  // Any other button value is treated as a plain message: what was typed is dropped, but ended
  // input still fails in Read.
  if (buttons != kButtonsYesNo) {
    Read(Tr(kMessagePrompt));
    return kAnswerOk;
  }
  for (;;) {
    // The line needs a name because answer is only a view into it.
    const std::string line = Read(kQuestionPrompt);
    const std::string_view answer = Trimmed(line);
    if (answer.empty()) return kAnswerYes;
    if (const auto code = YesNoAnswer(answer)) return *code;
    // The box is not drawn again, only this hint and the question prompt.
    WriteOut(out_, Tr(kAskAgain));
  }
}

Text TtyDialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  ShowBox(caption, prompt);
  // Unlike a yes/no answer, the entry is not trimmed, so its blanks are kept.
  return FromUtf8(Read(kInputPrompt));
}

std::unique_ptr<FrontEnd> MakeTtyFrontEnd() {
  return std::make_unique<TtyDialogs>(OpenLineReader(stdin, stdout), stdout,
                                      TtyDialogs::kColumnsOfTerminal);
}

}  // namespace lns
