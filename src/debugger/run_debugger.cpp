// The debugged run.
#include "debugger/run_debugger.h"

#include <algorithm>

#include "base/messages.h"
#include "base/visible_text.h"
#include "tools/run_explanation.h"
#include "ui/transcript.h"

namespace lns {

namespace {

// Whether a line changed a variable: its kind or its value.
bool Same(const Value& a, const Value& b) {
  // The kind is compared first, so a variable that goes from the number 1 to the text "1" counts
  // as changed.
  if (a.kind() != b.kind()) return false;
  if (a.IsText()) return a.AsText() == b.AsText();
  return a.IsEmpty() || a.Numeric() == b.Numeric();
}

ShownValue ShownOf(std::string name, const Value& value) {
  return {std::move(name), ToUtf8(TextOf(value)), std::string(KindName(value.kind())), {}};
}

// Index 0 gives "A" and index 3 gives "D".
std::string LetterOf(size_t index) {
  return std::string(1, char('A' + index));
}

}  // namespace

const char* StopReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::kEntry:
      return "entry";
    case StopReason::kStep:
      return "step";
    case StopReason::kBreakpoint:
      return "breakpoint";
    case StopReason::kDataBreakpoint:
      return "data breakpoint";
    case StopReason::kPause:
      return "pause";
    case StopReason::kException:
      // Shares the return after the switch, so every path yields a name.
      break;
  }
  return "exception";
}

RunDebugger::RunDebugger(Machine& machine) : m_(machine), breakpoints_(machine.form.List1) {
  // The observer found here is kept and told of each line in turn. From the next line on the
  // machine points into this object, which must therefore stay in place while the machine runs.
  notes_.earlier = m_.observer;
  m_.observer = &notes_;
}

void RunDebugger::Start(bool stop_on_entry) {
  started_ = true;
  // Nothing runs or stops yet: the next Run finds this request before it starts a line.
  if (stop_on_entry) stop_before_next_ = StopReason::kEntry;
}

const DialogRequest* RunDebugger::waiting_dialog() const {
  // Once an answer is stored the dialog no longer counts as waiting, although the machine keeps it
  // until Run hands the answer in. This keeps a caller from asking twice.
  return m_.dialog && !answer_ && !ended_ ? &*m_.dialog : nullptr;
}

void RunDebugger::Continue() {
  // checked_ is left alone, so the line that the run stands before does not stop it again at once.
  mode_ = Mode::kContinue;
  standing_ = false;
}

void RunDebugger::Next() {
  mode_ = Mode::kNext;
  standing_ = false;
}

void RunDebugger::Pause() {
  if (!standing_ && !ended_) stop_before_next_ = StopReason::kPause;
}

void RunDebugger::Answer(DialogAnswer answer) {
  // Copied before the move: answer_ is used up by the next Run, while this copy stays for Runner
  // to show.
  last_answer_ = answer;
  answer_ = std::move(answer);
}

void RunDebugger::AnswerFailed(const RunError& error) {
  // As the run loop ends a run whose front end failed while it asked.
  Outcome out;
  out.ending = Ending::kError;
  out.failure = error.failure();
  // The line number and the report both read running_line, so they are taken before it is cleared
  // below.
  out.line = m_.running_line;
  Bilingual report = InBothLanguages(
      [&] { return ReportOf(m_.state.AppTitle, error, m_.running_line, CurrentLine(m_)); });
  out.message = std::move(report.english);
  out.shown = std::move(report.shown);
  m_.running_line = 0;
  m_.dialog.reset();
  // Kept for the next Run, which passes it to Ended, so this failure can stop the run before
  // ending it like any other.
  answer_failure_ = std::move(out);
}

Outcome RunDebugger::Terminate() {
  standing_ = false;
  ended_ = true;
  // A run that stopped at a failure reports that failure, not an interruption.
  if (failure_) return *failure_;
  return StopProgram(m_);
}

void RunDebugger::Watch() {
  // Unwatched entries of before_ may be stale; AfterLine skips them.
  for (size_t i = 0; i < 4; ++i) {
    if (breakpoints_.watched[i]) before_[i] = m_.state.vars[i];
  }
}

RunEvent RunDebugger::StandBefore(StopReason reason, std::string description, RunEvent event) {
  const int next = NextLineIndex(m_);
  // A stop for another reason may land on a line with a breakpoint. Its hit is counted here,
  // unless Run has done so already, and an entry, step or pause is then reported as a breakpoint.
  // A changed variable keeps its own reason, but the breakpoints are still listed.
  if (!checked_ && breakpoints_.On(next)) {
    event.breakpoints = breakpoints_.Hit(next, m_.state, event.log);
    if (!event.breakpoints.empty() && reason != StopReason::kDataBreakpoint) {
      reason = StopReason::kBreakpoint;
    }
  }
  checked_ = true;  // the first line after the stop runs without a second look
  if (reason == StopReason::kBreakpoint) {
    description = Format(Tr("breakpoint at line {1}"), next + 1);
  }
  standing_ = true;
  event.kind = RunEvent::Kind::kStopped;
  event.reason = reason;
  event.description = std::move(description);
  return event;
}

std::optional<RunEvent> RunDebugger::AfterLine(RunEvent& event) {
  if (breakpoints_.watching()) {
    for (size_t i = 0; i < 4; ++i) {
      // The first changed variable in the order A to D describes the stop. The event is moved from
      // only when a stop is returned, so otherwise the caller can go on using it.
      if (!breakpoints_.watched[i] || Same(before_[i], m_.state.vars[i])) continue;
      return StandBefore(
          StopReason::kDataBreakpoint,
          Format(Tr("{1} changed from {2} to {3}"), LetterOf(i), VisibleText(TextOf(before_[i])),
                 VisibleText(TextOf(m_.state.vars[i]))),
          std::move(event));
    }
  }
  // A step that leaves the run at its end goes on to it.
  if (mode_ == Mode::kNext && NextLineIndex(m_) >= 0) {
    return StandBefore(StopReason::kStep, {}, std::move(event));
  }
  return std::nullopt;
}

RunEvent RunDebugger::Ended(const Outcome& outcome, RunEvent event) {
  // A failure passes here twice: first it is stored and the run stands, then the Run after
  // Continue or Next brings it back and, with failure_ set, it ends the run. An interruption ends
  // it at once.
  if (outcome.ending == Ending::kError && outcome.failure != Failure::kInterrupted &&
      stop_on_failure_ && !failure_) {
    failure_ = outcome;
    standing_ = true;
    event.kind = RunEvent::Kind::kStopped;
    event.reason = StopReason::kException;
    event.description = outcome.shown;
    return event;
  }
  ended_ = true;
  standing_ = false;
  event.kind = RunEvent::Kind::kEnded;
  event.outcome = outcome;
  return event;
}

RunEvent RunDebugger::Run(uint64_t lines) {
  RunEvent event;
  // A standing run must be released by Continue or Next first. The event returned here carries
  // just its kind, without reason or outcome.
  if (ended_ || standing_) {
    event.kind = ended_ ? RunEvent::Kind::kEnded : RunEvent::Kind::kStopped;
    return event;
  }
  if (failure_) return Ended(*failure_, std::move(event));  // on from the failure: it ends
  if (answer_failure_) {
    const Outcome out = *std::move(answer_failure_);
    answer_failure_.reset();
    return Ended(out, std::move(event));
  }
  // The line is half done, so a pause cannot wait for the next line and is taken here. The dialog
  // stays, and is reported again after Continue.
  if (m_.dialog && !answer_) {
    if (stop_before_next_) {
      stop_before_next_.reset();
      standing_ = true;  // in the middle of the line that waits
      event.kind = RunEvent::Kind::kStopped;
      event.reason = StopReason::kPause;
      return event;
    }
    event.kind = RunEvent::Kind::kDialogWaits;
    return event;
  }
  if (answer_) {
    const DialogAnswer answer = *std::move(answer_);
    answer_.reset();
    last_dialog_ = *m_.dialog;
    // A budget of 0 finishes the waiting line without starting another, so AfterLine can look at
    // what it changed.
    if (std::optional<Outcome> out = ContinueProgram(m_, &answer, 0)) {
      return Ended(*out, std::move(event));
    }
    if (std::optional<RunEvent> after = AfterLine(event)) return *after;
  }
  for (uint64_t left = lines; left > 0;) {
    if (stop_before_next_) {
      const StopReason reason = *stop_before_next_;
      stop_before_next_.reset();
      return StandBefore(reason, {}, std::move(event));
    }
    if (mode_ == Mode::kContinue && !breakpoints_.any() && !breakpoints_.watching()) {
      // Nothing can stop the run on the way: the slice at once.
      const uint64_t before = m_.lines_run;
      std::optional<Outcome> out = ContinueProgram(m_, nullptr, left);
      // Counts the lines really run: with 1000 left and 400 run, 600 remain. The minimum keeps the
      // unsigned count from wrapping.
      left -= std::min(left, m_.lines_run - before);
      checked_ = false;
      if (out) return Ended(*out, std::move(event));
      if (m_.dialog) {
        event.kind = RunEvent::Kind::kDialogWaits;
        return event;
      }
      continue;
    }
    const int next = NextLineIndex(m_);
    if (!checked_ && breakpoints_.On(next)) {
      event.breakpoints = breakpoints_.Hit(next, m_.state, event.log);
      // Set before standing, so StandBefore does not count the same hit twice. If no breakpoint
      // stops the run, the line runs and the log stays in the event.
      checked_ = true;
      if (!event.breakpoints.empty()) return StandBefore(StopReason::kBreakpoint, {}, event);
    }
    // The look is used up by this line; a loop that comes back to it counts a new hit.
    checked_ = false;
    Watch();
    std::optional<Outcome> out = ContinueProgram(m_, nullptr, 1);
    --left;
    if (out) return Ended(*out, std::move(event));
    // The line has not ended, so AfterLine waits until the answer is in.
    if (m_.dialog) {
      event.kind = RunEvent::Kind::kDialogWaits;
      return event;
    }
    if (std::optional<RunEvent> after = AfterLine(event)) return *after;
  }
  event.kind = RunEvent::Kind::kRunning;
  return event;
}

int RunDebugger::ShownLine() const {
  // A failure without a line of its own shows the last line that started. failure_ stays set after
  // the run ends, so the failing line is still shown then.
  if (failure_) return failure_->line > 0 ? failure_->line : notes_.last_line;
  if (m_.dialog) return m_.running_line;
  if (ended_) return 0;
  return NextLineIndex(m_) + 1;
}

Text RunDebugger::ShownLineText() const {
  const int line = ShownLine();
  return line > 0 && line <= m_.form.List1.CountLines() ? m_.form.List1.LineAt(line - 1) : Text();
}

std::vector<ShownValue> RunDebugger::Variables() const {
  std::vector<ShownValue> shown;
  for (size_t i = 0; i < 4; ++i) shown.push_back(ShownOf(LetterOf(i), m_.state.vars[i]));
  return shown;
}

std::vector<ShownValue> RunDebugger::Runner() const {
  const RunState& s = m_.state;
  std::vector<ShownValue> shown;
  shown.push_back(ShownOf("ProgramCounter", s.ProgramCounter.AsValue()));
  ShownValue jump{"pending jump", Tr("not armed"), "pending jump", {}};
  if (s.JumpArmed) {
    // A jump whose ends cannot be read as line indexes raises RunError; it is then shown as armed,
    // without numbers.
    try {
      jump.value = Format(
          Tr("armed: when the counter reaches {1} (line {2}), line {3} runs instead"),
          ToUtf8(TextOf(s.JumpFrom.AsValue())), s.JumpFrom.Index() + 1, s.JumpTo.Index() + 1);
    } catch (const RunError&) {
      jump.value = Tr("armed");
    }
  }
  jump.parts = {ShownOf("JumpArmed", Value::Integer16(s.JumpArmed ? 1 : 0)),
                ShownOf("JumpFrom", s.JumpFrom.AsValue()), ShownOf("JumpTo", s.JumpTo.AsValue())};
  shown.push_back(std::move(jump));
  // The statements cut their operands in Text7 and leave it empty; a dialog's
  // prompt stays there while it waits.
  shown.push_back({"Text7", m_.dialog ? ToUtf8(m_.dialog->prompt) : "", "edit buffer", {}});
  shown.push_back(ShownOf("IfLine", s.IfLine.AsValue()));
  ShownValue dialog{"last dialog", Tr("none yet"), "dialog", {}};
  ShownValue answer{"its answer", "", "answer", {}};
  // A waiting dialog comes before the last answered one.
  const std::optional<DialogRequest>& asked = m_.dialog ? m_.dialog : last_dialog_;
  if (asked) {
    dialog.value = std::string(DialogKindName(asked->kind)) + ": " + ToUtf8(asked->prompt);
    if (m_.dialog) {
      answer.value = Tr("waiting");
    } else if (last_answer_ && asked->kind == DialogKind::kInput) {
      answer.value = ToUtf8(last_answer_->text);
    } else if (last_answer_ && asked->kind == DialogKind::kQuestion) {
      answer.value = last_answer_->code == kAnswerYes ? "yes" : "no";
    } else {
      answer.value = "OK";
    }
  }
  shown.push_back(std::move(dialog));
  shown.push_back(std::move(answer));
  shown.push_back({"lines run", std::to_string(m_.lines_run), "count", {}});
  return shown;
}

ShownValue RunDebugger::SetVariable(int index, const std::string& written) {
  if (index < 0 || index >= 4) {
    throw DebugRequestError(Tr("only the variables A, B, C and D can be set"));
  }
  // Raises before anything is stored, so a rejected text leaves the variable as it was. At a stop
  // between lines, Watch copies the new value before the next line, so this change does not
  // trigger a watch.
  Value value = ValueAsAssigned(m_.state, index, written);
  m_.state.vars[size_t(index)] = std::move(value);
  return ShownOf(LetterOf(size_t(index)), m_.state.vars[size_t(index)]);
}

std::optional<ShownFailure> RunDebugger::Failure() const {
  // Also empty when failures end the run at once, since Ended then stores none.
  if (!failure_) return std::nullopt;
  return ShownFailure{std::string(TokenOf(failure_->failure)), failure_->shown,
                      ExplanationOf(*failure_, m_.form.List1)};
}

}  // namespace lns
