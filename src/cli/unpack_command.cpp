// lns unpack: the lines of a script file as UTF-8 text, with the lines that
// packing would not give back as they are.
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
#include "tools/pack.h"
#include "tools/script_load.h"
#include "tools/text_source.h"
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

// Whether the script that gave no record is a text instead: its first two
// bytes no record's start (a type code's high byte is 0, which no text's
// first character gives), and the whole read as a text source. `bytes` are
// standard input's; of files, only a regular one is read again.
bool IsTextInstead(const UnpackOptions& o, Codec& codec, const std::string& bytes) {
  if (o.script == "-") {
    return bytes.size() >= 2 && !IsScriptFile(std::nullopt, bytes) &&
           IsText(SourceOfBytes(bytes), codec, o.encoding);
  }
  // A file read again from its start: a pipe's first bytes were read already.
  std::error_code ec;
  if (!fs::is_regular_file(PathFromUtf8(o.script), ec)) return false;
  TextFile file;
  if (file.Open(o.script)) return false;
  std::string head(2, '\0');
  head.resize(file.Source().read(head.data(), head.size()));
  if (head.size() < 2 || IsScriptFile(std::nullopt, head)) return false;
  // The first bytes again, then the rest of the file.
  const TextSource head_source = SourceOfBytes(head);
  bool head_read = false;
  const TextSource whole{[&](char* out, size_t n) {
                           const size_t got = head_read ? 0 : head_source.read(out, n);
                           head_read = got == 0;
                           return got > 0 ? got : file.Source().read(out, n);
                         },
                         nullptr};
  return IsText(whole, codec, o.encoding);
}

int Unpack(const UnpackOptions& o, Codec& codec) {
  const bool from_stdin = o.script == "-";
  const std::string name = from_stdin ? "standard input" : o.script;
  std::string bytes;  // standard input's, read whole
  if (from_stdin) {
    TextFile in;
    in.Open(o.script);
    if (std::optional<Bilingual> why = in.ReadAll(bytes)) return Refusal(why->shown);
  }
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
  const LoadEnd end = from_stdin ? StreamScriptBytes(bytes, codec, print)
                                 : StreamScriptFile(o.script, codec, print);
  if (!end.failure && problems.empty()) {
    std::error_code ec;
    const uint64_t size = from_stdin ? bytes.size() : fs::file_size(PathFromUtf8(o.script), ec);
    if (auto p = BytesAfterEndProblem(end.end_offset, ec ? 0 : size)) problems.push_back(*p);
  }
  ReportLineProblems(name, problems);
  if (end.failure && number == 0 && IsTextInstead(o, codec, bytes)) {
    return Refusal(Format(Tr("{1} is a text source, not a script file: lns check and lns run take "
                             "it as it is, and lns pack makes its script file"),
                          name));
  }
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
