// lns renumber: the Go to targets of a text source rewritten after lines
// were inserted or deleted, so that each still names the same line.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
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
#include "cli/rereadable_text.h"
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

bool IsUtf16(const std::string& name) {
  return SameIgnoringAsciiCase(std::string_view(name).substr(0, 6), std::string_view("UTF-16"));
}

// What renumbering keeps of a text from its first reading: the digest of
// each line as the runner reads it, and the target numbers of the Go to
// lines; never the lines themselves.
struct TextFacts {
  std::vector<LineDigest> digests;
  std::vector<std::pair<int, double>> go_to_targets;  // line index, target number
};

// Reads the text source that `source` gives (at `path`, whose reading
// stops with `read_problem`) for renumbering, reporting on standard error
// what keeps it from being read; false then.
bool ReadFacts(const RenumberOptions& o, Codec& codec, const std::string& path,
               const TextSource& source,
               const std::function<std::optional<Bilingual>()>& read_problem, TextFacts& facts) {
  std::string start;  // the first two bytes, for a UTF-16 byte-order mark
  const TextSource watched = [&](char* out, size_t n) {
    const size_t got = source(out, n);
    if (start.size() < 2) start.append(out, std::min(got, 2 - start.size()));
    return got;
  };
  const std::vector<LineProblem> problems =
      ReadTextSource(watched, codec, o.encoding, o.from, [&](Text line) {
        const int index = int(facts.digests.size());
        facts.digests.push_back(DigestOf(line));
        if (const std::optional<double> target = GoToTargetNumber(line)) {
          facts.go_to_targets.push_back({index, *target});
        }
      });
  if (std::optional<Bilingual> why = read_problem()) {
    Refusal(why->shown);
    return false;
  }
  if (IsUtf16(o.from) || start == "\xFF\xFE" || start == "\xFE\xFF") {
    Refusal(Format(Tr("cannot renumber {1}: renumber rewrites texts in UTF-8 or a code page that "
                      "writes ASCII as single bytes, not UTF-16"),
                   path));
    return false;
  }
  ReportLineProblems(path, problems);
  return problems.empty();
}

// The lines of a text's bytes as they stand, one at a time: each line's
// bytes without its line end, and the line end (LF, CR LF, or after a last
// line without a line feed nothing or a lone CR, which packing drops too).
class RawLines {
 public:
  explicit RawLines(TextSource source) : source_(std::move(source)) {}

  // The next line; false at the end of the bytes, or at a line longer than
  // packing reads (which the bytes that packing read cannot hold).
  bool Next(std::string& line, std::string& end) {
    line.clear();
    end.clear();
    for (;;) {
      if (at_ == buffer_.size() && !Refill()) {
        if (line.empty()) return false;
        if (line.back() == '\r') line.pop_back(), end = "\r";
        return true;
      }
      const size_t feed = buffer_.find('\n', at_);
      const size_t stop = feed == std::string::npos ? buffer_.size() : feed;
      line.append(buffer_, at_, stop - at_);
      at_ = feed == std::string::npos ? stop : stop + 1;
      if (line.size() > kMaxTextLineBytes) return false;
      if (feed == std::string::npos) continue;
      end = "\n";
      if (!line.empty() && line.back() == '\r') line.pop_back(), end = "\r\n";
      return true;
    }
  }

 private:
  bool Refill() {
    buffer_.resize(1 << 16);
    buffer_.resize(source_(buffer_.data(), buffer_.size()));
    at_ = 0;
    return !buffer_.empty();
  }

  TextSource source_;
  std::string buffer_;
  size_t at_ = 0;
};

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
                                       const TextFacts& text) {
  const int given = !o.inserted.empty() + !o.deleted.empty() + !o.since.empty();
  if (given != 1) return UsageError(Tr("renumber needs one of --inserted, --deleted and --since"));
  const int count = int(text.digests.size());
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
  TextFile old_file;
  if (std::optional<Bilingual> why = old_file.Open(o.since)) return Refusal(why->shown);
  TextFacts old;
  if (!ReadFacts(
          o, codec, o.since, old_file.Source(), [&] { return old_file.ReadProblem(); }, old)) {
    return 1;
  }
  return MapEdit(old.digests, text.digests);
}

// Where the renumbered text goes: OUT through a replacement, standard
// output, or nowhere (a file that nothing renumbers is left as it was).
class RenumberedText {
 public:
  explicit RenumberedText(const std::string& out_name) {
    if (out_name == "-") {
      BinaryStdout();
    } else {
      replacement_.emplace(PathFromUtf8(out_name));
    }
  }

  bool Open(std::string& why) { return !replacement_ || replacement_->Open(why); }

  void Write(std::string_view bytes) {
    if (!replacement_) {
      WriteOut(stdout, bytes);
    } else if (why_.empty()) {
      replacement_->Write(bytes, why_);
    }
  }

  bool Commit(std::string& why) {
    if (!replacement_) return true;
    if (!why_.empty()) {
      why = why_;
      return false;
    }
    return replacement_->Commit(why);
  }

 private:
  std::optional<FileReplacement> replacement_;
  std::string why_;  // the first write that failed
};

// The second reading of the text: each line's bytes as they stand, or with
// its target rewritten, to `out` (when there is one), each target left told
// on standard error; the targets rewritten in `changes`. The text is read as
// the runner reads it and, beside it, as bytes, one line of each at a time;
// only the Go to lines that move or are left (`touched`, in order) are
// renumbered. False, reported, when the text is not the one the first
// reading read (it changed meanwhile).
bool RenumberedLines(const RenumberOptions& o, Codec& codec, RereadableText& text,
                     const TextFacts& facts, const std::vector<int>& touched, const LineMap& map,
                     RenumberedText* out, std::vector<TargetChange>& changes) {
  const std::string name = ForTerminal(o.text);
  RawLines raw(text.Reading());
  std::string bytes, end;
  auto next_touched = touched.begin();
  size_t index = 0;
  bool same = true, apart = true;
  const std::vector<LineProblem> problems =
      ReadTextSource(text.Reading(), codec, o.encoding, o.from, [&](Text line) {
        if (!same || !apart) return;
        if (index >= facts.digests.size() || DigestOf(line) != facts.digests[index]) {
          same = false;
          return;
        }
        if (!raw.Next(bytes, end)) {
          apart = false;
          return;
        }
        if (next_touched != touched.end() && size_t(*next_touched) == index) {
          ++next_touched;
          auto renumbered = RenumberLine(line, int(index), map);
          if (const LostTarget* lost = std::get_if<LostTarget>(&renumbered)) {
            WriteToStandardError(name + ":" + std::to_string(lost->line + 1) +
                                 ": warning: " + LostTargetMessage(*lost) + "\n");
          } else if (TargetChange* change = std::get_if<TargetChange>(&renumbered)) {
            // From the digits on, the line is ASCII (digits and blanks): as many
            // bytes as characters, the same in the bytes as in the line.
            const std::string tail = ToUtf8(TextView(line).substr(change->column - 1));
            if (!std::string_view(bytes).ends_with(tail)) {
              apart = false;
              return;
            }
            bytes.resize(bytes.size() - tail.size());
            bytes += ToUtf8(TextView(change->new_line).substr(change->column - 1));
            change->new_line.clear();
            changes.push_back(std::move(*change));
          }
        }
        if (out) out->Write(bytes + end);
        ++index;
      });
  if (std::optional<Bilingual> why = text.ReadProblem()) {
    Refusal(why->shown);
    return false;
  }
  if (same && apart && problems.empty() && index == facts.digests.size() && !raw.Next(bytes, end)) {
    return true;
  }
  Refusal(apart ? Format(Tr("cannot renumber {1}: it changed while renumber read it"), o.text)
                : Format(Tr("cannot renumber {1}: its lines cannot be told apart"), o.text));
  return false;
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
  // What OUT is before FILE is read: one that changes meanwhile is not replaced.
  RenumberedText renumbered(out_name);
  RereadableText text;
  if (std::optional<Bilingual> why = text.Open(o.text)) return Refusal(why->shown);
  TextFacts facts;
  if (!ReadFacts(
          o, codec, o.text, text.Reading(), [&] { return text.ReadProblem(); }, facts)) {
    return 1;
  }
  std::variant<LineMap, int> found = RenumberMap(o, codec, facts);
  if (const int* status = std::get_if<int>(&found)) return *status;
  const LineMap& map = std::get<LineMap>(found);
  // Which targets move or are left, from the numbers alone.
  std::vector<int> touched;
  bool moves = false, left = false;
  for (const auto& [index, number] : facts.go_to_targets) {
    if (const auto fate = TargetFate(number, index, map)) {
      (std::holds_alternative<int>(*fate) ? moves : left) = true;
      touched.push_back(index);
    }
  }
  const bool written = moves || !o.out.empty() || out_name == "-";
  if (!written && !left) return 0;  // left as it was
  std::string why;
  if (written && !renumbered.Open(why)) return Refusal(why);
  std::vector<TargetChange> changes;
  if (!RenumberedLines(o, codec, text, facts, touched, map, written ? &renumbered : nullptr,
                       changes)) {
    return 1;
  }
  const int status = left ? 1 : 0;
  // A file whose targets all stay (none of them fits its new number) is left as it was.
  if (!written || (changes.empty() && o.out.empty() && out_name != "-")) return status;
  text.Close();
  if (!renumbered.Commit(why)) return Refusal(why);
  if (out_name != "-") {
    const std::string name = ForTerminal(o.text);
    for (const TargetChange& c : changes) {
      WriteOut(stdout, name + ":" + std::to_string(c.line + 1) + ": " +
                           Format(Tr("Go to {1} is now Go to {2}"), c.old_target, c.new_target) +
                           "\n");
    }
  }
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
