// The launched run: launching it (the terminal that shows its dialogs, the
// debugger with the breakpoints set before), its slices, its dialogs and how
// it ends, and the restart.
#include <filesystem>

#include "base/path_text.h"
#include "base/visible_text.h"
#include "debug_adapter/adapter.h"
#include "debug_adapter/launch_arguments.h"
#include "debug_adapter/terminal_dialogs.h"
#include "debug_adapter/terminal_listener.h"
#include "tools/run_explanation.h"

namespace lns {

namespace dap {

// Takes a script from launch to end. Launch loads it and settles who answers its dialogs; if it
// loaded, a debugger is built, and StartRun later starts that debugger or reports the load failure
// as the end. RunSlice runs a limited number of lines and passes the event to Report, which tells
// the client, asks a dialog or ends the run. Answers return through Answered, from the terminal by
// way of TerminalSays. The flags ended_ and waiting_for_answer_ tie these steps together: Running
// allows another slice only while both are false.
void Adapter::Launch(const Json& args) {
  if (run_) throw DebugRequestError(Tr("a script is launched already"));
  const LaunchSettings s = ReadLaunchSettings(args, client_runs_terminals_);
  std::string refusal;
  std::unique_ptr<LaunchedRun> run = launch_(s, refusal);
  if (!run) throw DebugRequestError(refusal);
  // A front end that comes with the run wins over the ui setting: with ui "tty" and an answering
  // front end, no terminal is opened.
  asking_ = run->answering  ? Asking::kFrontEnd
            : s.ui == "tty" ? Asking::kTerminal
                            : Asking::kConsole;
  // This may throw, so it comes before run_ is set: after a failure run_ is still empty and a
  // second launch is not refused as launched already.
  if (asking_ == Asking::kTerminal) OpenTerminal(s);
  launch_args_ = args;
  settings_ = s;
  run_ = std::move(run);
  ended_ = false;
  waiting_for_answer_ = dialog_put_ = false;
  // A script that failed to load keeps its run_ but gets no debugger; StartRun recognizes it by
  // that.
  if (run_->machine && !run_->load_failure) DebugLaunchedRun();
}

// Listens for the terminal that shows the dialogs, and asks the client to
// start it (runInTerminal).
void Adapter::OpenTerminal(const LaunchSettings& s) {
  std::string why;
  // Port 0 leaves the choice of a free port to the system; the port in use is read back from the
  // listener below.
  terminal_listener_ = Listener::Open(0, why);
  if (!terminal_listener_) throw DebugRequestError(why);
  terminal_token_ = NewTerminalToken();
  ListenForTerminal(terminal_listener_, terminal_token_, inbox_);
  Json terminal_args = Json::array();
  for (const std::string& word : terminal_command_) terminal_args.push_back(word);
  // The port travels in the arguments, the token in the environment, where ShowTerminalDialogs
  // reads it before it connects.
  terminal_args.push_back("--terminal=" + std::to_string(terminal_listener_->port()));
  Send(Json{{"type", "request"},
            {"command", "runInTerminal"},
            {"arguments",
             {{"kind", "integrated"},
              {"title", Format(Tr("{1}: dialogs"), Utf8Of(PathFromUtf8(s.program).stem()))},
              {"cwd", Utf8Of(std::filesystem::current_path())},
              {"args", terminal_args},
              {"env", {{kTerminalTokenVariable, terminal_token_}}}}}});
}

// The debugger of the loaded run, with the breakpoints and the watched
// variables that the client set before the launch, now that the lines are
// known.
void Adapter::DebugLaunchedRun() {
  debugger_ = std::make_unique<RunDebugger>(*run_->machine);
  debugger_->SetStopOnFailure(stop_on_failure_);
  debugger_->breakpoints().watched = watched_;
  for (auto& [path, requests] : requested_) {
    // requested_ may also hold breakpoints for other files; they stay stored but never reach this
    // debugger.
    if (!SamePath(path, run_->path)) continue;
    try {
      // The ids handed out by SetBreakpoints are used again, so the client can match each event to
      // a breakpoint it already shows: with a first id of 5, the second breakpoint is still 6.
      Json states = BreakpointsJson(debugger_->breakpoints().Set(requests), first_ids_[path]);
      for (Json& b : states) Event("breakpoint", Json{{"reason", "changed"}, {"breakpoint", b}});
    } catch (const DebugRequestError& e) {
      // Set refuses the whole list when one line is outside the script. The launch goes on without
      // the breakpoints of that list, and the client reads why.
      Output("stderr", std::string(e.what()) + "\n");
    }
  }
}

void Adapter::Restart(const Json& args) {
  // The old run ends while run_ still exists, since EndRun reads it, and without announcement, so
  // that the client does not take the session for finished.
  if (debugger_ && !ended_) EndRun(debugger_->Terminate(), false);
  Json launch = args.contains("arguments") && args["arguments"].is_object() ? args["arguments"]
                                                                            : launch_args_;
  // The debugger goes before the run whose machine it was built on, and run_ must be empty or
  // Launch refuses.
  debugger_.reset();
  run_.reset();
  // With terminal_ dropped, items still queued from the old terminal no longer match it and
  // TerminalSays ignores them.
  terminal_.reset();
  terminal_listener_.reset();
  Launch(launch);
  // Configuration carries over from before the restart, so the new run starts here without waiting
  // for it again.
  if (configured_) StartRun();
}

// The requests that move the run: continue, next, stepIn, stepOut, pause,
// terminate, disconnect and restart; false for another request.
bool Adapter::ControlRun(const std::string& command, const Json& request, const Json& args) {
  if (command == "continue" || command == "next" || command == "stepIn" || command == "stepOut") {
    RunDebugger& d = Debugger();
    // A run that was paused while its dialog was open does stand, so it passes this check; only
    // one that is still waiting is refused.
    if (waiting_for_answer_ && !d.standing()) {
      throw DebugRequestError(asking_ == Asking::kTerminal
                                  ? Tr("a dialog waits for its answer in the terminal")
                                  : Tr("a dialog waits for its answer: type it in the debug "
                                       "console"));
    }
    if (command == "continue") {
      d.Continue();
      Respond(request, {{"allThreadsContinued", true}});
      return true;
    }
    // The three step commands all do the same: they go to Next.
    d.Next();
    Respond(request);
    return true;
  }
  if (command == "pause") {
    Respond(request);
    // A pause for a run that has ended or already stands is answered but changes nothing.
    if (debugger_ && !ended_ && !debugger_->standing()) {
      debugger_->Pause();
      // Running() is false while a dialog waits, so the slice that reports the stop is run here.
      if (waiting_for_answer_) RunSlice();  // the run waits: it stands at once
    }
    return true;
  }
  if (command == "terminate") {
    Respond(request);
    if (debugger_ && !ended_) EndRun(debugger_->Terminate(), true);
    return true;
  }
  if (command == "disconnect") {
    // Unlike terminate, disconnect ends the run silently and responds only afterwards.
    if (debugger_ && !ended_) EndRun(debugger_->Terminate(), false);
    Respond(request);
    done_ = true;
    return true;
  }
  if (command == "restart") {
    Restart(args);
    Respond(request);
    return true;
  }
  return false;
}

bool Adapter::Running() const {
  // ended_ has to be asked separately because debugger_ outlives the end of its run and is dropped
  // only by a restart.
  return debugger_ && configured_ && !ended_ && debugger_->started() && !debugger_->standing() &&
         !waiting_for_answer_;
}

void Adapter::StartRun() {
  if (!debugger_) {
    // The script did not load: its run ends at once, as lns run's does.
    if (run_ && run_->load_failure) EndRun(*run_->load_failure, true);
    return;
  }
  debugger_->Start(settings_.stop_on_entry);
  // The stop on entry is reported by a slice run right here; otherwise starting is all that
  // happens in this call.
  if (settings_.stop_on_entry) RunSlice();
}

void Adapter::RunSlice() {
  Report(debugger_->Run(kSliceLines));
}

void Adapter::Report(const RunEvent& event) {
  // Log lines go out before the event itself, so the client reads them ahead of the stop or end
  // that closed the slice.
  for (const std::string& line : event.log) Output("console", line + "\n");
  switch (event.kind) {
    case RunEvent::Kind::kRunning:
      return;
    case RunEvent::Kind::kStopped: {
      Json body{{"reason", StopReasonName(event.reason)},
                {"threadId", kThreadId},
                {"allThreadsStopped", true}};
      if (!event.description.empty()) body["description"] = event.description;
      if (event.reason == StopReason::kException) body["text"] = event.description;
      if (!event.breakpoints.empty()) {
        Json ids = Json::array();
        int first = 0;
        for (const auto& [path, requests] : requested_) {
          if (SamePath(path, run_->path)) first = first_ids_[path];
        }
        // The event holds positions in the list of requests, and ids were given in that same
        // order: with a first id of 7, position 2 is breakpoint 9.
        for (int i : event.breakpoints) ids.push_back(first + i);
        body["hitBreakpointIds"] = ids;
      }
      return Event("stopped", body);
    }
    case RunEvent::Kind::kDialogWaits:
      return AskDialog();
    case RunEvent::Kind::kEnded:
      return EndRun(*event.outcome, true);
  }
}

void Adapter::AskDialog() {
  const DialogRequest& dialog = *debugger_->waiting_dialog();
  const Text& caption = run_->machine->state.AppTitle;
  if (asking_ == Asking::kFrontEnd) {
    try {
      // The front end answers within this call, so waiting_for_answer_ is not set on this path.
      Answered(AskDialogFacility(*run_->answering, dialog, caption));
    } catch (const RunError& e) {
      debugger_->AnswerFailed(e);
    }
    return;
  }
  if (asking_ == Asking::kConsole && dialog.kind == DialogKind::kMessage) {
    // A message in the console takes no answer: it is answered at once.
    Answered(DialogAnswer{});
    return;
  }
  waiting_for_answer_ = true;
  // The same dialog can be reported again, for instance by a slice run after a pause; dialog_put_
  // keeps it from being shown twice.
  if (dialog_put_) return;
  dialog_put_ = true;
  if (asking_ == Asking::kTerminal) {
    const std::string line = TerminalDialogLine(dialog, caption);
    if (terminal_) {
      terminal_->Write(line);
    } else {
      // The terminal has not connected yet, so the line is kept for it.
      terminal_lines_.push_back(line);
    }
    return;
  }
  const std::string asked = VisibleText(caption) + ": " + VisibleText(dialog.prompt);
  Output("stdout", dialog.kind == DialogKind::kQuestion
                       ? asked + " " + Tr("(answer yes or no in the debug console)") + "\n"
                       : asked + " " +
                             Tr("(type the answer in the debug console; \"\" for an "
                                "empty one)") +
                             "\n");
}

void Adapter::Answered(const DialogAnswer& answer) {
  const DialogRequest& dialog = *debugger_->waiting_dialog();
  // The text is put together before the debugger gets the answer, while the dialog it describes is
  // still the waiting one.
  std::string said = VisibleText(run_->machine->state.AppTitle) + ": " + VisibleText(dialog.prompt);
  if (dialog.kind == DialogKind::kQuestion) {
    said += " -> " + std::string(answer.code == kAnswerYes ? "yes" : "no");
  } else if (dialog.kind == DialogKind::kInput) {
    said += " -> " + VisibleText(answer.text);
  }
  // In the console, AskDialog has already printed a question or input prompt and Evaluate returns
  // the answer as its result, so only messages are printed here. The other two ways print every
  // dialog with its answer.
  if (asking_ != Asking::kConsole || dialog.kind == DialogKind::kMessage) {
    Output("stdout", said + "\n");
  }
  debugger_->Answer(answer);
  // Clearing both flags lets the run move again and the next dialog be put.
  waiting_for_answer_ = dialog_put_ = false;
}

void Adapter::TerminalSays(const Incoming& item) {
  // A terminal of a run before a restart has nothing to say to this one.
  if (item.connection != terminal_) return;
  // A line that comes while no dialog is open is dropped, not kept for the next dialog.
  if (!debugger_ || ended_ || !waiting_for_answer_ || !debugger_->waiting_dialog()) return;
  // Nobody can answer any more, so the dialog fails with kNoAnswer instead of waiting forever.
  if (item.from == Incoming::From::kTerminalEnded) {
    debugger_->AnswerFailed(RunError(
        Failure::kNoAnswer, Translated(" (the terminal that showed the dialogs was closed)")));
    waiting_for_answer_ = dialog_put_ = false;
    return;
  }
  const auto said = TerminalAnswerOf(item.line);
  // A line that does not read leaves the dialog waiting for a better one.
  if (!said) return;
  if (const RunError* e = std::get_if<RunError>(&*said)) {
    debugger_->AnswerFailed(*e);
    waiting_for_answer_ = dialog_put_ = false;
    return;
  }
  Answered(std::get<DialogAnswer>(*said));
}

void Adapter::EndRun(const Outcome& outcome, bool announce) {
  ended_ = true;
  waiting_for_answer_ = false;
  // Without a debugger the script never loaded, so the explanation comes from the refusal, which
  // carries both languages already.
  const bool loaded = debugger_ != nullptr;
  std::vector<std::string> shown, english;
  if (loaded) {
    shown = ExplanationOf(outcome, run_->machine->form.List1);
    // This holds until the end of the block, so the shown text has to be made before it; the same
    // explanation is then made again in English for the transcript.
    InEnglish in_english;
    english = ExplanationOf(outcome, run_->machine->form.List1);
  } else {
    for (const Bilingual& line : run_->refusal) {
      shown.push_back(line.shown);
      english.push_back(line.english);
    }
  }
  if (run_->transcript) {
    Outcome recorded = outcome;
    recorded.message = WholeReport(outcome, english);
    RunState start_values;
    // A run without a machine has no state to record, so default values stand in.
    run_->transcript->End(recorded, run_->machine ? run_->machine->state : start_values);
  }
  if (outcome.ending == Ending::kError) {
    std::string report = VisibleText(FromUtf8(outcome.shown)) + "\n";
    for (const std::string& line : shown) report += line + "\n";
    Output("stderr", report);
  }
  // Closing the connection ends the reading loop of the terminal program, which then exits.
  if (terminal_) terminal_->ShutDown();
  if (!announce) return;
  // 130 is the usual shell status for a program stopped by an interrupt (128 + 2); other errors
  // give 1, and any other ending 0.
  const int status = outcome.ending != Ending::kError           ? 0
                     : outcome.failure == Failure::kInterrupted ? 130
                                                                : 1;
  Event("exited", Json{{"exitCode", status}});
  Event("terminated");
}

}  // namespace dap

}  // namespace lns
