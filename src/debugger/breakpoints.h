// The breakpoints of a debugged run: on lines, each with an optional
// condition (read as an If line reads its condition), a hit condition and a
// log message, checked against what lns check knows of the lines that no run
// can reach; and the breakpoints on the variables, which stop the run after a
// line that changed one.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/random.h"
#include "lang/machine.h"
#include "lang/operation.h"
#include "tools/check.h"

namespace lns {

/// A request whose arguments cannot be taken; what() says what is wrong, in
/// the user's language.
class DebugRequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A breakpoint as its user sets it.
struct BreakpointRequest {
  int line = 0;               // from 1
  std::string condition;      // "A = 3": stops only while it holds; empty: always
  std::string hit_condition;  // "3" (from the 3rd hit on), ">= 3", "> 3", "< 3", "<= 3", "= 3",
                              // "% 3" (every 3rd); empty: every hit
  std::string log_message;    // not empty: a logpoint, which writes this (with {A} to {D} put
                              // in) and does not stop
};

/// What became of a breakpoint: whether the run can stop there, and why not.
struct BreakpointState {
  int line = 0;
  bool verified = false;
  std::string message;  // why it is not verified
};

/// A machine of one line that no run steps to: it runs a line of a kind that
/// asks no dialog and draws no number (an assignment) with the run's
/// variables copied in.
class ScratchLine {
 public:
  explicit ScratchLine(const Text& line);
  ScratchLine(const ScratchLine&) = delete;
  ScratchLine& operator=(const ScratchLine&) = delete;

  /// The line's machine, its variables those of `state`.
  Machine& With(const RunState& state);

 private:
  class NoDialogs : public DialogFacility {
   public:
    int ShowMessageBox(const Text&, int, const Text&) override { return kAnswerOk; }
    Text ShowInputBox(const Text&, const Text&) override { return {}; }
  };
  NoDialogs dialogs_;
  SeededGenerator generator_{SystemClock(), 0};
  Machine machine_{dialogs_, generator_};
};

/// The value that `written` gives variable `index` (A = 0) as the line
/// "A = written" stores it, a plain assignment or an arithmetic line; raises
/// DebugRequestError when the line is another statement or fails.
Value ValueAsAssigned(const RunState& state, int index, const std::string& written);

class Breakpoints {
 public:
  /// For the program that `list` holds; what check knows of it is worked out once.
  explicit Breakpoints(const ProgramList& list);
  ~Breakpoints();

  /// Replaces the line breakpoints; their states in the same order. A line
  /// outside the script raises DebugRequestError and changes nothing.
  std::vector<BreakpointState> Set(const std::vector<BreakpointRequest>& requests);

  /// Whether any line breakpoint is set, and whether one is on a line (by index).
  bool any() const { return count_ > 0; }
  bool On(int index) const {
    return index >= 0 && size_t(index) < on_line_.size() && on_line_[size_t(index)];
  }

  /// What the breakpoints on the line at `index` do as the line comes up
  /// with the run's state `state`: each counts a hit when its condition
  /// holds; a logpoint writes its message to `log`; the others that the hit
  /// condition lets through stop the run. The indexes (in the order set) of
  /// those that stop it.
  std::vector<int> Hit(int index, const RunState& state, std::vector<std::string>& log);

  /// The variables watched for a change (A = 0).
  std::array<bool, 4> watched{};
  bool watching() const { return watched[0] || watched[1] || watched[2] || watched[3]; }

 private:
  struct Breakpoint;
  int count_ = 0;
  std::vector<bool> on_line_;
  std::vector<std::optional<Finding>> never_run_;
  std::vector<std::unique_ptr<Breakpoint>> set_;
};

}  // namespace lns
