// The run command.
#include "cli/run_command.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "base/codec.h"
#include "base/path_text.h"
#include "base/stop_request.h"
#include "base/visible_text.h"
#include "cli/front_ends.h"
#include "cli/platform.h"
#include "cli/text_file.h"
#include "cli/usage_error.h"
#include "lang/run_loop.h"
#include "lang/script_file.h"
#include "tools/check.h"
#include "tools/text_source.h"
#include "ui/checked_output.h"
#include "ui/transcript.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reports each line as it starts: a transcript record, and for the
// interactive front ends a "NAME:LINE: TEXT" line on standard error.
class Tracer : public RunObserver {
 public:
  Tracer(Transcript* transcript, const Text* caption)
      : transcript_(transcript), caption_(caption) {}
  void LineStarts(int number, const Text& text) override {
    if (transcript_) transcript_->LineStarts(number);
    if (caption_) {
      WriteToStandardError(VisibleText(*caption_) + ":" + std::to_string(number) + ": " +
                           VisibleText(text) + "\n");
    }
  }

 private:
  Transcript* transcript_;
  const Text* caption_;
};

std::optional<Ui> ParseUi(const std::string& name) {
  if (name == "auto") return Ui::kAuto;
  if (name == "gui") return Ui::kGui;
  if (name == "tty") return Ui::kTty;
  if (name == "batch") return Ui::kBatch;
  return std::nullopt;
}

// What the transcript would be written over when it names one of the run's
// inputs (also through a link or under another name): "the script".
std::optional<std::string> InputUnderTranscript(const RunOptions& o, const fs::path& script) {
  if (o.transcript.empty()) return std::nullopt;
  const fs::path transcript = PathFromUtf8(o.transcript);
  std::error_code ec;  // an input that is not there is not the transcript
  if (fs::equivalent(transcript, script, ec)) return "the script";
  if (o.answers == "-" && IsStandardInput(o.transcript)) return "the answers (standard input)";
  if (!o.answers.empty() && fs::equivalent(transcript, PathFromUtf8(o.answers), ec)) {
    return "the answers file";
  }
  return std::nullopt;
}

// Opens the answers file at `path` (none for "" and "-"); what is wrong with it
// when it cannot be read.
std::optional<std::string> OpenAnswers(const std::string& path, File& file) {
  if (path.empty() || path == "-") return std::nullopt;
  std::error_code ec;
  if (fs::is_directory(PathFromUtf8(path), ec)) {
    return "cannot read answers file " + path + ": " + std::strerror(EISDIR);
  }
  file.reset(OpenFile(path, "rb"));
  if (!file) return "cannot open answers file " + path + ": " + std::strerror(errno);
  return std::nullopt;
}

// A script missing under the name rule: how the rule chose it, and how to run another.
void ExplainNameRule(Outcome& outcome, const std::string& program_name) {
  if (outcome.ending != Ending::kError || outcome.failure != Failure::kCannotOpen) return;
  outcome.message += " (started as " + program_name + ", lns runs " + program_name +
                     ".LNS from the current directory; to run another script: lns run "
                     "SCRIPT; see lns --help)";
}

// What lns check says about the line whose statement stopped the run, one
// text per finding; nothing for a failure that is not the line's own (an
// answer, a signal, the memory).
std::vector<std::string> ExplanationOf(const Outcome& outcome, const ProgramList& program) {
  if (outcome.ending != Ending::kError || outcome.line <= 0) return {};
  switch (outcome.failure) {
    case Failure::kNoAnswer:
    case Failure::kBadAnswer:
    case Failure::kOutOfMemory:
    case Failure::kInterrupted:
      return {};
    default:
      break;
  }
  std::vector<std::string> explanation;
  for (Finding& f : CheckProgram(program, false)) {
    if (f.line == outcome.line && f.severity != Severity::kNote) {
      explanation.push_back(std::move(f.message));
    }
  }
  return explanation;
}

// The whole report: the outcome's message, then the explanation's lines.
std::string WholeReport(const Outcome& outcome, const std::vector<std::string>& explanation) {
  std::string report = outcome.message;
  for (const std::string& line : explanation) report += "\n" + line;
  return report;
}

// The report of how the run ended, on standard error (and in an error box on
// the desktop), and the exit status that goes with it. The first line is the
// outcome's message, made safe for the terminal; the explanation's lines are
// safe already.
int Report(const Outcome& outcome, const std::vector<std::string>& explanation, const Text& caption,
           FrontEnd& dialogs) {
  if (outcome.ending != Ending::kError) return 0;
  WriteToStandardError(VisibleText(FromUtf8(outcome.message)) + "\n");
  for (const std::string& line : explanation) WriteToStandardError(line + "\n");
  // The user who stopped the run has no need of a box saying so.
  if (outcome.failure == Failure::kInterrupted) return 128 + StopRequested();
  dialogs.ShowErrorReport(caption, WholeReport(outcome, explanation));
  return 1;
}

// A text source that cannot be read or that packing refuses ends the run as a
// script file that cannot be opened, so that a transcript still ends with its
// end record; the report is the one packing gives, its first line in the
// message and any further ones in `more`.
Outcome TextRefusal(const std::string& path, const std::optional<std::string>& unreadable,
                    const std::vector<LineProblem>& problems, std::vector<std::string>& more) {
  Outcome refusal;
  refusal.ending = Ending::kError;
  refusal.failure = Failure::kCannotOpen;
  if (unreadable) {
    refusal.message = "lns: " + *unreadable;
    return refusal;
  }
  const std::string shown_path = VisibleText(FromUtf8(path));
  refusal.message = LineProblemText(shown_path, problems.front());
  for (size_t i = 1; i < problems.size(); ++i) {
    more.push_back(LineProblemText(shown_path, problems[i]));
  }
  return refusal;
}

// Loads the text source at `path` into the machine as the script file that
// packing it makes; a failure to load, or the refusal, in `load_failure`.
void LoadText(Machine& machine, const Text& caption, const std::string& path, Codec& codec,
              const RunOptions& o, std::optional<Outcome>& load_failure,
              std::vector<std::string>& more) {
  TextFile text;
  std::optional<std::string> unreadable = text.Open(path);
  std::vector<LineProblem> problems;
  if (!unreadable) {
    load_failure = LoadLines(machine, caption, text.Size(), [&](const auto& add) {
      problems = ReadTextSource(text.Source(), codec, o.encoding, o.from, add);
    });
    unreadable = text.ReadProblem();
  }
  if (unreadable || !problems.empty()) {
    load_failure = TextRefusal(path, unreadable, problems, more);
  }
}

// A whole number in decimal digits that a uint64_t holds; CLI11 alone would
// take "-1" as the largest one.
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
      uint64_t n = 0;
      const char* end = text.data() + text.size();
      const auto [stop, error] = std::from_chars(text.data(), end, n);
      if (!text.empty() && error == std::errc() && stop == end) return {};
      return "'" + text + "' is not a whole number from 0 to " +
             std::to_string(std::numeric_limits<uint64_t>::max());
    },
    "N");

// A value that names a file: an empty one names none.
const CLI::Validator kFileName(
    [](std::string& text) -> std::string {
      return text.empty() ? "an empty FILE names no file" : "";
    },
    "FILE");

}  // namespace

void AddRunOptions(CLI::App& command, RunOptions& o) {
  command
      .add_option("--ui", o.ui,
#ifdef _WIN32
                  "Front end that shows the dialogs: auto (the default; the Windows boxes), gui "
                  "(the same), tty (the console, or a pipe) or batch")
#else
                  "Front end that shows the dialogs: auto (the default; the desktop when a "
                  "display opens, else the terminal), gui (desktop dialogs), tty (the terminal, "
                  "or a pipe) or batch")
#endif
      ->check(CLI::IsMember({"auto", "gui", "tty", "batch"}))
      ->default_val("auto");
  command
      .add_option("--answers", o.answers,
                  "Answers for the batch front end, one per line (- reads standard input); "
                  "implies --ui=batch")
      ->check(kFileName);
  command.add_option("--title", o.title, "Caption of every dialog");
  command.add_option("--encoding", o.encoding, "Code page of the script file")
      ->default_val("CP932");
  command
      .add_option("--from", o.from,
                  "Encoding of a text source without a byte-order mark: UTF-8 (the default), "
                  "UTF-16, UTF-16LE, UTF-16BE or a code page such as CP932")
      ->default_val(kDefaultTextEncoding);
  command
      .add_option("--seed", o.seed,
                  "Reproducible random draws: each line's reseed takes N and the number of "
                  "lines run so far instead of the clock")
      ->check(kWholeNumber);
  command.add_flag("--trace", o.trace, "Report every line as it starts to run");
  command
      .add_option("--transcript", o.transcript,
                  "Write the transcript records to FILE, whatever the front end")
      ->check(kFileName);
  command
      .add_option("--max-steps", o.max_steps,
                  "End the run with the error step-limit when line N+1 would start")
      ->check(kWholeNumber);
  command.add_option("FILE", o.script,
                     "Script to run: a script file when its name ends in .LNS (any letter case), "
                     "else a text source, run as the script file that lns pack makes of it "
                     "(default: NAME.LNS in the current directory, NAME being the name the "
                     "program was invoked as)");
}

int RunCommand(const RunOptions& o, const std::string& program_name) {
  std::optional<Ui> ui = ParseUi(o.ui);
  if (!ui) return UsageError("unknown front end '" + o.ui + "'");
  if (!o.answers.empty()) {
    if (*ui != Ui::kAuto && *ui != Ui::kBatch) {
      return UsageError("--answers needs the batch front end, not --ui=" + o.ui);
    }
    ui = Ui::kBatch;
  }
  std::string codec_problem;
  std::unique_ptr<Codec> codec = OpenScriptCodec(o.encoding, codec_problem);
  if (!codec) return UsageError(codec_problem);
  if (std::optional<std::string> why = TextEncodingProblem(o.from)) return UsageError(*why);

  // The script, and the caption that goes with it.
  const bool by_name_rule = o.script.empty();
  const bool text_source = !by_name_rule && !IsScriptFileName(PathFromUtf8(o.script));
  fs::path script = PathFromUtf8(by_name_rule ? program_name + ".LNS" : o.script);
  if (!text_source) script = ResolveScriptPath(script);
  std::error_code ec;
  if (fs::path full = fs::absolute(script, ec); !ec) script = full;  // reports name it whole
  Text caption =
      o.title ? FromUtf8(*o.title) : FromUtf8(by_name_rule ? program_name : Utf8Of(script.stem()));
  if (std::optional<std::string> input = InputUnderTranscript(o, script)) {
    return UsageError("the transcript " + o.transcript + " is " + *input + "; it would erase it");
  }

  File answers_file;
  if (std::optional<std::string> refusal = OpenAnswers(o.answers, answers_file)) {
    return UsageError(*refusal);
  }
  std::FILE* answers_in = o.answers == "-" ? stdin : answers_file.get();
  AnswerSource answers(answers_in, o.answers == "-" ? "standard input" : o.answers);
  FrontEndChoice choice = MakeFrontEnd(*ui, answers);
  if (!choice.front_end) return UsageError("--ui=" + o.ui + ": " + choice.error);

  // The records go to the transcript once the script has loaded; until then
  // there is nothing to record.
  const bool recorded = !o.transcript.empty() || choice.ui == Ui::kBatch;
  Transcript transcript(nullptr);
  RecordingDialogs recording(*choice.front_end, transcript);
  FrontEnd* dialogs = recorded ? &recording : choice.front_end.get();

  SeededGenerator generator(SystemClock(), o.seed);
  Machine machine(*dialogs, generator);
  machine.max_steps = o.max_steps;
  Tracer tracer(recorded ? &transcript : nullptr, choice.ui == Ui::kBatch ? nullptr : &caption);
  if (o.trace) machine.observer = &tracer;

  StopOnSignals();
  std::optional<Outcome> load_failure;
  std::vector<std::string> refusal_lines;  // a refused text source's further problems
  if (!text_source) {
    load_failure = LoadScript(machine, caption, script, *codec);
  } else {
    LoadText(machine, caption, o.script, *codec, o, load_failure, refusal_lines);
  }
  File transcript_file;
  std::FILE* transcript_out = recorded ? stdout : nullptr;
  if (!o.transcript.empty()) {
    // A script that cannot be opened may be the very file that a slip named
    // as the transcript (--transcript Game.LNS, the script left out).
    const bool script_missing = load_failure && load_failure->failure == Failure::kCannotOpen;
    if (!script_missing) transcript_file.reset(OpenFile(o.transcript, "wb"));
    if (!script_missing && !transcript_file) {
      return UsageError("cannot write transcript file " + o.transcript + ": " +
                        std::strerror(errno));
    }
    transcript_out = transcript_file.get();
  }
  transcript = Transcript(transcript_out);

  std::optional<Outcome> outcome;
  std::vector<std::string> explanation;
  try {
    outcome = load_failure ? *load_failure : RunProgram(machine);
    if (by_name_rule) ExplainNameRule(*outcome, program_name);
    explanation = load_failure ? refusal_lines : ExplanationOf(*outcome, machine.form.List1);
    if (transcript_out) {
      // The transcript's message holds the whole report, its lines joined.
      Outcome recorded_outcome = *outcome;
      recorded_outcome.message = WholeReport(*outcome, explanation);
      transcript.End(recorded_outcome, machine.state);
    }
    if (transcript_file && std::fclose(transcript_file.release()) != 0) {
      throw WriteError(nullptr, errno);
    }
    FlushOut(stdout);
  } catch (const WriteError& e) {
    // The end record is not written: the report goes to standard error alone.
    const std::string stream =
        e.stream() == stdout ? "standard output" : "transcript file " + o.transcript;
    std::fprintf(stderr, "lns: cannot write %s: %s\n", stream.c_str(),
                 std::strerror(e.error_number()));
    if (outcome) Report(*outcome, explanation, caption, *dialogs);
    return 1;
  }
  return Report(*outcome, explanation, caption, *dialogs);
}

}  // namespace lns
