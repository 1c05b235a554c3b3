// lns lsp: standard input read as it comes (a message must not wait for a
// full buffer), each message written whole and flushed.
#include "cli/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "language_server/language_server.h"
#include "ui/checked_output.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace lns {

namespace {

// Reads what standard input has, up to n bytes; 0 at its end, and after a
// read error, which is reported.
size_t ReadStandardInput(char* out, size_t n) {
  for (;;) {
#ifdef _WIN32
    const int got = _read(0, out, unsigned(n));
#else
    const ssize_t got = read(STDIN_FILENO, out, n);
#endif
    if (got >= 0) return size_t(got);
    if (errno == EINTR) continue;
    WriteToStandardError(std::string("lns: cannot read standard input: ") + std::strerror(errno) +
                         "\n");
    return 0;
  }
}

// Whether standard input has bytes that a read takes without waiting (or its
// end): a pipe that holds some, or a file.
bool StandardInputWaiting() {
#if defined(__EMSCRIPTEN__)
  return false;
#elif defined(_WIN32)
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  switch (GetFileType(in)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A pipe whose writer is gone has its end to give.
      return !PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    default:
      return false;
  }
#else
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) > 0;
#endif
}

int RunLanguageServer() {
  return ServeLanguage(
      ReadStandardInput,
      [](std::string_view framed) {
        WriteOut(stdout, framed);
        FlushOut(stdout);
      },
      StandardInputWaiting);
}

}  // namespace

CommandRun AddLanguageServerCommand(CLI::App&, const CommandContext&) {
  return RunLanguageServer;
}

}  // namespace lns
