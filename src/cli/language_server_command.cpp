// lns lsp: standard input read as it comes (a message must not wait for a
// full buffer), each message written whole and flushed; the messages that
// standard input already holds are handled together.
#include "cli/commands.h"

#include "cli/platform.h"
#include "language_server/language_server.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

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
