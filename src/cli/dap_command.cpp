// lns dap: the debug adapter on standard input and output, or for one client
// that connects to 127.0.0.1:N; and, with --terminal=PORT, the program that
// shows a debugged run's dialogs in the client's terminal. The runs it
// launches are made ready here as lns run makes its own: the same loading,
// front ends and transcript.
#include <filesystem>
#include <memory>

#include "base/path_text.h"
#include "cli/commands.h"
#include "cli/front_ends.h"
#include "cli/platform.h"
#include "cli/run_command.h"
#include "debug_adapter/connections.h"
#include "debug_adapter/debug_adapter.h"
#include "debug_adapter/terminal_dialogs.h"
#include "lang/script_file.h"
#include "tools/text_source.h"
#include "ui/batch/batch_dialogs.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

// Everything a launched run holds.
class CommandLaunchedRun : public LaunchedRun {
 public:
  CommandLaunchedRun(std::optional<uint64_t> seed) : generator(SystemClock(), seed) {}

  std::unique_ptr<Codec> codec;
  File answers_file;
  std::unique_ptr<AnswerSource> answers;
  std::unique_ptr<FrontEnd> front_end;
  File transcript_file;
  std::unique_ptr<StreamSink> transcript_sink;
  std::unique_ptr<Transcript> records;
  std::unique_ptr<DialogRecords> dialog_records;
  std::unique_ptr<LineRecords> line_records;
  SeededGenerator generator;
  std::unique_ptr<Machine> owned_machine;
};

// The dialogs of a machine whose run is driven through the debugger, which
// asks no front end itself.
class NoFrontEnd : public FrontEnd {
 public:
  int ShowMessageBox(const Text&, int, const Text&) override { return kAnswerOk; }
  Text ShowInputBox(const Text&, const Text&) override { return {}; }
};
NoFrontEnd no_front_end;

// The launch's settings as lns run's options.
RunOptions RunOptionsOf(const LaunchSettings& s) {
  RunOptions o;
  o.answers = s.answers;
  o.title = s.title;
  o.encoding = s.encoding;
  o.from = s.from;
  o.seed = s.seed;
  o.trace = s.trace;
  o.transcript = s.transcript;
  o.max_steps = s.max_steps;
  o.script = s.program;
  return o;
}

// The front end that answers the run's dialogs at once, when the settings
// ask for one: the batch front end with its answers file, or the desktop.
// False, with the reason, when it cannot be had.
bool MakeAnsweringFrontEnd(CommandLaunchedRun& run, const LaunchSettings& s, std::string& refusal) {
  if (!s.answers.empty()) {
    if (s.answers == "-") {
      refusal = Tr("the answers cannot be standard input: the client speaks there");
      return false;
    }
    if (std::optional<std::string> why = OpenAnswers(s.answers, run.answers_file)) {
      refusal = *why;
      return false;
    }
    run.answers = std::make_unique<AnswerSource>(run.answers_file.get(), s.answers);
    run.front_end = std::make_unique<BatchDialogs>(*run.answers);
  } else if (s.ui == "gui") {
    AnswerSource none(nullptr);
    FrontEndChoice choice = MakeFrontEnd(Ui::kGui, none);
    if (!choice.front_end) {
      refusal = "\"ui\": \"gui\": " + choice.error;
      return false;
    }
    run.front_end = std::move(choice.front_end);
  }
  run.answering = run.front_end.get();
  return true;
}

// Opens the transcript file the options name, with the machine's observers
// that write its records; as lns run, a script that cannot be opened writes
// none. False, with the reason, when it cannot be written.
bool OpenTranscript(CommandLaunchedRun& run, const RunOptions& o, std::string& refusal) {
  if (o.transcript.empty()) return true;
  if (run.load_failure && run.load_failure->failure == Failure::kCannotOpen) return true;
  run.transcript_file.reset(OpenFile(o.transcript, "wb"));
  if (!run.transcript_file) {
    refusal =
        Format(Tr("cannot write transcript file {1}: {2}"), o.transcript, SystemReason{errno});
    return false;
  }
  run.transcript_sink = std::make_unique<StreamSink>(run.transcript_file.get());
  run.records = std::make_unique<Transcript>(*run.transcript_sink);
  run.transcript = run.records.get();
  run.dialog_records = std::make_unique<DialogRecords>(*run.records);
  run.machine->dialog_observer = run.dialog_records.get();
  if (o.trace) {
    run.line_records = std::make_unique<LineRecords>(*run.records);
    run.machine->observer = run.line_records.get();
  }
  return true;
}

std::unique_ptr<LaunchedRun> LaunchRun(const LaunchSettings& s, std::string& refusal) {
  const RunOptions o = RunOptionsOf(s);
  auto run = std::make_unique<CommandLaunchedRun>(s.seed);
  run->codec = OpenScriptCodec(o.encoding, refusal);
  if (!run->codec) return nullptr;
  if (std::optional<std::string> why = TextEncodingProblem(o.from)) {
    refusal = *why;
    return nullptr;
  }
  const bool text_source = !IsScriptFileName(PathFromUtf8(s.program));
  fs::path script = PathFromUtf8(s.program);
  if (!text_source) script = ResolveScriptPath(script);
  std::error_code ec;
  if (fs::path full = fs::absolute(script, ec); !ec) script = full;
  run->path = text_source ? s.program : Utf8Of(script);
  if (fs::path full = fs::absolute(PathFromUtf8(run->path), ec); !ec) run->path = Utf8Of(full);
  const Text caption = FromUtf8(s.title ? *s.title : Utf8Of(script.stem()));
  if (std::optional<std::string> problem = TranscriptProblem(o, script)) {
    refusal = *problem;
    return nullptr;
  }
  if (!MakeAnsweringFrontEnd(*run, s, refusal)) return nullptr;
  run->owned_machine = std::make_unique<Machine>(
      run->front_end ? static_cast<DialogFacility&>(*run->front_end) : no_front_end,
      run->generator);
  Machine& machine = *run->owned_machine;
  machine.max_steps = o.max_steps;
  run->machine = &machine;
  if (!text_source) {
    run->load_failure = LoadScript(machine, caption, script, *run->codec);
  } else {
    LoadText(machine, caption, s.program, *run->codec, o, run->load_failure, run->refusal);
  }
  if (!OpenTranscript(*run, o, refusal)) return nullptr;
  return run;
}

struct DapOptions {
  std::optional<int> port;
  std::optional<int> terminal;
};

int RunDebugAdapter(const DapOptions& o) {
  if (o.terminal) return ShowTerminalDialogs(*o.terminal);
  const TerminalCommand terminal = {RunningProgramPath(), "dap"};
  if (!o.port) {
    return ServeDebugAdapter(
        ReadStandardInput,
        [](std::string_view framed) {
          WriteOut(stdout, framed);
          FlushOut(stdout);
        },
        LaunchRun, terminal);
  }
  std::string why;
  std::unique_ptr<Listener> listener = Listener::Open(*o.port, why);
  if (!listener) {
    WriteToStandardError("lns: " + why + "\n");
    return 1;
  }
  WriteToStandardError("lns dap: " + Format(Tr("listening on 127.0.0.1:{1}"), listener->port()) +
                       "\n");
  std::fflush(stderr);  // a client that started lns waits for the port
  std::shared_ptr<Connection> client = listener->Accept(why);
  if (!client) {
    WriteToStandardError("lns: " + why + "\n");
    return 1;
  }
  return ServeDebugAdapter([client](char* out, size_t n) { return client->Read(out, n); },
                           [client](std::string_view framed) { client->Write(framed); }, LaunchRun,
                           terminal);
}

}  // namespace

CommandRun AddDapCommand(CLI::App& command, const CommandContext&) {
  auto options = std::make_shared<DapOptions>();
  command
      .add_option("--port", options->port,
                  Tr("Serve one client that connects to 127.0.0.1:N instead of standard input and "
                     "output (0: a port that the system chooses, said on standard error)"))
      ->check(CLI::Range(0, 65535))
      ->option_text("N");
  command
      .add_option("--terminal", options->terminal,
                  Tr("Show the dialogs of the adapter at 127.0.0.1:PORT in this terminal (the "
                     "adapter has the client start it)"))
      ->check(CLI::Range(1, 65535))
      ->option_text("PORT");
  return [options] { return RunDebugAdapter(*options); };
}

}  // namespace lns
