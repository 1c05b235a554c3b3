// A run watched by a debugger: it stops before a line with a breakpoint,
// after a line that changed a watched variable, after one line when stepped,
// when paused, and when a failure would end it (before the run ends, so that
// the failing line and the variables can be seen). It drives the run loop as
// every caller does (ContinueProgram, a number of lines at a time: many when
// nothing can stop the run on the way, one when a breakpoint may), hands the
// waiting dialog the answer its caller got, and knows nothing of how its user
// talks to it: the debug adapter and the web page both use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debugger/breakpoints.h"
#include "lang/run_loop.h"

namespace lns {

enum class StopReason { kEntry, kStep, kBreakpoint, kDataBreakpoint, kPause, kException };

/// The reason's name, as the Debug Adapter Protocol's stopped event says it
/// ("breakpoint", "data breakpoint", ...).
const char* StopReasonName(StopReason reason);

/// What a slice of the run came to.
struct RunEvent {
  enum class Kind {
    kRunning,      // the slice's lines have run and nothing stopped it: run on
    kStopped,      // the run stands still (reason, description, breakpoints)
    kDialogWaits,  // a line waits for its dialog's answer (Machine::dialog)
    kEnded,        // the run has ended (outcome)
  };
  Kind kind = Kind::kRunning;
  StopReason reason = StopReason::kStep;
  std::string description;         // for a stop, in the user's language
  std::vector<int> breakpoints;    // the breakpoints (by their index as set) it stopped at
  std::vector<std::string> log;    // what logpoints wrote during the slice
  std::optional<Outcome> outcome;  // for kEnded
};

/// One thing that a standing run shows: a variable, or a part of the runner.
struct ShownValue {
  std::string name;
  std::string value;  // a value's text form, as the transcript writes it
  std::string type;   // a value's kind ("number", "text"), or what the entry is
  std::vector<ShownValue> parts;
};

/// The failure that stopped a run, as the user reads it.
struct ShownFailure {
  std::string token;                     // "type-mismatch"
  std::string report;                    // the run's report, in the user's language
  std::vector<std::string> explanation;  // what lns check says of the line
};

class RunDebugger {
 public:
  /// Watches the run of the program loaded into `machine`, not yet started.
  explicit RunDebugger(Machine& machine);

  Breakpoints& breakpoints() { return breakpoints_; }

  /// Whether a failure stops the run before it ends (the default), or ends it at once.
  void SetStopOnFailure(bool stop) { stop_on_failure_ = stop; }

  /// Lets the run go; with `stop_on_entry` it stops before its first line.
  void Start(bool stop_on_entry);

  /// Runs at most `lines` lines, until something stops the run, a dialog
  /// waits (answered with Answer) or the run ends.
  RunEvent Run(uint64_t lines);

  /// From a stop (or while a dialog waits): on until something stops the run.
  void Continue();
  /// From a stop: runs one line (its dialog answered on the way), then stops.
  void Next();
  /// The run stops before its next line; at once when it stands still.
  void Pause();
  /// The waiting dialog's answer, which the next Run hands in.
  void Answer(DialogAnswer answer);
  /// The front end could not answer the waiting dialog: the run fails with `error`.
  void AnswerFailed(const RunError& error);
  /// Ends the run as a stop request does (interrupted), unless it ended already
  /// or stands at its failure; how it ended.
  Outcome Terminate();

  bool started() const { return started_; }
  bool standing() const { return standing_; }
  bool ended() const { return ended_; }
  /// The dialog that waits for its answer, or nullptr.
  const DialogRequest* waiting_dialog() const;

  /// The line that the run stands at (from 1; 0 for none): the one that
  /// runs next, the one whose dialog waits, or the one that failed.
  int ShownLine() const;
  Text ShownLineText() const;

  /// The variables A to D.
  std::vector<ShownValue> Variables() const;
  /// The runner: the counter, the pending jump, Text7 (the prompt while a
  /// dialog waits; the statements leave it empty), the last dialog and its answer.
  std::vector<ShownValue> Runner() const;
  /// Sets variable `index` (A = 0) to the value that `written` gives it, read
  /// as an assignment reads its value; raises DebugRequestError.
  ShownValue SetVariable(int index, const std::string& written);
  /// The failure the run stands at, when it does.
  std::optional<ShownFailure> Failure() const;

  const Machine& machine() const { return m_; }

 private:
  enum class Mode { kContinue, kNext };

  // Before the line that runs next: what its breakpoints say, and the stop.
  RunEvent StandBefore(StopReason reason, std::string description, RunEvent event);
  // After a line ended: a watched change, or the end of a step.
  std::optional<RunEvent> AfterLine(RunEvent& event);
  RunEvent Ended(const Outcome& outcome, RunEvent event);
  void Watch();

  // Notes each line as it starts (for the line to show at a failure between
  // lines), and tells the observer that was there before.
  class LineNotes : public RunObserver {
   public:
    RunObserver* earlier = nullptr;
    int last_line = 0;  // from 1
    void LineStarts(int number, const Machine& m) override {
      last_line = number;
      if (earlier) earlier->LineStarts(number, m);
    }
  };

  Machine& m_;
  LineNotes notes_;
  Breakpoints breakpoints_;
  bool stop_on_failure_ = true;
  bool started_ = false;
  bool standing_ = false;
  bool ended_ = false;
  bool checked_ = false;  // the breakpoints of the line that runs next have had their say
  Mode mode_ = Mode::kContinue;
  std::optional<StopReason> stop_before_next_;
  std::optional<DialogAnswer> answer_;
  std::optional<Outcome> failure_;         // the failure the run stands at
  std::optional<Outcome> answer_failure_;  // the front end could not answer
  std::array<Value, 4> before_;            // the watched variables as the line found them
  std::optional<DialogRequest> last_dialog_;
  std::optional<DialogAnswer> last_answer_;
};

}  // namespace lns
