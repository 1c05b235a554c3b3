// The run command.
#include "cli/run_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/front_ends.h"
#include "cli/platform.h"
#include "host/codec.h"
#include "host/path_text.h"
#include "host/run_loop.h"
#include "host/script_file.h"
#include "ui/transcript.h"
#include "ui/visible_text.h"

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
      std::fprintf(stderr, "%s:%d: %s\n", VisibleText(*caption_).c_str(), number,
                   VisibleText(text).c_str());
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

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lns: %s\n", message.c_str());
  return 2;
}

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
  command.add_option("--answers", o.answers,
                     "Answers for the batch front end, one per line (- reads standard input); "
                     "implies --ui=batch");
  command.add_option("--title", o.title, "Caption of every dialog");
  command.add_option("--encoding", o.encoding, "Code page of the script file")
      ->default_val("CP932");
  command.add_option("--seed", o.seed,
                     "Reproducible random draws: each line's reseed takes N and the number of "
                     "lines run so far instead of the clock");
  command.add_flag("--trace", o.trace, "Report every line as it starts to run");
  command.add_option("--transcript", o.transcript,
                     "Write the transcript records to FILE, whatever the front end");
  command.add_option("--max-steps", o.max_steps,
                     "End the run with the error step-limit when line N+1 would start");
  command.add_option("SCRIPT", o.script,
                     "Script file to run (default: NAME.LNS in the current directory, NAME being "
                     "the name the program was invoked as)");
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

  // The script, and the caption that goes with it.
  const bool by_name_rule = o.script.empty();
  fs::path script = PathFromUtf8(by_name_rule ? program_name + ".LNS" : o.script);
  script = ResolveScriptPath(script);
  std::error_code ec;
  if (fs::path full = fs::absolute(script, ec); !ec) script = full;  // reports name it whole
  Text caption =
      o.title ? FromUtf8(*o.title) : FromUtf8(by_name_rule ? program_name : Utf8Of(script.stem()));

  File answers_file;
  std::FILE* answers_in = nullptr;
  if (o.answers == "-") {
    answers_in = stdin;
  } else if (!o.answers.empty()) {
    answers_file.reset(OpenFile(o.answers, "rb"));
    if (!answers_file) return UsageError("cannot open answers file " + o.answers);
    answers_in = answers_file.get();
  }
  AnswerSource answers(answers_in);
  FrontEndChoice choice = MakeFrontEnd(*ui, answers);
  if (!choice.front_end) return UsageError("--ui=" + o.ui + ": " + choice.error);

  File transcript_file;
  std::FILE* transcript_out = nullptr;
  if (!o.transcript.empty()) {
    transcript_file.reset(OpenFile(o.transcript, "wb"));
    if (!transcript_file) return UsageError("cannot write transcript file " + o.transcript);
    transcript_out = transcript_file.get();
  } else if (choice.ui == Ui::kBatch) {
    transcript_out = stdout;
  }
  std::optional<Transcript> transcript;
  if (transcript_out) transcript.emplace(transcript_out);

  std::optional<RecordingDialogs> recording;
  FrontEnd* dialogs = choice.front_end.get();
  if (transcript) dialogs = &recording.emplace(*dialogs, *transcript);

  SeededGenerator generator(SystemClock(), o.seed);
  Machine machine(*dialogs, generator);
  machine.max_steps = o.max_steps;
  Tracer tracer(transcript ? &*transcript : nullptr, choice.ui == Ui::kBatch ? nullptr : &caption);
  if (o.trace) machine.observer = &tracer;

  Outcome outcome = RunScript(machine, caption, script, *codec);
  if (outcome.ending == Ending::kError && outcome.failure == Failure::kCannotOpen && by_name_rule) {
    outcome.message += " (started as " + program_name + ", lns runs " + program_name +
                       ".LNS from the current directory; to run another script: lns run "
                       "SCRIPT; see lns --help)";
  }
  if (transcript) transcript->End(outcome, machine.state);
  if (outcome.ending != Ending::kError) return 0;
  std::fprintf(stderr, "%s\n", VisibleText(FromUtf8(outcome.message)).c_str());
  dialogs->ShowErrorReport(caption, outcome.message);
  return 1;
}

}  // namespace lns
