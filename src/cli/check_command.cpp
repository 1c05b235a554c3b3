// lns check: the findings of each script file and text source, in the form
// editors jump to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/path_text.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/text_file.h"
#include "cli/tool_command.h"
#include "tools/check.h"
#include "tools/script_load.h"
#include "tools/text_source.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

struct CheckOptions {
  std::string encoding = kDefaultEncoding;
  std::string from = kDefaultTextEncoding;
  bool list = false;
  std::vector<std::string> scripts;
};

// The lines of the script or text source at `path`, into `lines`; false,
// after reporting what stops them on standard output, when they cannot all be read.
bool LoadForCheck(const CheckOptions& o, Codec& codec, const std::string& path,
                  ProgramList& lines) {
  const auto add = [&](Text line) { lines.AddLine(std::move(line), lines.CountLines()); };
  if (IsScriptFileName(PathFromUtf8(path))) {
    const LoadEnd end = StreamScriptFile(
        path, codec, [&](const Text& line, const std::optional<std::string>&) { add(line); });
    if (!end.failure) return true;
    WriteOut(stdout, ForTerminal(path) +
                         ": error: " + VisibleText(FromUtf8(LoadFailureText(*end.failure))) + "\n");
    return false;
  }
  TextFile text;
  std::optional<Bilingual> unreadable = text.Open(path);
  std::vector<LineProblem> problems;
  if (!unreadable) {
    problems = ReadTextSource(text.Source(), codec, o.encoding, o.from, add);
    unreadable = text.ReadProblem();
  }
  if (unreadable) problems = {{0, *unreadable}};
  for (const LineProblem& p : problems) {
    WriteOut(stdout, LineProblemText(
                         ForTerminal(path),
                         {p.line, {ForTerminal(p.message.english), ForTerminal(p.message.shown)}}) +
                         "\n");
  }
  return problems.empty();
}

int Check(const CheckOptions& o, Codec& codec) {
  bool any_error = false;
  for (const std::string& path : o.scripts) {
    ProgramList lines;
    if (!LoadForCheck(o, codec, path, lines)) {
      any_error = true;
      continue;
    }
    for (const Finding& f : CheckProgram(std::move(lines), o.list)) {
      WriteOut(stdout, FormatFinding(ForTerminal(path), f) + "\n");
      any_error |= f.severity == Severity::kError;
    }
  }
  return any_error ? 1 : 0;
}

}  // namespace

CommandRun AddCheckCommand(CLI::App& command, const CommandContext&) {
  auto o = std::make_shared<CheckOptions>();
  AddEncodingOption(command, o->encoding);
  AddFromOption(command, o->from);
  command.add_flag("--list", o->list, Tr("Also note what every line runs as"));
  command
      .add_option("FILE", o->scripts,
                  Tr("Scripts to check: script files (names ending in .LNS, any letter case) and "
                     "text sources (any other name), checked as the script files that lns pack "
                     "makes of them"))
      ->required();
  return
      [o] { return WithScriptCodec(o->encoding, o->from, [&](Codec& c) { return Check(*o, c); }); };
}

}  // namespace lns
