// lns renumber: the Go to targets of a text source rewritten after lines
// were inserted or deleted, so that each still names the same line.
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/messages.h"
#include "base/path_text.h"
#include "cli/commands.h"
#include "cli/file_replacement.h"
#include "cli/text_file.h"
#include "cli/tool_command.h"
#include "cli/usage_error.h"
#include "lang/program_list.h"
#include "tools/renumber.h"
#include "tools/text_source.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

struct RenumberOptions {
  std::string encoding = kDefaultEncoding;
  std::string from = kDefaultTextEncoding;
  std::string out;
  std::string text;
  std::string inserted;  // N[,COUNT]
  std::string deleted;
  std::string since;
};

// A text read whole: its bytes, its lines as the runner reads them and the
// bytes of each line (without its line feed and carriage return).
struct TextLines {
  std::string bytes;
  std::vector<Text> lines;
  std::vector<std::string_view> raw;
  bool last_line_feed = false;
};

bool IsUtf16(const std::string& name) {
  return SameIgnoringAsciiCase(std::string_view(name).substr(0, 6), std::string_view("UTF-16"));
}

// Reads the text source at `path` for renumbering, reporting on standard
// error what keeps it from being read; false then.
bool ReadForRenumber(const RenumberOptions& o, Codec& codec, const std::string& path,
                     TextLines& text) {
  TextFile file;
  std::optional<Bilingual> why = file.Open(path);
  if (!why) why = file.ReadAll(text.bytes);
  if (why) {
    Refusal(why->shown);
    return false;
  }
  const std::string_view bytes = text.bytes;
  if (IsUtf16(o.from) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    Refusal(Format(Tr("cannot renumber {1}: renumber rewrites texts in UTF-8 or a code page that "
                      "writes ASCII as single bytes, not UTF-16"),
                   path));
    return false;
  }
  const std::vector<LineProblem> problems =
      ReadTextSource(SourceOfBytes(bytes), codec, o.encoding, o.from,
                     [&](Text line) { text.lines.push_back(std::move(line)); });
  ReportLineProblems(path, problems);
  if (!problems.empty()) return false;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    text.last_line_feed = end != std::string_view::npos;
    if (!text.last_line_feed) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text.raw.push_back(line);
    start = end + 1;
  }
  if (text.raw.size() == text.lines.size()) return true;
  Refusal(Format(Tr("cannot renumber {1}: its lines cannot be told apart"), path));
  return false;
}

// N[,COUNT] as the option gave it: the first line and the count of lines.
struct LineSpan {
  int first = 0;
  int count = 1;
};

// A whole number from 1 to the most lines a program holds, or nothing.
std::optional<int> LineCountOf(std::string_view digits) {
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || n < 1 || n > kMaxLines) {
    return std::nullopt;
  }
  return n;
}

// The span of --NAME=VALUE; nothing when VALUE is no N[,COUNT] (said, with
// the usage error's status in `status`).
std::optional<LineSpan> SpanOf(const char* name, const std::string& value, int& status) {
  const size_t comma = value.find(',');
  const std::optional<int> first = LineCountOf(std::string_view(value).substr(0, comma));
  const std::optional<int> count =
      comma == std::string::npos ? 1 : LineCountOf(std::string_view(value).substr(comma + 1));
  if (first && count) return LineSpan{*first, *count};
  status = UsageError(Format(Tr("{1}={2} is no N[,COUNT] of whole numbers from 1 to {3}"), name,
                             ForTerminal(value), kMaxLines));
  return std::nullopt;
}

// Where the lines went, from the one of --inserted, --deleted and --since that
// the command line gave; the exit status when it cannot be told.
std::variant<LineMap, int> RenumberMap(const RenumberOptions& o, Codec& codec,
                                       const TextLines& text) {
  const int given = !o.inserted.empty() + !o.deleted.empty() + !o.since.empty();
  if (given != 1) return UsageError(Tr("renumber needs one of --inserted, --deleted and --since"));
  const int count = int(text.lines.size());
  const std::string name = ForTerminal(o.text);
  int status = 0;
  if (!o.inserted.empty()) {
    const std::optional<LineSpan> span = SpanOf("--inserted", o.inserted, status);
    if (!span) return status;
    if (span->first + span->count - 1 > count) {
      return UsageError(Format(Tr("--inserted: {1} has {2} lines, fewer than {3}"), name, count,
                               span->first + span->count - 1));
    }
    return MapInsertion(count - span->count, span->first - 1, span->count);
  }
  if (!o.deleted.empty()) {
    const std::optional<LineSpan> span = SpanOf("--deleted", o.deleted, status);
    if (!span) return status;
    if (span->first > count + 1) {
      return UsageError(
          Format(Tr("--deleted: {1} has {2} lines, so no line {3} was deleted before its end"),
                 name, count, span->first));
    }
    return MapDeletion(count + span->count, span->first - 1, span->count);
  }
  TextLines old;
  if (!ReadForRenumber(o, codec, o.since, old)) return 1;
  return MapEdit(old.lines, text.lines);
}

// The text with each change's digits in place of the old ones, every other
// byte as it was.
std::string RenumberedBytes(const TextLines& text, const std::vector<TargetChange>& changes) {
  std::vector<std::string> replaced(text.raw.size());
  std::vector<bool> changed(text.raw.size(), false);
  for (const TargetChange& c : changes) {
    // From the digits on, the line is ASCII (digits and blanks): as many bytes as characters.
    const size_t tail = text.lines[size_t(c.line)].size() - (c.column - 1);
    const std::string_view raw = text.raw[size_t(c.line)];
    replaced[size_t(c.line)] = std::string(raw.substr(0, raw.size() - tail)) +
                               ToUtf8(TextView(c.new_line).substr(c.column - 1));
    changed[size_t(c.line)] = true;
  }
  std::string out;
  for (size_t i = 0; i < text.raw.size(); ++i) {
    const std::string_view raw = text.raw[i];
    out += changed[i] ? std::string_view(replaced[i]) : raw;
    // The line's own ending: CR LF or LF, none after a last line without one.
    const size_t end = size_t(raw.data() - text.bytes.data()) + raw.size();
    if (i + 1 < text.raw.size() || text.last_line_feed) {
      out += text.bytes[end] == '\r' ? "\r\n" : "\n";
    }
  }
  return out;
}

int RenumberFile(const RenumberOptions& o, Codec& codec) {
  if (IsScriptFileName(PathFromUtf8(o.text))) {
    return UsageError(Format(Tr("renumber rewrites text sources, and {1} is a script file (lns "
                                "unpack prints its text)"),
                             ForTerminal(o.text)));
  }
  const std::string out_name = o.out.empty() ? o.text : o.out;
  std::error_code ec;
  if (!o.since.empty() && out_name != "-" &&
      (o.since == out_name || fs::equivalent(PathFromUtf8(out_name), PathFromUtf8(o.since), ec))) {
    return UsageError(
        Format(Tr("renumber would write over the older copy {1} that it compares with"),
               ForTerminal(o.since)));
  }
  TextLines text;
  if (!ReadForRenumber(o, codec, o.text, text)) return 1;
  std::variant<LineMap, int> map = RenumberMap(o, codec, text);
  if (const int* status = std::get_if<int>(&map)) return *status;
  const Renumbering result = Renumber(text.lines, std::get<LineMap>(map));
  const std::string name = ForTerminal(o.text);
  for (const LostTarget& lost : result.lost) {
    WriteToStandardError(name + ":" + std::to_string(lost.line + 1) +
                         ": warning: " + LostTargetMessage(lost) + "\n");
  }
  const bool to_stdout = out_name == "-";
  if (!to_stdout) {
    for (const TargetChange& c : result.changes) {
      WriteOut(stdout, name + ":" + std::to_string(c.line + 1) + ": " +
                           Format(Tr("Go to {1} is now Go to {2}"), c.old_target, c.new_target) +
                           "\n");
    }
  }
  const int status = result.lost.empty() ? 0 : 1;
  if (result.changes.empty() && o.out.empty() && !to_stdout) return status;  // left as it was
  const std::string bytes = RenumberedBytes(text, result.changes);
  if (to_stdout) {
    BinaryStdout();
    WriteOut(stdout, bytes);
    return status;
  }
  std::string why;
  if (!WriteWhole(PathFromUtf8(out_name), bytes, why)) return Refusal(why);
  return status;
}

}  // namespace

CommandRun AddRenumberCommand(CLI::App& command, const CommandContext&) {
  auto o = std::make_shared<RenumberOptions>();
  command
      .add_option("--inserted", o->inserted,
                  Tr("COUNT lines (default 1) were inserted at line N: they are lines N to "
                     "N+COUNT-1 of FILE now"))
      ->option_text("N[,COUNT]");
  command
      .add_option("--deleted", o->deleted,
                  Tr("COUNT lines (default 1), lines N to N+COUNT-1 before the edit, were deleted"))
      ->option_text("N[,COUNT]");
  command
      .add_option("--since", o->since,
                  Tr("Compare with OLD, a copy of FILE from before lines were inserted or deleted"))
      ->option_text("OLD");
  command
      .add_option("--encoding", o->encoding,
                  Tr("Code page the lines are checked in (default: CP932)"))
      ->option_text("NAME");
  command
      .add_option("--from", o->from,
                  Tr("Encoding of FILE: UTF-8 (the default) or a code page that writes ASCII as "
                     "single bytes, such as CP932"))
      ->option_text("NAME");
  command
      .add_option("-o", o->out,
                  Tr("Write the renumbered text to OUT (- for standard output) "
                     "instead of replacing FILE"))
      ->option_text("OUT");
  command.add_option("FILE", o->text, Tr("The text source, as it is after the edit"))->required();
  return [o] {
    return WithScriptCodec(o->encoding, o->from, [&](Codec& c) { return RenumberFile(*o, c); });
  };
}

}  // namespace lns
