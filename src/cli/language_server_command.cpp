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
#else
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

int RunLanguageServer() {
  return ServeLanguage(ReadStandardInput, [](std::string_view framed) {
    WriteOut(stdout, framed);
    FlushOut(stdout);
  });
}

}  // namespace

CommandRun AddLanguageServerCommand(CLI::App&, const CommandContext&) {
  return RunLanguageServer;
}

}  // namespace lns
