// A machine for the microbenchmarks: dialogs that answer at once, a generator
// that needs no clock, and a program list made from plain lines.
#pragma once

#include <string>
#include <vector>

#include "lang/machine.h"

namespace lns::bench {

class QuietDialogs : public DialogFacility {
 public:
  int ShowMessageBox(const Text&, int buttons, const Text&) override {
    return buttons == kButtonsYesNo ? kAnswerYes : kAnswerOk;
  }
  Text ShowInputBox(const Text&, const Text&) override { return U"42"; }
};

class Clockless : public Clock {
 public:
  uint64_t Ticks() override { return ++ticks_; }

 private:
  uint64_t ticks_ = 0;
};

struct BenchMachine {
  QuietDialogs dialogs;
  Clockless clock;
  SeededGenerator generator{clock};
  Machine machine{dialogs, generator};

  explicit BenchMachine(const std::vector<std::u32string>& lines) {
    machine.state.AppTitle = U"Bench";
    for (const auto& l : lines) machine.form.List1.AddLine(l, machine.form.List1.CountLines());
  }

  /// Puts the run where the run loop would be just before it runs line
  /// `index` (ExecuteLine).
  void At(int index) {
    machine.state.ProgramCounter = Counter::Line(index);
    machine.form.List1.SelectLine(index);
  }
};

/// The bytes of a script file holding the lines (ASCII) and the end record.
std::string ScriptBytes(const std::vector<std::string>& lines);

/// The 32767 lines of the load benchmark: an End line, then the usual
/// statement kinds over and over.
std::vector<std::string> FullProgram();

}  // namespace lns::bench
