// lns check: the findings of each script file and text source, in the form
// editors jump to.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/path_text.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/finding_output.h"
#include "cli/near_miss.h"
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
  std::string format = "auto";
  std::string color = "auto";
  bool werror = false;
  std::vector<std::string> scripts;
};

// The form of the findings that the options and standard output ask for:
// the line and its caret for a person at a terminal, and colours there.
FindingForm FormOf(const CheckOptions& o) {
  const bool terminal = StdoutIsTerminal();
  FindingForm form;
  form.source_lines = o.format == "full" || (o.format == "auto" && terminal);
  form.colours = o.color == "always" || (o.color == "auto" && StdoutTakesColours());
  return form;
}

// The lines of the script or text source at `path`, into `lines`; false,
// after writing what stops them as findings, when they cannot all be read.
bool LoadForCheck(const CheckOptions& o, Codec& codec, const std::string& path, ProgramList& lines,
                  FindingWriter& out) {
  const auto add = [&](TextView line) { lines.AddLine(line, lines.CountLines()); };
  const auto refused = [&](int line, std::string message) {
    Finding refusal;
    refusal.line = line;
    refusal.severity = Severity::kError;
    refusal.message = std::move(message);
    out.Write(ForTerminal(path), refusal, nullptr);
  };
  if (IsScriptFileName(PathFromUtf8(path))) {
    std::error_code ec;  // a size unknown beforehand makes no room
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), ec);
    if (!ec) lines.ReserveForFile(size);
    const LoadEnd end = StreamScriptFile(
        path, codec, [&](const Text& line, const std::optional<std::string>&) { add(line); });
    if (!end.failure) return true;
    refused(0, VisibleText(FromUtf8(LoadFailureText(*end.failure))));
    return false;
  }
  TextFile text;
  std::optional<Bilingual> unreadable = text.Open(path);
  std::vector<LineProblem> problems;
  TextReading reading;
  if (!unreadable) {
    problems = ReadTextSource(text.Rewindable(), codec, o.encoding, o.from, add, &reading);
    unreadable = text.ReadProblem();
  }
  if (unreadable) problems = {{0, *unreadable}};
  if (std::optional<std::string> note = ReadingNoteLine(path, reading); note && !unreadable) {
    WriteOut(stdout, *note + "\n");
  }
  for (const LineProblem& p : problems) {
    if (p.not_text) {
      // No text at all: the one line that every command gives for it.
      WriteOut(stdout, LineProblemText(ForTerminal(path), p) + "\n");
    } else {
      refused(p.line, ForTerminal(p.message.Now()));
    }
  }
  return problems.empty();
}

int Check(const CheckOptions& o, Codec& codec) {
  FindingWriter out(stdout, FormOf(o));
  bool unloaded = false;  // a file that is no text is said outside the findings
  for (const std::string& path : o.scripts) {
    ProgramList lines;
    if (!LoadForCheck(o, codec, path, lines, out)) {
      unloaded = true;
      continue;
    }
    const std::vector<Finding> findings = CheckLentProgram(lines, o.list);
    for (const Finding& f : findings) out.Write(ForTerminal(path), f, &lines);
  }
  if (FormOf(o).source_lines) out.WriteSummary();
  return unloaded || out.errors() > 0 || (o.werror && out.warnings() > 0) ? 1 : 0;
}

}  // namespace

CommandRun AddCheckCommand(CLI::App& command, const CommandContext&) {
  auto o = std::make_shared<CheckOptions>();
  AddEncodingOption(command, o->encoding);
  AddFromOption(command, o->from);
  command.add_flag("--list", o->list, Tr("Also note what every line runs as"));
  command
      .add_option("--format", o->format,
                  Tr("Form of the findings: auto (the default: full on a terminal, else short), "
                     "short (one line each, as editors and scripts read them) or full (each "
                     "with the line it is about and a caret under its column, and a count at "
                     "the end)"))
      ->check(OneOf({"auto", "short", "full"}))
      ->option_text("auto|short|full");
  command
      .add_option("--color", o->color,
                  Tr("Colours: auto (the default: on a terminal, unless NO_COLOR is set), "
                     "always or never"))
      ->check(OneOf({"auto", "always", "never"}))
      ->option_text("auto|always|never");
  command.add_flag("--werror", o->werror,
                   Tr("Warnings make the exit status 1, as errors do (for scripts and CI)"));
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
