// lns unpack: the lines of a script file as UTF-8 text, with the lines that
// packing would not give back as they are.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/path_text.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/text_file.h"
#include "cli/tool_command.h"
#include "lang/program_list.h"
#include "tools/pack.h"
#include "tools/script_load.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

struct UnpackOptions {
  std::string encoding = kDefaultEncoding;
  bool numbered = false;
  std::string script;
};

// The text with each line's control characters made visible; the line
// feeds between the lines stay.
std::string VisibleLines(const std::string& text) {
  std::string shown;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) shown += VisibleText(FromUtf8(line)) + "\n";
  return shown;
}

// The most bytes a script file can take up to its end record: as many lines
// as a program holds, each in the longest text record, then the end record.
constexpr uint64_t kLargestScript = uint64_t(kMaxLines) * (4 + 0xFFFF) + 8;

// The bytes after the end record of a stream: counted, not kept, as far as a
// whole script could reach, so that an endless stream ends too.
std::optional<LineProblem> BytesAfterEndOfStream(const TextSource& source) {
  char chunk[1 << 16];
  uint64_t count = 0;
  for (size_t got; count <= kLargestScript && (got = source(chunk, sizeof chunk)) > 0;) {
    count += got;
  }
  if (count <= kLargestScript) return BytesAfterEndProblem(0, count);
  return LineProblem{
      0, Translated("more than {1} bytes after the end record are not kept", kLargestScript)};
}

int Unpack(const UnpackOptions& o, Codec& codec) {
  const bool from_stdin = o.script == "-";
  const std::string name = from_stdin ? "standard input" : o.script;
  TextFile in;  // standard input's, read as a stream
  if (from_stdin) in.Open(o.script);
  // A terminal gets no control characters; a pipe or file gets the lines as they are.
  BinaryStdout();
  const bool terminal = StdoutIsTerminal();
  std::vector<LineProblem> problems;
  int number = 0;
  const ScriptLineSink print = [&](const Text& line, const std::optional<std::string>& record) {
    const std::string text =
        UnpackLine(++number, line, record, codec, o.encoding, o.numbered, problems);
    WriteOut(stdout, terminal ? VisibleLines(text) : text);
  };
  const LoadEnd end = from_stdin ? StreamScriptSource(in.Source(), codec, print)
                                 : StreamScriptFile(o.script, codec, print);
  if (!end.failure && problems.empty()) {
    std::error_code ec;
    std::optional<LineProblem> after;
    if (from_stdin) {
      after = BytesAfterEndOfStream(in.Source());
    } else {
      const uint64_t size = fs::file_size(PathFromUtf8(o.script), ec);
      after = BytesAfterEndProblem(end.end_offset, ec ? 0 : size);
    }
    if (after) problems.push_back(*after);
  }
  if (std::optional<Bilingual> why = in.ReadProblem()) return Refusal(why->shown);
  ReportLineProblems(name, problems);
  if (end.failure) {
    WriteToStandardError(ForTerminal(name) +
                         ": error: " + VisibleText(FromUtf8(LoadFailureText(*end.failure))) + "\n");
  }
  return end.failure || !problems.empty() ? 1 : 0;
}

}  // namespace

CommandRun AddUnpackCommand(CLI::App& command, const CommandContext&) {
  auto o = std::make_shared<UnpackOptions>();
  AddEncodingOption(command, o->encoding);
  command.add_flag("--numbered", o->numbered, Tr("Put each line's number (from 1) before it"));
  command.add_option("FILE", o->script, Tr("Script file (- reads standard input)"))->required();
  return [o] {
    return WithScriptCodec(o->encoding, kDefaultTextEncoding,
                           [&](Codec& c) { return Unpack(*o, c); });
  };
}

}  // namespace lns
