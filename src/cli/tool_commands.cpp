// The check, pack, unpack and renumber commands: options, files and exit
// status. The work itself is done by the tools library.
#include "cli/tool_commands.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <variant>

#include "base/codec.h"
#include "base/messages.h"
#include "base/path_text.h"
#include "base/visible_text.h"
#include "cli/platform.h"
#include "cli/text_file.h"
#include "cli/usage_error.h"
#include "tools/check.h"
#include "tools/pack.h"
#include "tools/renumber.h"
#include "tools/script_load.h"
#include "tools/text_source.h"
#include "ui/checked_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <unistd.h>
#endif

namespace lns {

namespace fs = std::filesystem;

struct ToolCommands::Options {
  CLI::App* check = nullptr;
  CLI::App* pack = nullptr;
  CLI::App* unpack = nullptr;
  CLI::App* renumber = nullptr;
  std::string encoding = kDefaultEncoding;
  std::string from = kDefaultTextEncoding;
  bool list = false;
  bool numbered = false;
  std::string out;
  std::vector<std::string> scripts;
  std::string script;
  std::string text;
  std::string inserted;  // renumber: N[,COUNT]
  std::string deleted;
  std::string since;
};

namespace {

// A path as it may be shown on a terminal.
std::string ForTerminal(const std::string& path) {
  return VisibleText(FromUtf8(path));
}

#ifdef __EMSCRIPTEN__
// Emscripten's isatty says yes for every standard stream; Node itself knows.
// clang-format off
EM_JS(int, NodeStdoutIsTerminal, (), { return require('tty').isatty(1) ? 1 : 0; });
// clang-format on
#endif

bool StdoutIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdout)) != 0;
#elif defined(__EMSCRIPTEN__)
  return NodeStdoutIsTerminal() != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}

// The text with each line's control characters made visible; the line
// feeds between the lines stay.
std::string VisibleLines(const std::string& text) {
  std::string shown;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) shown += VisibleText(FromUtf8(line)) + "\n";
  return shown;
}

void BinaryStdout() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

std::string SystemReason(int error) {
  return std::strerror(error);
}

// A stable 32-bit hash (FNV-1a) of the bytes, so that the same file name gets
// the same temporary file name in every run.
uint32_t NameHash(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (const char c : bytes) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// The file that writing to `out` changes: through symbolic links, the one
// they lead to (which need not exist yet).
fs::path WrittenFile(fs::path out) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(out, ec); ++hops) {
    const fs::path to = fs::read_symlink(out, ec);
    if (ec) break;
    out = to.is_absolute() ? to : out.parent_path() / to;
  }
  return out;
}

// The temporary file beside `target`: the same name in every run for the same
// target, so that one left by a killed pack is found and removed; the file
// name shortened (with a hash of the whole name) to stay within the system's
// limit of 255 bytes.
fs::path TemporaryFileFor(const fs::path& target) {
  const std::string name = Utf8Of(target.filename());
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", unsigned(NameHash(name)));
  const std::string suffix = "." + std::string(hash) + ".lns-tmp";
  size_t keep = std::min(name.size(), 255 - 1 - suffix.size());
  while (keep > 0 && keep < name.size() && (uint8_t(name[keep]) & 0xC0) == 0x80) --keep;
  return target.parent_path() / PathFromUtf8("." + name.substr(0, keep) + suffix);
}

// A file written beside its target and renamed over it at the end, so that
// the target is either left as it was or replaced whole, with its mode kept
// (a device or a pipe is written to in place).
// A signal or an early return removes the temporary file.
class Replacement {
 public:
  explicit Replacement(const fs::path& out) : out_(out), target_(WrittenFile(out)) {}
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() {
    if (file_) std::fclose(file_);
    if (!temp_.empty()) Discard();
  }

  bool Open(std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::status(target_, ec);
    if (fs::is_directory(status)) return Failed(SystemReason(EISDIR), why);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      // A device or a pipe is written to, never replaced.
      file_ = OpenFile(Utf8Of(target_), "wb");
      return file_ ? true : Failed(SystemReason(errno), why);
    }
    temp_ = TemporaryFileFor(target_);
    RemoveFileOnSignal(Utf8Of(temp_));
    fs::remove(temp_, ec);  // left by a pack that was killed
    file_ = OpenFile(Utf8Of(temp_), "wb");
    if (!file_) {
      const std::string reason = SystemReason(errno);
      temp_.clear();
      return Failed(reason, why);
    }
    return true;
  }

  bool Write(std::string_view bytes, std::string& why) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
    return Failed(SystemReason(errno), why);
  }

  bool Commit(std::string& why) {
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) return Failed(SystemReason(errno), why);
    if (temp_.empty()) return true;  // written in place
    std::error_code ec;
    const fs::file_status kept = fs::status(target_, ec);
    if (fs::exists(kept)) fs::permissions(temp_, kept.permissions(), ec);
    fs::rename(temp_, target_, ec);
    if (ec) return Failed(ec.message(), why);
    temp_.clear();
    RemoveFileOnSignal({});
    return true;
  }

 private:
  bool Failed(const std::string& reason, std::string& why) {
    why = Format(Tr("cannot write {1}: {2}"), Utf8Of(out_), reason);
    return false;
  }

  void Discard() {
    std::error_code ec;
    fs::remove(temp_, ec);
    temp_.clear();
    RemoveFileOnSignal({});
  }

  fs::path out_, target_, temp_;
  std::FILE* file_ = nullptr;
};

// The lines of the script or text source at `path`, into `lines`; false,
// after reporting what stops them on standard output, when they cannot all be read.
bool LoadForCheck(const ToolCommands::Options& o, Codec& codec, const std::string& path,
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

int Check(const ToolCommands::Options& o, Codec& codec) {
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

void ReportLineProblems(const std::string& path, const std::vector<LineProblem>& problems) {
  for (const LineProblem& p : problems) {
    WriteToStandardError(LineProblemText(ForTerminal(path), p) + "\n");
  }
}

int Refusal(const std::string& message) {
  WriteToStandardError("lns: " + ForTerminal(message) + "\n");
  return 1;
}

int Pack(const ToolCommands::Options& o, Codec& codec) {
  const fs::path text_path = PathFromUtf8(o.text);
  std::error_code ec;
  TextFile text;
  if (std::optional<Bilingual> why = text.Open(o.text)) return Refusal(why->shown);
  // Standard input packs to standard output unless -o names a file.
  const std::string out_name = o.out.empty() && o.text == "-" ? "-" : o.out;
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
  std::optional<Replacement> replacement;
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
          written = written && replacement->Write(record, why);
        }
      },
      o.from);
  if (std::optional<Bilingual> why_not = text.ReadProblem()) return Refusal(why_not->shown);
  ReportLineProblems(o.text, problems);
  if (!problems.empty()) return 1;
  if (!replacement) {
    FlushOut(stdout);
    return 0;
  }
  if (!written || !replacement->Commit(why)) return Refusal(why);
  return 0;
}

int Unpack(const ToolCommands::Options& o, Codec& codec) {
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
  if (end.failure) {
    WriteToStandardError(ForTerminal(name) +
                         ": error: " + VisibleText(FromUtf8(LoadFailureText(*end.failure))) + "\n");
  }
  return end.failure || !problems.empty() ? 1 : 0;
}

// ---- renumber ------------------------------------------------------------------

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
bool ReadForRenumber(const ToolCommands::Options& o, Codec& codec, const std::string& path,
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
std::variant<LineMap, int> RenumberMap(const ToolCommands::Options& o, Codec& codec,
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

bool WriteWhole(const fs::path& out, const std::string& bytes, std::string& why) {
  Replacement replacement(out);
  return replacement.Open(why) && replacement.Write(bytes, why) && replacement.Commit(why);
}

int Renumber(const ToolCommands::Options& o, Codec& codec) {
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

void AddRenumberOptions(ToolCommands::Options& o) {
  CLI::App* r = o.renumber;
  r->add_option("--inserted", o.inserted,
                Tr("COUNT lines (default 1) were inserted at line N: they are lines N to "
                   "N+COUNT-1 of FILE now"))
      ->option_text("N[,COUNT]");
  r->add_option("--deleted", o.deleted,
                Tr("COUNT lines (default 1), lines N to N+COUNT-1 before the edit, were deleted"))
      ->option_text("N[,COUNT]");
  r->add_option("--since", o.since,
                Tr("Compare with OLD, a copy of FILE from before lines were inserted or deleted"))
      ->option_text("OLD");
  r->add_option("--encoding", o.encoding, Tr("Code page the lines are checked in (default: CP932)"))
      ->option_text("NAME");
  r->add_option("--from", o.from,
                Tr("Encoding of FILE: UTF-8 (the default) or a code page that writes ASCII as "
                   "single bytes, such as CP932"))
      ->option_text("NAME");
  r->add_option("-o", o.out,
                Tr("Write the renumbered text to OUT (- for standard output) "
                   "instead of replacing FILE"))
      ->option_text("OUT");
  r->add_option("FILE", o.text, Tr("The text source, as it is after the edit"))->required();
}

}  // namespace

ToolCommands::ToolCommands(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  o.check =
      app.add_subcommand("check", Tr("Report what each line of a script runs as, what is "
                                     "certain to stop the run and what is probably a mistake"));
  o.pack = app.add_subcommand("pack", Tr("Write a script file from a text file, one script line "
                                         "per text line"));
  o.unpack = app.add_subcommand("unpack", Tr("Print the lines of a script file as UTF-8 text"));
  o.renumber = app.add_subcommand(
      "renumber", Tr("Rewrite the Go to targets of a text source after lines were inserted or "
                     "deleted, so that each still names the same line"));
  for (CLI::App* c : {o.check, o.pack, o.unpack}) {
    c->add_option("--encoding", o.encoding, Tr("Code page of the script file (default: CP932)"))
        ->option_text("NAME");
  }
  for (CLI::App* c : {o.check, o.pack}) {
    c->add_option("--from", o.from,
                  Tr("Encoding of a text without a byte-order mark: UTF-8 (the default), UTF-16, "
                     "UTF-16LE, UTF-16BE or a code page such as CP932"))
        ->option_text("NAME");
  }
  o.check->add_flag("--list", o.list, Tr("Also note what every line runs as"));
  o.check
      ->add_option("FILE", o.scripts,
                   Tr("Scripts to check: script files (names ending in .LNS, any letter case) and "
                      "text sources (any other name), checked as the script files that lns pack "
                      "makes of them"))
      ->required();
  o.pack
      ->add_option("-o", o.out,
                   Tr("The script file to write (- for standard output; default: FILE with the "
                      "extension .LNS)"))
      ->option_text("FILE");
  o.pack
      ->add_option("FILE", o.text,
                   Tr("Text file (UTF-8 unless --from or a byte-order mark says "
                      "otherwise; - reads standard input, and packs to standard output unless -o "
                      "names a file)"))
      ->required();
  o.unpack->add_flag("--numbered", o.numbered, Tr("Put each line's number (from 1) before it"));
  o.unpack->add_option("FILE", o.script, Tr("Script file (- reads standard input)"))->required();
  AddRenumberOptions(o);
}

ToolCommands::~ToolCommands() = default;

std::optional<int> ToolCommands::RunChosen() const {
  const Options& o = *options_;
  if (!*o.check && !*o.pack && !*o.unpack && !*o.renumber) return std::nullopt;
  std::string codec_problem;
  std::unique_ptr<Codec> codec = OpenScriptCodec(o.encoding, codec_problem);
  if (!codec) return UsageError(codec_problem);
  if (std::optional<std::string> why = TextEncodingProblem(o.from)) return UsageError(*why);
  if (*o.check) return Check(o, *codec);
  if (*o.pack) return Pack(o, *codec);
  if (*o.renumber) return Renumber(o, *codec);
  return Unpack(o, *codec);
}

}  // namespace lns
