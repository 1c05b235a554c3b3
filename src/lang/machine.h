// Everything a run consists of: the run-state variables, the hidden form with
// its program list, and the platform services the statements reach through
// interfaces. One object, passed to every routine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/random.h"
#include "lang/counter.h"
#include "lang/dialog_facility.h"
#include "lang/program_list.h"
#include "lang/value.h"

namespace lns {

/// The process-wide run-state variables, with their start values.
struct RunState {
  Text AppTitle;         // the caption of every dialog
  int16_t NestFlag = 0;  // set only while an If scan is inside a nested block
  std::array<Value, 4> vars = {Value::Number(0), Value::Number(0), Value::Number(0),
                               Value::Number(0)};  // the script variables A, B, C, D
  Counter ProgramCounter = Counter::Line(-1);      // the index of the line running
  bool JumpArmed = false;                          // set while the pending jump waits
  Counter JumpFrom;                                // the index at which the jump fires
  Counter JumpTo;                                  // the index it moves the counter to
  Counter IfLine;                                  // the If line an Else scan last found
  int16_t LineCount = 0;                           // the number of lines in List1
};

/// The hidden form's one control that holds anything between two lines. The
/// edit buffer `Text7` and the operand cell `Label10`, in which the
/// statements cut their operands, hold a run of the line being decoded
/// (lang/operand_cuts.h) and nothing after it.
struct Form {
  ProgramList List1;  // the program list: the script's lines and the selection
};

struct Machine;
class HalfScans;

/// Told of each line as it starts to run (for tracing, and for a watch over
/// the run).
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  /// Line `number` (from 1) starts; CurrentLine(m) is its text.
  virtual void LineStarts(int number, const Machine& m) = 0;
};

/// The three dialogs a line can ask for.
enum class DialogKind : uint8_t { kMessage, kQuestion, kInput };

/// A dialog that the running line has asked for: the run waits for its answer
/// (captioned AppTitle).
struct DialogRequest {
  DialogKind kind = DialogKind::kMessage;
  Text prompt;
};

/// The answer to a dialog: the button's code (kAnswerOk, kAnswerYes,
/// kAnswerNo) and, for an input box, the entered text.
struct DialogAnswer {
  int code = kAnswerOk;
  Text text;
};

/// Told of each dialog as the line that asked for it takes its answer (for
/// the transcript's records), however the answer came: from the front end at
/// once, or handed in later by a caller that showed the dialog itself.
class DialogObserver {
 public:
  virtual ~DialogObserver() = default;
  /// `dialog`, captioned m.state.AppTitle, was answered `answer`; the line
  /// that asked for it has not taken the answer yet.
  virtual void DialogAnswered(const DialogRequest& dialog, const DialogAnswer& answer,
                              const Machine& m) = 0;
};

struct Machine {
  Machine(DialogFacility& dialog_facility, RandomGenerator& random)
      : dialogs(dialog_facility), generator(random) {}

  RunState state;                   // the run-state variables
  Form form;                        // the hidden form
  DialogFacility& dialogs;          // the front end's modal boxes
  RandomGenerator& generator;       // drawn by the random-number statement
  RunObserver* observer = nullptr;  // told of each line as it starts; may be none

  /// Told of each dialog as its line takes the answer; may be none.
  DialogObserver* dialog_observer = nullptr;

  /// Ends the run with step-limit when a further line would start.
  std::optional<uint64_t> max_steps;

  /// Lines run so far.
  uint64_t lines_run = 0;

  /// The number (from 1) of the line whose statement is running; 0 between lines.
  int running_line = 0;

  /// The dialog that the running line waits for; the line ends once it is answered.
  std::optional<DialogRequest> dialog;

  /// Where the scans of a counter halfway between two lines stop, worked out
  /// when such a counter first scans.
  std::shared_ptr<const HalfScans> half_scans;
};

/// The text of the line that is running (empty between lines): what a trace
/// and an error report show. Made only when asked for.
Text CurrentLine(const Machine& m);

}  // namespace lns
