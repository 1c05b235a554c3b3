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
#include "tools/script_load.h"
#include "tools/text_source.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

struct PackOptions {
  std::string encoding = kDefaultEncoding;
  std::string from = kDefaultTextEncoding;
  std::string out;
  std::string text;
};

// Whether the file at `path` is a script file: records from its first byte
// (a type code's high byte 0, which no text's first character gives) that
// load to the end record. Only a regular file is looked at: a pipe's bytes
// would be gone for the packing.
bool IsLoadingScriptFile(const std::string& path, Codec& codec) {
  std::error_code ec;
  if (!fs::is_regular_file(PathFromUtf8(path), ec)) return false;
  TextFile file;
  if (file.Open(path)) return false;
  char head[2];
  if (file.Source().read(head, 2) != 2 || !IsScriptFile(std::nullopt, std::string_view(head, 2))) {
    return false;
  }
  return !StreamScriptFile(path, codec, [](const Text&, const std::optional<std::string>&) {
          }).failure;
}

int Pack(const PackOptions& o, Codec& codec) {
  const fs::path text_path = PathFromUtf8(o.text);
  std::error_code ec;
  TextFile text;
  if (std::optional<Bilingual> why = text.Open(o.text)) return Refusal(why->shown);
  if (o.text != "-" && IsLoadingScriptFile(o.text, codec)) {
    return Refusal(Format(Tr("{1} is a script file already (lns unpack prints its text)"),
                          ForTerminal(o.text)));
  }
  // Standard input packs to standard output unless -o names a file.
  const std::string out_name = o.out.empty() && o.text == "-" ? "-" : o.out;
  if (out_name == "-" && StdoutIsTerminal()) {
    return UsageError(
        Tr("pack writes a script file's records, which a terminal cannot show: name "
           "the file with -o FILE, or send them through a pipe"));
  }
  fs::path out =
      out_name.empty() ? fs::path(text_path).replace_extension(".LNS") : PathFromUtf8(out_name);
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
  TextReading reading;
  const std::vector<LineProblem> problems = PackStream(
      text.Rewindable(), codec, o.encoding,
      [&](std::string_view record) {
        if (!replacement) {
          WriteOut(stdout, record);
        } else {
          written = written && replacement->Write(record, why);
        }
      },
      o.from, &reading);
  if (std::optional<Bilingual> why_not = text.ReadProblem()) return Refusal(why_not->shown);
  if (std::optional<std::string> note = ReadingNoteLine(o.text, reading)) {
    WriteToStandardError(*note + "\n");
  }
  ReportLineProblems(o.text, problems);
  if (!problems.empty()) return 1;
  if (!replacement) {
    FlushOut(stdout);
    return 0;
  }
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
  return
      [o] { return WithScriptCodec(o->encoding, o->from, [&](Codec& c) { return Pack(*o, c); }); };
}

}  // namespace lns
