// Everything a run consists of: the run-state variables, the hidden form with
// its controls, and the platform services the statements reach through
// interfaces. One object, passed to every routine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/random.h"
#include "lang/dialog_facility.h"
#include "fuzz/per_step/operand_cuts.h"
#include "fuzz/per_step/program_list.h"
#include "fuzz/per_step/scan_matches.h"
#include "fuzz/per_step/value.h"

namespace lns::per_step {

/// The process-wide run-state variables, with their start values.
struct RunState {
  Text AppTitle;                         // the caption of every dialog
  Value NestFlag = Value::Integer16(0);  // set while an If scan is inside a nested block
  std::array<Value, 4> vars = {Value::Number(0), Value::Number(0), Value::Number(0),
                               Value::Number(0)};  // the script variables A, B, C, D
  Value ProgramCounter = Value::Integer16(-1);     // the index of the line running
  Value JumpArmed = Value::Integer16(0);           // 1 while the pending jump waits
  Value JumpFrom;                                  // the index at which the jump fires
  Value JumpTo;                                    // the index it moves the counter to
  Value IfLine;                                    // the If line an Else scan last found
  Text CurrentLine;                                // the text of the line running
  Value LineCount;                                 // the number of lines in List1
};

/// The hidden form's controls, as plain data holders.
struct Form {
  ProgramList List1;    // the program list: the script's lines and the selection
  EditBuffer Text7;     // the edit buffer in which statements cut operands
  OperandCell Label10;  // the operand cell: the Go to target, the assigned text
};

/// Told of each line as it starts to run (for tracing).
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  /// `number` counts from 1.
  virtual void LineStarts(int number, const Text& text) = 0;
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

struct Machine {
  Machine(DialogFacility& dialog_facility, RandomGenerator& random)
      : dialogs(dialog_facility), generator(random) {}

  RunState state;                   // the run-state variables
  Form form;                        // the hidden form
  DialogFacility& dialogs;          // the front end's modal boxes
  RandomGenerator& generator;       // drawn by the random-number statement
  RunObserver* observer = nullptr;  // told of each line as it starts; may be none

  /// Where the block and loop scans of this run stopped, for the scans after.
  ScanMatches scans;

  /// Ends the run with step-limit when a further line would start.
  std::optional<uint64_t> max_steps;

  /// Lines run so far.
  uint64_t lines_run = 0;

  /// The number (from 1) of the line whose statement is running; 0 between lines.
  int running_line = 0;

  /// The dialog that the running line waits for; the line ends once it is answered.
  std::optional<DialogRequest> dialog;
};

}  // namespace lns::per_step
