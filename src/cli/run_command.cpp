// The run command.
#include "cli/run_command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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
#include "cli/stream_copy.h"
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

// What loading made of the chosen script: the failure that ends the run
// before it starts, if any, and a refused text source's further problems.
// The program itself is in the machine it was loaded into.
struct ScriptLoadResult {
  std::optional<Outcome> failure;
  std::vector<Bilingual> more;
};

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

// A text to load as the script file that packing it makes: what reports
// name it, where it is read from, its size (0 when not known) and whether
// reading it stopped early.
struct TextInput {
  std::string path;
  const TextSource& source;
  uint64_t size = 0;
  std::function<std::optional<Bilingual>()> read_problem;
};

// Loads `text` into the machine; a failure to load, or the refusal (reports
// name the text's path).
ScriptLoadResult LoadTextFrom(Machine& machine, const Text& caption, const TextInput& text,
                              Codec& codec, const RunOptions& o) {
  ScriptLoadResult loaded;
  std::vector<LineProblem> problems;
  // A long text stops loading as soon as the run is asked to stop.
  const TextSource stoppable{[&](char* out, size_t n) {
                               StopWhenRequested();
                               return text.source.read(out, n);
                             },
                             text.source.rewind};
  TextReading reading;
  loaded.failure = LoadLines(machine, caption, text.size, [&](const auto& add) {
    problems = ReadTextSource(stoppable, codec, o.encoding, o.from, add, &reading);
  });
  const std::optional<Bilingual> unreadable = text.read_problem();
  if (unreadable || !problems.empty()) {
    loaded.failure = TextRefusal(text.path, unreadable, problems, loaded.more);
  } else if (std::optional<Bilingual> note = TextReadingNote(reading)) {
    WriteToStandardError(VisibleText(FromUtf8(text.path)) + ": note: " + note->shown + "\n");
  }
  return loaded;
}

// Loads the script given as "-": standard input, read as a stream, told
// apart as LoadBytes tells bytes apart (by the second byte). A text is read
// again from a copy where choosing its encoding takes a second look.
ScriptLoadResult LoadStandardInput(Machine& machine, const Text& caption, Codec& codec,
                                   const RunOptions& o) {
  TextFile in;
  in.Open("-");
  std::string head = Peek(in.Source(), 2);
  const bool script_file = IsScriptFile(std::nullopt, head);
  TextSource source = AfterPeek(std::move(head), in.Source());
  if (!script_file) {
    StreamCopy copy(std::move(source));
    const TextSource copied = copy.Reading();
    const TextInput text{"standard input", copied, 0, [&] {
                           std::optional<Bilingual> why = in.ReadProblem();
                           return why ? why : copy.ReadProblem("standard input");
                         }};
    return LoadTextFrom(machine, caption, text, codec, o);
  }
  ScriptLoadResult loaded;
  loaded.failure = LoadLines(machine, caption, 0,
                             [&](const auto& add) { ReadScriptStream(source.read, codec, add); });
  // A read error ends the records early: it is the reason, not the end that came too soon.
  if (std::optional<Bilingual> unreadable = in.ReadProblem()) {
    loaded.failure = TextRefusal("standard input", unreadable, {}, loaded.more);
  }
  return loaded;
}

// Loads the text source at `path`; a failure to load, or the refusal.
ScriptLoadResult LoadTextAt(Machine& machine, const Text& caption, const std::string& path,
                            Codec& codec, const RunOptions& o) {
  TextFile file;
  if (std::optional<Bilingual> unreadable = file.Open(path)) {
    ScriptLoadResult refused;
    refused.failure = TextRefusal(path, unreadable, {}, refused.more);
    return refused;
  }
  const TextSource& rewindable = file.Rewindable();
  const TextInput text{path, rewindable, file.Size(), [&] { return file.ReadProblem(); }};
  return LoadTextFrom(machine, caption, text, codec, o);
}

// Loads bytes as a script file or as a text source, as IsScriptFile tells them apart.
ScriptLoadResult LoadBytesAs(Machine& machine, const Text& caption, std::string_view bytes,
                             const std::optional<std::string>& name, Codec& codec,
                             const RunOptions& o) {
  if (IsScriptFile(name, bytes)) {
    ScriptLoadResult loaded;
    loaded.failure = LoadLines(machine, caption, bytes.size(),
                               [&](const auto& add) { ReadScriptBytes(bytes, codec, add); });
    return loaded;
  }
  const TextInput text{name ? *name : "standard input", SourceOfBytes(bytes), bytes.size(),
                       [] { return std::optional<Bilingual>(); }};
  return LoadTextFrom(machine, caption, text, codec, o);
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

// The options checked: the front end asked for and the script's code page,
// or what is wrong with them.
struct CheckedOptions {
  Ui ui = Ui::kAuto;
  std::unique_ptr<Codec> codec;
  std::string problem;  // for a usage error; empty when the options hold
};

CheckedOptions CheckOptions(const RunOptions& o) {
  CheckedOptions checked;
  std::optional<Ui> ui = ParseUi(o.ui);
  if (!ui) {
    checked.problem = Format(Tr("unknown front end '{1}'"), o.ui);
    return checked;
  }
  if (!o.answers.empty()) {
    if (*ui != Ui::kAuto && *ui != Ui::kBatch) {
      checked.problem = Format(Tr("--answers needs the batch front end, not --ui={1}"), o.ui);
      return checked;
    }
    ui = Ui::kBatch;
  }
  checked.ui = *ui;
  std::string codec_problem;
  checked.codec = OpenScriptCodec(o.encoding, codec_problem);
  if (!checked.codec) {
    checked.problem = codec_problem;
  } else if (std::optional<std::string> why = TextEncodingProblem(o.from)) {
    checked.problem = *why;
  } else if (std::optional<std::string> why =
                 TextEncodingProblem(o.answers_encoding, "--answers-encoding")) {
    checked.problem = *why;
  } else if (o.script == "-" && o.answers == "-") {
    checked.problem = Tr("the script and the answers cannot both be standard input");
  }
  return checked;
}

// The script chosen to run, and the caption that goes with it.
struct ChosenScript {
  bool by_name_rule = false;  // NAME.LNS, NAME being the program's name
  bool from_stdin = false;    // given as "-"
  bool text_source = false;   // run as the script file that packing it makes
  std::string named;          // the file as the user named it, for a text source's reports
  fs::path path;              // whole where it can be made so: reports name it whole
  Text caption;
};

ChosenScript ScriptNamed(const RunOptions& o, const std::string& program_name, bool by_name_rule,
                         const std::string& path) {
  ChosenScript chosen;
  chosen.by_name_rule = by_name_rule;
  chosen.from_stdin = o.script == "-";
  chosen.named = path;
  chosen.text_source = !by_name_rule && !chosen.from_stdin && !IsScriptFileName(PathFromUtf8(path));
  chosen.path = PathFromUtf8(path);
  if (!chosen.text_source && !chosen.from_stdin) chosen.path = ResolveScriptPath(chosen.path);
  std::error_code ec;
  if (fs::path full = fs::absolute(chosen.path, ec); !ec) chosen.path = full;
  const std::string name = by_name_rule        ? program_name
                           : chosen.from_stdin ? "lns"
                                               : Utf8Of(chosen.path.stem());
  chosen.caption = FromUtf8(o.title ? *o.title : name);
  return chosen;
}

// The encoding of the answers. What cmd pipes to standard input is in the
// console's code page (UTF-8 where a line is UTF-8, as PowerShell pipes it).
AnswerEncoding AnswersEncodingFor(const RunOptions& o, Ui ui) {
  const bool piped = o.answers == "-" || (o.answers.empty() && ui == Ui::kTty);
  if (const std::string console = RedirectedAnswersEncoding();
      o.answers_encoding.empty() && piped && !console.empty()) {
    return {console, true};
  }
  return {o.answers_encoding.empty() ? "UTF-8" : o.answers_encoding};
}

// On the desktop, no script by the name rule lets the user choose one. The
// exit status when the run ends here: cancelled (nothing to run and nothing
// to say), or a transcript that names the chosen script.
std::optional<int> ChooseOnDesktop(const RunOptions& o, const std::string& program_name,
                                   FrontEnd& front_end, ChosenScript& chosen) {
  SayNameRuleScriptMissing(program_name, chosen.path.parent_path(), chosen.caption, front_end);
#ifdef _WIN32
  // lns.exe itself double-clicked: the moment to offer opening scripts with it.
  if (!UserSeesStandardError() &&
      SameIgnoringAsciiCase(std::string_view(program_name), std::string_view("lns"))) {
    OfferScriptFiles();
  }
#endif
  const Text title = FromUtf8(Format(Tr("{1}: choose a script to run"), ToUtf8(chosen.caption)));
  std::optional<std::string> picked = front_end.ChooseScript(title);
  if (!picked) return 0;
  chosen = ScriptNamed(o, program_name, false, *picked);
  if (std::optional<std::string> problem = TranscriptProblem(o, chosen.path)) {
    return UsageError(*problem);
  }
  return std::nullopt;
}

// Loads the chosen script into the machine, in the way its kind is loaded.
ScriptLoadResult LoadChosen(Machine& machine, const ChosenScript& chosen, Codec& codec,
                            const RunOptions& o) {
  ScriptLoadResult loaded;
  if (chosen.from_stdin) {
    loaded = LoadStandardInput(machine, chosen.caption, codec, o);
  } else if (!chosen.text_source) {
    loaded.failure = LoadScript(machine, chosen.caption, chosen.path, codec);
  } else {
    loaded = LoadTextAt(machine, chosen.caption, chosen.named, codec, o);
  }
  if (loaded.failure && StopRequested() != 0 && loaded.failure->failure != Failure::kInterrupted) {
    // A stop that came while the script loaded (a FIFO that no one opened, a
    // read that the signal interrupted) is why the loading ended.
    loaded.failure = LoadLines(machine, chosen.caption, 0, [](const auto&) { StopNow(); });
    loaded.more.clear();
  }
  return loaded;
}

// A run wired to its front end: the dialogs as the machine meets them (on
// the desktop, watched so that a run that goes on without dialogs shows that
// it does), the trace, the dialog records when there is a transcript, the
// step limit, and the transcript the records go to once the script has
// loaded.
struct WiredRun {
  WiredRun(FrontEnd& front_end, Ui ui, const RunOptions& o, const Text& caption)
      : recorded(!o.transcript.empty() || ui == Ui::kBatch),
        tracer(recorded ? &transcript : nullptr, ui == Ui::kBatch ? nullptr : &caption),
        watch(front_end, caption, o.trace ? &tracer : nullptr),
        watched(front_end, watch),
        dialogs(ui == Ui::kGui ? static_cast<FrontEnd&>(watched) : front_end),
        generator(SystemClock(), o.seed),
        machine(dialogs, generator) {
    machine.max_steps = o.max_steps;
    machine.observer = ui == Ui::kGui ? static_cast<RunObserver*>(&watch)
                       : o.trace      ? &tracer
                                      : nullptr;
    if (recorded) machine.dialog_observer = &dialog_records;
  }

  // Opens the transcript: true, or false once standard error says why it
  // cannot be written, as for a full disk.
  bool OpenTranscript(const RunOptions& o, const ScriptLoadResult& loaded) {
    transcript_out = recorded ? stdout : nullptr;
    if (!o.transcript.empty()) {
      // A script that cannot be opened may be the very file that a slip named
      // as the transcript (--transcript Game.LNS, the script left out).
      const bool script_missing = loaded.failure && loaded.failure->failure == Failure::kCannotOpen;
      if (!script_missing) transcript_file.reset(OpenFile(o.transcript, "wb"));
      if (!script_missing && !transcript_file) {
        WriteToStandardError(
            "lns: " +
            Format(Tr("cannot write transcript file {1}: {2}"), o.transcript, SystemReason{errno}) +
            "\n");
        return false;
      }
      transcript_out = transcript_file.get();
    }
    transcript_sink = StreamSink(transcript_out);
    return true;
  }

  const bool recorded;  // a transcript is kept (a file, or the batch front end's output)
  StreamSink transcript_sink{nullptr};  // set to the transcript's stream once it is open
  Transcript transcript{transcript_sink};
  DialogRecords dialog_records{transcript};
  Tracer tracer;
  StillRunningWatch watch;
  WatchedDialogs watched;
  FrontEnd& dialogs;  // what the machine shows its dialogs through: watched on the desktop
  SeededGenerator generator;
  Machine machine;
  File transcript_file;
  std::FILE* transcript_out = nullptr;  // where the records go; none when not recorded
};

// How the run ended, and the write of its outputs that failed, if one did.
struct RunResult {
  Outcome outcome;
  std::optional<WriteError> failed_write;
};

// Runs the loaded script. An output that cannot be written stops the run
// where it is, as a stop request does.
RunResult Run(WiredRun& run, const ScriptLoadResult& loaded) {
  RunResult result;
  try {
    result.outcome = loaded.failure ? *loaded.failure : RunProgram(run.machine);
  } catch (const WriteError& e) {
    result.failed_write = e;
    result.outcome = StopProgram(run.machine);
  }
  run.watch.RunEnded();
  return result;
}

// The report's lines after its first: in the user's language, and in English
// for the transcript.
struct Explanation {
  std::vector<std::string> shown;
  std::vector<std::string> english;
};

Explanation ExplainOutcome(const Outcome& outcome, const ScriptLoadResult& loaded,
                           const Machine& machine, bool for_transcript) {
  Explanation explanation;
  for (const Bilingual& line : loaded.more) {
    explanation.shown.push_back(line.shown);
    explanation.english.push_back(line.english);
  }
  if (!loaded.failure) {
    explanation.shown = ExplanationOf(outcome, machine.form.List1);
    if (for_transcript) {
      InEnglish english;
      explanation.english = ExplanationOf(outcome, machine.form.List1);
    }
  }
  return explanation;
}

// Ends the transcript (the outputs that still can take the end record get
// it), closes it and flushes standard output; the first write that failed.
std::optional<WriteError> FinishOutputs(WiredRun& run, const RunResult& result,
                                        const std::vector<std::string>& in_english,
                                        const std::string& transcript_name) {
  std::optional<WriteError> failed_write = result.failed_write;
  try {
    if (run.transcript_out && !(failed_write && failed_write->stream() == run.transcript_out)) {
      // The transcript's message holds the whole report in English, its lines joined.
      std::vector<std::string> lines = in_english;
      if (failed_write) {
        InEnglish english;
        lines.push_back("lns: " + WriteFailureText(*failed_write, transcript_name));
      }
      Outcome recorded_outcome = result.outcome;
      recorded_outcome.message = WholeReport(result.outcome, lines);
      run.transcript.End(recorded_outcome, run.machine.state);
    }
    if (run.transcript_file && std::fclose(run.transcript_file.release()) != 0) {
      throw WriteError(run.transcript_out, errno);
    }
    if (!(failed_write && failed_write->stream() == stdout)) FlushOut(stdout);
  } catch (const WriteError& e) {
    if (!failed_write) failed_write = e;
  }
  return failed_write;
}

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

void LoadText(Machine& machine, const Text& caption, const std::string& path, Codec& codec,
              const RunOptions& o, std::optional<Outcome>& load_failure,
              std::vector<Bilingual>& more) {
  ScriptLoadResult loaded = LoadTextAt(machine, caption, path, codec, o);
  load_failure = std::move(loaded.failure);
  more.insert(more.end(), loaded.more.begin(), loaded.more.end());
}

void LoadBytes(Machine& machine, const Text& caption, std::string_view bytes,
               const std::optional<std::string>& name, Codec& codec, const RunOptions& o,
               std::optional<Outcome>& load_failure, std::vector<Bilingual>& more) {
  ScriptLoadResult loaded = LoadBytesAs(machine, caption, bytes, name, codec, o);
  load_failure = std::move(loaded.failure);
  more.insert(more.end(), loaded.more.begin(), loaded.more.end());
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
  command
      .add_option("--answers-encoding", o.answers_encoding,
                  Tr("Encoding of the answers (the answers file, or the terminal's answers "
                     "through a pipe): UTF-8 (the default), UTF-16, UTF-16LE, UTF-16BE or a code "
                     "page such as CP932; a byte-order mark decides over it"))
      ->option_text("NAME");
  command.add_option("--title", o.title, Tr("Caption of every dialog"))->option_text("TEXT");
  command.add_option("--encoding", o.encoding, Tr("Code page of the script file (default: CP932)"))
      ->option_text("NAME");
  command
      .add_option("--from", o.from,
                  Tr("Encoding of a text source without a byte-order mark: UTF-8, UTF-16, "
                     "UTF-16LE, UTF-16BE or a code page such as CP932 (default: UTF-8 when the "
                     "whole text is UTF-8, else the script's code page when the whole text reads "
                     "in it)"))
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
  CheckedOptions checked = CheckOptions(o);
  if (!checked.problem.empty()) return UsageError(checked.problem);
  ChosenScript chosen = ScriptNamed(o, program_name, o.script.empty(),
                                    o.script.empty() ? program_name + ".LNS" : o.script);
  if (std::optional<std::string> problem = TranscriptProblem(o, chosen.path)) {
    return UsageError(*problem);
  }
  File answers_file;
  if (std::optional<std::string> refusal = OpenAnswers(o.answers, answers_file)) {
    return UsageError(*refusal);
  }
  AnswerSource answers(o.answers == "-" ? stdin : answers_file.get(),
                       o.answers == "-" ? "standard input" : o.answers,
                       AnswersEncodingFor(o, checked.ui));
  FrontEndChoice choice = MakeFrontEnd(checked.ui, answers);
  if (!choice.front_end) return UsageError("--ui=" + o.ui + ": " + choice.error);
  std::error_code ec;
  if (chosen.by_name_rule && choice.ui == Ui::kGui && !fs::exists(chosen.path, ec)) {
    if (std::optional<int> status = ChooseOnDesktop(o, program_name, *choice.front_end, chosen)) {
      return *status;
    }
  }

  WiredRun run(*choice.front_end, choice.ui, o, chosen.caption);
  StopOnSignals();
  const ScriptLoadResult loaded = LoadChosen(run.machine, chosen, *checked.codec, o);
  if (!run.OpenTranscript(o, loaded)) return 1;
  RunResult result = Run(run, loaded);
  if (chosen.by_name_rule) ExplainNameRule(result.outcome, program_name);
  const Explanation explanation =
      ExplainOutcome(result.outcome, loaded, run.machine, run.transcript_out != nullptr);
  const std::optional<WriteError> failed_write =
      FinishOutputs(run, result, explanation.english, o.transcript);
  if (failed_write) {
    WriteToStandardError("lns: " + WriteFailureText(*failed_write, o.transcript) + "\n");
  }
  const int status =
      Report(result.outcome, explanation.shown, chosen.caption, run.dialogs, !loaded.failure);
  if (!failed_write) return status;
  return StopRequested() != 0 ? 128 + StopRequested() : 1;
}

CommandRun AddRunCommand(CLI::App& command, const CommandContext& context) {
  auto options = std::make_shared<RunOptions>();
  AddRunOptions(command, *options);
  return [options, name = context.program_name] { return RunCommand(*options, name); };
}

}  // namespace lns
