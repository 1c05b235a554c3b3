// The run command.
#include "cli/run_command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>

#include "base/codec.h"
#include "base/messages.h"
#include "base/path_text.h"
#include "base/stop_request.h"
#include "base/text.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#ifdef _WIN32
#include "cli/file_association.h"
#endif
#include "cli/front_ends.h"
#include "cli/near_miss.h"
#include "cli/peeked_source.h"
#include "cli/platform.h"
#include "cli/still_running_watch.h"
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

// Reports each line as it starts: a transcript record, and for the
// interactive front ends a "NAME:LINE: TEXT" line on standard error.
class Tracer : public RunObserver {
 public:
  Tracer(Transcript* transcript, const Text* caption)
      : transcript_(transcript), caption_(caption) {}
  void LineStarts(int number, const Machine& m) override {
    if (transcript_) transcript_->LineStarts(number);
    if (caption_) {
      WriteToStandardError(VisibleText(*caption_) + ":" + std::to_string(number) + ": " +
                           VisibleText(CurrentLine(m)) + "\n");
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
  if (o.script == "-" && IsStandardInput(o.transcript)) return Tr("the script (standard input)");
  if (o.script != "-" && fs::equivalent(transcript, script, ec)) return Tr("the script");
  if (o.answers == "-" && IsStandardInput(o.transcript)) return Tr("the answers (standard input)");
  if (!o.answers.empty() && fs::equivalent(transcript, PathFromUtf8(o.answers), ec)) {
    return Tr("the answers file");
  }
  return std::nullopt;
}

// A script missing under the name rule: how the rule chose it, and how to run another.
void ExplainNameRule(Outcome& outcome, const std::string& program_name) {
  if (outcome.ending != Ending::kError || outcome.failure != Failure::kCannotOpen) return;
  const Bilingual rule = InBothLanguages([&] {
    return " " + Format(Tr("(started as {1}, lns runs {1}.LNS from the current directory; to run "
                           "another script: lns run SCRIPT; see lns --help)"),
                        program_name);
  });
  outcome.message += rule.english;
  outcome.shown += rule.shown;
}

// A report's first line and its further lines, joined by line feeds.
std::string Joined(const std::string& first, const std::vector<std::string>& more) {
  std::string report = first;
  for (const std::string& line : more) report += "\n" + line;
  return report;
}

// The report of how the run ended, on standard error (and in an error box on
// the desktop), and the exit status that goes with it. The first line is the
// outcome's message, made safe for the terminal; the explanation's lines are
// safe already. `loaded` says whether the script loaded (and so ran).
int Report(const Outcome& outcome, const std::vector<std::string>& explanation, const Text& caption,
           FrontEnd& dialogs, bool loaded) {
  if (outcome.ending != Ending::kError) return 0;
  WriteToStandardError(VisibleText(FromUtf8(outcome.shown)) + "\n");
  for (const std::string& line : explanation) WriteToStandardError(line + "\n");
  // The user who stopped the run has no need of a box saying so.
  if (outcome.failure == Failure::kInterrupted) return 128 + StopRequested();
  // A script that never ran has shown no box: a user at a terminal reads why
  // there, and only one who started it from the desktop needs a box.
  if (!loaded && UserSeesStandardError()) return 1;
  dialogs.ShowErrorReport(caption, Joined(outcome.shown, explanation));
  return 1;
}

// Tells the user, where they will see it, that the script of the name rule
// is not in `folder`: a program renamed for its script is meant to run it.
// A program under its own name has no script of its own to miss.
void SayNameRuleScriptMissing(const std::string& program_name, const fs::path& folder,
                              const Text& caption, FrontEnd& front_end) {
  for (std::string_view own : {"lns", "lnsc"}) {
    if (SameIgnoringAsciiCase(std::string_view(program_name), own)) return;
  }
  const std::string note = Format(Tr("{1}.LNS was not found in {2}; choose the script to run"),
                                  program_name, Utf8Of(folder));
  if (UserSeesStandardError()) {
    WriteToStandardError("lns: " + VisibleText(FromUtf8(note)) + "\n");
  } else {
    front_end.ShowErrorReport(caption, note);
  }
}

// A text source that cannot be read or that packing refuses ends the run as a
// script file that cannot be opened, so that a transcript still ends with its
// end record; the report is the one packing gives, its first line in the
// message and any further ones in `more`.
Outcome TextRefusal(const std::string& path, const std::optional<Bilingual>& unreadable,
                    const std::vector<LineProblem>& problems, std::vector<Bilingual>& more) {
  Outcome refusal;
  refusal.ending = Ending::kError;
  refusal.failure = Failure::kCannotOpen;
  if (unreadable) {
    refusal.message = "lns: " + unreadable->english;
    refusal.shown = "lns: " + unreadable->shown;
    return refusal;
  }
  const std::string shown_path = VisibleText(FromUtf8(path));
  Bilingual first = InBothLanguages([&] { return LineProblemText(shown_path, problems.front()); });
  refusal.message = std::move(first.english);
  refusal.shown = std::move(first.shown);
  for (size_t i = 1; i < problems.size(); ++i) {
    more.push_back(InBothLanguages([&] { return LineProblemText(shown_path, problems[i]); }));
  }
  return refusal;
}

// Loads the text that `source` reads into the machine as the script file
// that packing it makes; a failure to load, or the refusal (reports name the
// text `path`), in `load_failure`. `text`, when the text is a file's, says
// whether reading it stopped early.
void LoadTextFrom(Machine& machine, const Text& caption, const std::string& path,
                  const TextFile* text, const TextSource& source, uint64_t size, Codec& codec,
                  const RunOptions& o, std::optional<Outcome>& load_failure,
                  std::vector<Bilingual>& more) {
  std::vector<LineProblem> problems;
  // A long text stops loading as soon as the run is asked to stop.
  const TextSource stoppable = [&](char* out, size_t n) {
    StopWhenRequested();
    return source(out, n);
  };
  load_failure = LoadLines(machine, caption, size, [&](const auto& add) {
    problems = ReadTextSource(stoppable, codec, o.encoding, o.from, add);
  });
  const std::optional<Bilingual> unreadable = text ? text->ReadProblem() : std::nullopt;
  if (unreadable || !problems.empty()) {
    load_failure = TextRefusal(path, unreadable, problems, more);
  }
}

// Loads the script given as "-": standard input, read as a stream, told
// apart as LoadBytes tells bytes apart (by the second byte).
void LoadStandardInput(Machine& machine, const Text& caption, Codec& codec, const RunOptions& o,
                       std::optional<Outcome>& load_failure, std::vector<Bilingual>& more) {
  TextFile in;
  in.Open("-");
  std::string head = Peek(in.Source(), 2);
  const bool script_file = IsScriptFile(std::nullopt, head);
  const TextSource source = AfterPeek(std::move(head), in.Source());
  if (!script_file) {
    LoadTextFrom(machine, caption, "standard input", &in, source, 0, codec, o, load_failure, more);
    return;
  }
  load_failure = LoadLines(machine, caption, 0,
                           [&](const auto& add) { ReadScriptStream(source, codec, add); });
  // A read error ends the records early: it is the reason, not the end that came too soon.
  if (std::optional<Bilingual> unreadable = in.ReadProblem()) {
    load_failure = TextRefusal("standard input", unreadable, {}, more);
  }
}

// What a failed write of the run's outputs says: the stream and the reason.
std::string WriteFailureText(const WriteError& e, const std::string& transcript) {
  const std::string reason =
      e.error_number() == ETIMEDOUT && StopRequested() != 0
          ? Format(Tr("nothing took it for {1} seconds after the run was asked to stop"),
                   kStopGraceMilliseconds / 1000)
          : Format("{1}", SystemReason{e.error_number()});
  return e.stream() == stdout
             ? Format(Tr("cannot write standard output: {1}"), reason)
             : Format(Tr("cannot write transcript file {1}: {2}"), transcript, reason);
}

// A whole number in decimal digits that a uint64_t holds; CLI11 alone would
// take "-1" as the largest one.
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
      uint64_t n = 0;
      const char* end = text.data() + text.size();
      const auto [stop, error] = std::from_chars(text.data(), end, n);
      if (!text.empty() && error == std::errc() && stop == end) return {};
      return Format(Tr("'{1}' is not a whole number from 0 to {2}"), text,
                    std::numeric_limits<uint64_t>::max());
    },
    "N");

// A value that names a file: an empty one names none.
const CLI::Validator kFileName(
    [](std::string& text) -> std::string {
      return text.empty() ? Tr("an empty FILE names no file") : "";
    },
    "FILE");

}  // namespace

std::optional<std::string> TranscriptProblem(const RunOptions& o, const fs::path& script) {
  if (std::optional<std::string> input = InputUnderTranscript(o, script)) {
    return Format(Tr("the transcript {1} is {2}; it would erase it"), o.transcript, *input);
  }
  return std::nullopt;
}

// Opens the answers file at `path` (none for "" and "-"); what is wrong with it
// when it cannot be read.
std::optional<std::string> OpenAnswers(const std::string& path, File& file) {
  if (path.empty() || path == "-") return std::nullopt;
  std::error_code ec;
  if (fs::is_directory(PathFromUtf8(path), ec)) {
    return Format(Tr("cannot read answers file {1}: {2}"), path, SystemReason{EISDIR});
  }
  file.reset(OpenFile(path, "rb"));
  if (!file) return Format(Tr("cannot open answers file {1}: {2}"), path, SystemReason{errno});
  return std::nullopt;
}

// Loads the text source at `path` into the machine as the script file that
// packing it makes; a failure to load, or the refusal, in `load_failure`.
void LoadText(Machine& machine, const Text& caption, const std::string& path, Codec& codec,
              const RunOptions& o, std::optional<Outcome>& load_failure,
              std::vector<Bilingual>& more) {
  TextFile text;
  if (std::optional<Bilingual> unreadable = text.Open(path)) {
    load_failure = TextRefusal(path, unreadable, {}, more);
    return;
  }
  LoadTextFrom(machine, caption, path, &text, text.Source(), text.Size(), codec, o, load_failure,
               more);
}

void LoadBytes(Machine& machine, const Text& caption, std::string_view bytes,
               const std::optional<std::string>& name, Codec& codec, const RunOptions& o,
               std::optional<Outcome>& load_failure, std::vector<Bilingual>& more) {
  if (IsScriptFile(name, bytes)) {
    load_failure = LoadLines(machine, caption, bytes.size(),
                             [&](const auto& add) { ReadScriptBytes(bytes, codec, add); });
    return;
  }
  LoadTextFrom(machine, caption, name ? *name : "standard input", nullptr, SourceOfBytes(bytes),
               bytes.size(), codec, o, load_failure, more);
}

void AddRunOptions(CLI::App& command, RunOptions& o) {
  command
      .add_option("--ui", o.ui,
#ifdef _WIN32
                  Tr("Front end that shows the dialogs: auto (the default; the Windows boxes), "
                     "gui (the same), tty (the console, or a pipe) or batch"))
#else
                  Tr("Front end that shows the dialogs: auto (the default; the desktop when a "
                     "display opens, else the terminal), gui (desktop dialogs), tty (the "
                     "terminal, or a pipe) or batch"))
#endif
      ->check(OneOf({"auto", "gui", "tty", "batch"}))
      ->option_text("auto|gui|tty|batch");
  command
      .add_option("--answers", o.answers,
                  Tr("Answers for the batch front end, one per line (- reads standard input); "
                     "implies --ui=batch"))
      ->check(kFileName)
      ->option_text("FILE");
  command.add_option("--title", o.title, Tr("Caption of every dialog"))->option_text("TEXT");
  command.add_option("--encoding", o.encoding, Tr("Code page of the script file (default: CP932)"))
      ->option_text("NAME");
  command
      .add_option("--from", o.from,
                  Tr("Encoding of a text source without a byte-order mark: UTF-8 (the default), "
                     "UTF-16, UTF-16LE, UTF-16BE or a code page such as CP932"))
      ->option_text("NAME");
  command
      .add_option("--seed", o.seed,
                  Tr("Reproducible random draws: each line's reseed takes N and the number of "
                     "lines run so far instead of the clock"))
      ->check(kWholeNumber)
      ->option_text("N");
  command.add_flag("--trace", o.trace, Tr("Report every line as it starts to run"));
  command
      .add_option("--transcript", o.transcript,
                  Tr("Write the transcript records to FILE, whatever the front end"))
      ->check(kFileName)
      ->option_text("FILE");
  command
      .add_option("--max-steps", o.max_steps,
                  Tr("End the run with the error step-limit when line N+1 would start"))
      ->check(kWholeNumber)
      ->option_text("N");
  command.add_option(
      "FILE", o.script,
      Tr("Script to run: a script file when its name ends in .LNS (any letter case), "
         "else a text source, run as the script file that lns pack makes of it; - "
         "reads standard input (default: NAME.LNS in the current directory, NAME being the name "
         "the "
         "program was invoked as)"));
}

int RunCommand(const RunOptions& o, const std::string& program_name) {
  std::optional<Ui> ui = ParseUi(o.ui);
  if (!ui) return UsageError(Format(Tr("unknown front end '{1}'"), o.ui));
  if (!o.answers.empty()) {
    if (*ui != Ui::kAuto && *ui != Ui::kBatch) {
      return UsageError(Format(Tr("--answers needs the batch front end, not --ui={1}"), o.ui));
    }
    ui = Ui::kBatch;
  }
  std::string codec_problem;
  std::unique_ptr<Codec> codec = OpenScriptCodec(o.encoding, codec_problem);
  if (!codec) return UsageError(codec_problem);
  if (std::optional<std::string> why = TextEncodingProblem(o.from)) return UsageError(*why);

  // The script, and the caption that goes with it.
  bool by_name_rule = o.script.empty();
  const bool from_stdin = o.script == "-";
  if (from_stdin && o.answers == "-") {
    return UsageError(Tr("the script and the answers cannot both be standard input"));
  }
  std::string named;  // the file as the user named it, for a text source's reports
  bool text_source = false;
  fs::path script;
  Text caption;
  const auto name_script = [&](const std::string& path) {
    named = path;
    text_source = !by_name_rule && !from_stdin && !IsScriptFileName(PathFromUtf8(path));
    script = PathFromUtf8(path);
    if (!text_source && !from_stdin) script = ResolveScriptPath(script);
    std::error_code ec;
    if (fs::path full = fs::absolute(script, ec); !ec) script = full;  // reports name it whole
    const std::string name = by_name_rule ? program_name
                             : from_stdin ? "lns"
                                          : Utf8Of(script.stem());
    caption = FromUtf8(o.title ? *o.title : name);
  };
  name_script(by_name_rule ? program_name + ".LNS" : o.script);
  if (std::optional<std::string> problem = TranscriptProblem(o, script)) {
    return UsageError(*problem);
  }

  File answers_file;
  if (std::optional<std::string> refusal = OpenAnswers(o.answers, answers_file)) {
    return UsageError(*refusal);
  }
  std::FILE* answers_in = o.answers == "-" ? stdin : answers_file.get();
  AnswerSource answers(answers_in, o.answers == "-" ? "standard input" : o.answers);
  FrontEndChoice choice = MakeFrontEnd(*ui, answers);
  if (!choice.front_end) return UsageError("--ui=" + o.ui + ": " + choice.error);

  // On the desktop, no script by the name rule lets the user choose one.
  std::error_code ec;
  if (by_name_rule && choice.ui == Ui::kGui && !fs::exists(script, ec)) {
    SayNameRuleScriptMissing(program_name, script.parent_path(), caption, *choice.front_end);
#ifdef _WIN32
    // lns.exe itself double-clicked: the moment to offer opening scripts with it.
    if (!UserSeesStandardError() &&
        SameIgnoringAsciiCase(std::string_view(program_name), std::string_view("lns"))) {
      OfferScriptFiles();
    }
#endif
    const Text title = FromUtf8(Format(Tr("{1}: choose a script to run"), ToUtf8(caption)));
    std::optional<std::string> chosen = choice.front_end->ChooseScript(title);
    if (!chosen) return 0;  // cancelled: nothing to run and nothing to say
    by_name_rule = false;
    name_script(*chosen);
    if (std::optional<std::string> problem = TranscriptProblem(o, script)) {
      return UsageError(*problem);
    }
  }

  // The records go to the transcript once the script has loaded; until then
  // there is nothing to record.
  const bool recorded = !o.transcript.empty() || choice.ui == Ui::kBatch;
  Transcript transcript(nullptr);
  Tracer tracer(recorded ? &transcript : nullptr, choice.ui == Ui::kBatch ? nullptr : &caption);
  RunObserver* traced = o.trace ? &tracer : nullptr;
  // On the desktop, a run that goes on without dialogs shows that it does.
  StillRunningWatch watch(*choice.front_end, caption, traced);
  WatchedDialogs watched(*choice.front_end, watch);
  const bool desktop = choice.ui == Ui::kGui;
  FrontEnd& shown = desktop ? watched : *choice.front_end;
  RecordingDialogs recording(shown, transcript);
  FrontEnd* dialogs = recorded ? &recording : &shown;

  SeededGenerator generator(SystemClock(), o.seed);
  Machine machine(*dialogs, generator);
  machine.max_steps = o.max_steps;
  machine.observer = desktop ? &watch : traced;

  StopOnSignals();
  std::optional<Outcome> load_failure;
  std::vector<Bilingual> refusal_lines;  // a refused text source's further problems
  if (from_stdin) {
    LoadStandardInput(machine, caption, *codec, o, load_failure, refusal_lines);
  } else if (!text_source) {
    load_failure = LoadScript(machine, caption, script, *codec);
  } else {
    LoadText(machine, caption, named, *codec, o, load_failure, refusal_lines);
  }
  if (load_failure && StopRequested() != 0 && load_failure->failure != Failure::kInterrupted) {
    // A stop that came while the script loaded (a FIFO that no one opened, a
    // read that the signal interrupted) is why the loading ended.
    load_failure = LoadLines(machine, caption, 0, [](const auto&) { StopNow(); });
    refusal_lines.clear();
  }
  File transcript_file;
  std::FILE* transcript_out = recorded ? stdout : nullptr;
  if (!o.transcript.empty()) {
    // A script that cannot be opened may be the very file that a slip named
    // as the transcript (--transcript Game.LNS, the script left out).
    const bool script_missing = load_failure && load_failure->failure == Failure::kCannotOpen;
    if (!script_missing) transcript_file.reset(OpenFile(o.transcript, "wb"));
    if (!script_missing && !transcript_file) {
      // An output that cannot be written, as for a full disk.
      WriteToStandardError(
          "lns: " +
          Format(Tr("cannot write transcript file {1}: {2}"), o.transcript, SystemReason{errno}) +
          "\n");
      return 1;
    }
    transcript_out = transcript_file.get();
  }
  transcript = Transcript(transcript_out);

  // An output that cannot be written stops the run where it is, as a stop
  // request does; the outputs that still can take the end record get it.
  std::optional<WriteError> failed_write;
  Outcome outcome;
  try {
    outcome = load_failure ? *load_failure : RunProgram(machine);
  } catch (const WriteError& e) {
    failed_write = e;
    outcome = StopProgram(machine);
  }
  watch.RunEnded();
  if (by_name_rule) ExplainNameRule(outcome, program_name);
  std::vector<std::string> explanation, in_english;
  for (const Bilingual& line : refusal_lines) {
    explanation.push_back(line.shown);
    in_english.push_back(line.english);
  }
  if (!load_failure) {
    explanation = ExplanationOf(outcome, machine.form.List1);
    if (transcript_out) {
      InEnglish english;
      in_english = ExplanationOf(outcome, machine.form.List1);
    }
  }
  try {
    if (transcript_out && !(failed_write && failed_write->stream() == transcript_out)) {
      // The transcript's message holds the whole report in English, its lines joined.
      std::vector<std::string> lines = in_english;
      if (failed_write) {
        InEnglish english;
        lines.push_back("lns: " + WriteFailureText(*failed_write, o.transcript));
      }
      Outcome recorded_outcome = outcome;
      recorded_outcome.message = WholeReport(outcome, lines);
      transcript.End(recorded_outcome, machine.state);
    }
    if (transcript_file && std::fclose(transcript_file.release()) != 0) {
      throw WriteError(transcript_out, errno);
    }
    if (!(failed_write && failed_write->stream() == stdout)) FlushOut(stdout);
  } catch (const WriteError& e) {
    if (!failed_write) failed_write = e;
  }
  if (failed_write) {
    WriteToStandardError("lns: " + WriteFailureText(*failed_write, o.transcript) + "\n");
  }
  const int status = Report(outcome, explanation, caption, *dialogs, !load_failure);
  if (!failed_write) return status;
  return StopRequested() != 0 ? 128 + StopRequested() : 1;
}

CommandRun AddRunCommand(CLI::App& command, const CommandContext& context) {
  auto options = std::make_shared<RunOptions>();
  AddRunOptions(command, *options);
  return [options, name = context.program_name] { return RunCommand(*options, name); };
}

}  // namespace lns
