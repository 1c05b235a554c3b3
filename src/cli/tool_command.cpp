// What the commands for script authors share.
#include "cli/tool_command.h"

#include <memory>
#include <optional>

#include "base/messages.h"
#include "base/visible_text.h"
#include "cli/usage_error.h"
#include "tools/text_source.h"
#include "ui/checked_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>

namespace lns {

#ifdef __EMSCRIPTEN__
// Emscripten's isatty says yes for every standard stream, and its getenv
// knows none of the process's environment; Node itself knows both.
// clang-format off
EM_JS(int, NodeStdoutIsTerminal, (), { return require('tty').isatty(1) ? 1 : 0; });
// The result is 1 or 0 because the C++ side takes an int. Unset and empty both give 0, and the
// typeof test keeps a host without a process object from throwing.
EM_JS(int, NodeNoColor, (), {
  const v = typeof process === 'object' ? process.env.NO_COLOR : undefined;
  return v !== undefined && v !== '' ? 1 : 0;
});
EM_JS(int, NodeTermIsDumb, (), {
  return typeof process === 'object' && process.env.TERM === 'dumb' ? 1 : 0;
});
// clang-format on
#endif

namespace {

// Whether NO_COLOR is set, to any text but the empty one.
bool NoColorSet() {
#ifdef __EMSCRIPTEN__
  return NodeNoColor() != 0;
#else
  const char* set = std::getenv("NO_COLOR");
  // getenv gives null for an unset variable, so the pointer is tested before its first character
  // is read.
  return set && *set != '\0';
#endif
}

#ifndef _WIN32
// Whether TERM names a terminal that takes no colours.
bool DumbTerminal() {
#ifdef __EMSCRIPTEN__
  return NodeTermIsDumb() != 0;
#else
  const char* term = std::getenv("TERM");
  // Only the exact text counts: an unset TERM, or one such as "dumb-x", is not dumb.
  return term && std::strcmp(term, "dumb") == 0;
#endif
}
#endif

}  // namespace

bool StdoutIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdout)) != 0;
#elif defined(__EMSCRIPTEN__)
  return NodeStdoutIsTerminal() != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}

bool StdoutTakesColours() {
  // Asked first, so that with NO_COLOR set a Windows console's mode is left untouched.
  if (NoColorSet()) return false;
#ifdef _WIN32
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // This is the terminal test on Windows: the call fails when output goes to a file or a pipe.
  if (!GetConsoleMode(console, &mode)) return false;
  // A console that already has the flag is not changed. Otherwise the flag is added to the mode
  // just read, keeping its other bits, and a console that refuses it gets no colours.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
  return StdoutIsTerminal() && !DumbTerminal();
#endif
}

std::string ForTerminal(const std::string& path) {
  return VisibleText(FromUtf8(path));
}

// The option is bound to the caller's string, which must outlive the parsing; without the option
// it keeps the value it had.
void AddEncodingOption(CLI::App& command, std::string& encoding) {
  command.add_option("--encoding", encoding, Tr("Code page of the script file (default: CP932)"))
      ->option_text("NAME");
}

void AddFromOption(CLI::App& command, std::string& from) {
  command
      .add_option("--from", from,
                  Tr("Encoding of a text without a byte-order mark: UTF-8 (the default), UTF-16, "
                     "UTF-16LE, UTF-16BE or a code page such as CP932"))
      ->option_text("NAME");
}

// Both names are checked before `work` starts, so a wrong one stops the command before `work` has
// any effect. The codec is destroyed on return, so `work` must not keep the reference.
int WithScriptCodec(const std::string& encoding, const std::string& from,
                    const std::function<int(Codec&)>& work) {
  std::string codec_problem;
  std::unique_ptr<Codec> codec = OpenScriptCodec(encoding, codec_problem);
  if (!codec) return UsageError(codec_problem);
  if (std::optional<std::string> why = TextEncodingProblem(from)) return UsageError(*why);
  return work(*codec);
}

void ReportLineProblems(const std::string& path, const std::vector<LineProblem>& problems) {
  for (const LineProblem& p : problems) {
    WriteToStandardError(LineProblemText(ForTerminal(path), p) + "\n");
  }
}

int Refusal(const std::string& message) {
  // The line feed is added after ForTerminal, which is for text within a line.
  WriteToStandardError("lns: " + ForTerminal(message) + "\n");
  return 1;
}

void BinaryStdout() {
#ifdef _WIN32
  // In text mode the C runtime writes each LF as CR LF, so "a\r\n" would come out as "a\r\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace lns
