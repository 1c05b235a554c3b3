// lns pack: a script file from a text, written to OUT through a replacement
// or to standard output as the records are packed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/path_text.h"
#include "cli/commands.h"
#include "cli/file_replacement.h"
#include "cli/platform.h"
#include "cli/text_file.h"
#include "cli/tool_command.h"
#include "cli/usage_error.h"
#include "tools/pack.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

// Registers the pack options and returns the action that runs them. Parsing fills a shared
// PackOptions; the action then gets a codec from WithScriptCodec and hands both to Pack, which
// settles the output, streams the records to it and turns the outcome into an exit status.
struct PackOptions {
  std::string encoding = kDefaultEncoding;
  std::string from = kDefaultTextEncoding;
  std::string out;
  std::string text;
};

int Pack(const PackOptions& o, Codec& codec) {
  const fs::path text_path = PathFromUtf8(o.text);
  std::error_code ec;
  TextFile text;
  if (std::optional<Bilingual> why = text.Open(o.text)) return Refusal(why->shown);
  // Standard input packs to standard output unless -o names a file.
  const std::string out_name = o.out.empty() && o.text == "-" ? "-" : o.out;
  // With no -o, "notes.txt" gives "notes.LNS", but an input "notes.LNS" gives itself, which the
  // next check catches.
  fs::path out =
      out_name.empty() ? fs::path(text_path).replace_extension(".LNS") : PathFromUtf8(out_name);
  // Compares the files, not their names, so another spelling or a link is caught too. For an OUT
  // that does not exist yet, equivalent sets ec and yields false, so packing goes on.
  const bool over_input =
      o.text == "-" ? IsStandardInput(out_name) : fs::equivalent(out, text_path, ec);
  if (out_name != "-" && over_input) {
    return UsageError(
        Format(Tr("pack would write over its own input {1}; name another file with -o"),
               ForTerminal(o.text)));
  }
  // Standard output, or OUT through a temporary file.
  std::optional<FileReplacement> replacement;
  std::string why;
  if (out_name == "-") {
    BinaryStdout();
  } else {
    replacement.emplace(out);
    if (!replacement->Open(why)) return Refusal(why);
  }
  bool written = true;
  const std::vector<LineProblem> problems = PackStream(
      text.Source(), codec, o.encoding,
      [&](std::string_view record) {
        if (!replacement) {
          WriteOut(stdout, record);
        } else {
          // After a failed write the later records are skipped, so `why` keeps the message of the
          // first failure.
          written = written && replacement->Write(record, why);
        }
      },
      o.from);
  if (std::optional<Bilingual> why_not = text.ReadProblem()) return Refusal(why_not->shown);
  ReportLineProblems(o.text, problems);
  // A bad line ends the run before Commit. On standard output, the records already packed have
  // been written by then.
  if (!problems.empty()) return 1;
  if (!replacement) {
    FlushOut(stdout);
    return 0;
  }
  // Commit is tried only if each write succeeded; either failure leaves its reason in `why`.
  if (!written || !replacement->Commit(why)) return Refusal(why);
  return 0;
}

}  // namespace

CommandRun AddPackCommand(CLI::App& command, const CommandContext&) {
  auto o = std::make_shared<PackOptions>();
  AddEncodingOption(command, o->encoding);
  AddFromOption(command, o->from);
  command
      .add_option("-o", o->out,
                  Tr("The script file to write (- for standard output; default: FILE with the "
                     "extension .LNS)"))
      ->option_text("FILE");
  command
      .add_option("FILE", o->text,
                  Tr("Text file (UTF-8 unless --from or a byte-order mark says "
                     "otherwise; - reads standard input, and packs to standard output unless -o "
                     "names a file)"))
      ->required();
  // The action shares ownership of the options, as CLI11 fills them through references after this
  // function has returned.
  return
      [o] { return WithScriptCodec(o->encoding, o->from, [&](Codec& c) { return Pack(*o, c); }); };
}

}  // namespace lns
