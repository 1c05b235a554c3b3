// Everything a run consists of: the run-state variables, the hidden form with
// its controls, and the platform services the statements reach through
// interfaces. One object, passed to every routine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dialogs/dialog_facility.h"
#include "flow/scan_matches.h"
#include "host/program_list.h"
#include "host/random.h"
#include "interp/holders.h"
#include "interp/value.h"

namespace lns {

/// The process-wide run-state variables, with their start values.
struct RunState {
  Text AppTitle;
  Value NestFlag = Value::Integer16(0);
  std::array<Value, 4> vars = {Value::Number(0), Value::Number(0), Value::Number(0),
                               Value::Number(0)};
  Value ProgramCounter = Value::Integer16(-1);
  Value JumpArmed = Value::Integer16(0);
  Value JumpFrom;
  Value JumpTo;
  Value IfLine;
  Text CurrentLine;
  Value LineCount;
};

/// The hidden form and its never-shown controls, as plain data holders.
struct Form {
  Text Caption;
  ProgramList List1;
  EditBuffer Text7;
  OperandCell Label10;
  Text Label1;
};

/// Told of each line as it starts to run (for tracing).
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  /// `number` counts from 1.
  virtual void LineStarts(int number, const Text& text) = 0;
};

struct Machine {
  Machine(DialogFacility& dialog_facility, RandomGenerator& random)
      : dialogs(dialog_facility), generator(random) {}

  RunState state;
  Form form;
  DialogFacility& dialogs;
  RandomGenerator& generator;
  RunObserver* observer = nullptr;

  /// Where the block and loop scans of this run stopped, for the scans after.
  ScanMatches scans;

  /// Ends the run with step-limit when a further line would start.
  std::optional<uint64_t> max_steps;

  /// Lines run so far.
  uint64_t lines_run = 0;

  /// The number (from 1) of the line whose statement is running; 0 between lines.
  int running_line = 0;
};

/// The variable named by a letter "A" to "D", or nullptr for any other character.
inline Value* VariableOf(RunState& state, char32_t letter) {
  if (letter < U'A' || letter > U'D') return nullptr;
  return &state.vars[size_t(letter - U'A')];
}

}  // namespace lns
