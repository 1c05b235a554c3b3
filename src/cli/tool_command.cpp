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
#endif

namespace lns {

std::string ForTerminal(const std::string& path) {
  return VisibleText(FromUtf8(path));
}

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
  WriteToStandardError("lns: " + ForTerminal(message) + "\n");
  return 1;
}

void BinaryStdout() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace lns
