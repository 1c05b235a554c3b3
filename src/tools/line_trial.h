// Runs single lines of a program with the runner's own statement routines, on
// a machine of its own, to see whether a line stops the run and whether it
// stores anything. Dialogs are answered at once; nothing is shown.
#pragma once

#include <optional>
#include <vector>

#include "base/failure.h"
#include "lang/machine.h"

namespace lns {

class LineTrial {
 public:
  explicit LineTrial(ProgramList program);

  struct Result {
    std::optional<RunError> failure;
    bool stored = false;  // some variable took a value
  };

  /// Runs the line at `index` as the run loop would, with every variable
  /// holding the whole number `fill` beforehand. Only for lines whose
  /// statement scans no other line (not If, Else, Exit Do or Loop).
  Result Run(int index, int fill);

  /// The program as the runner holds it.
  const ProgramList& list() const { return machine_.form.List1; }

  /// Gives the program back; the trial holds none after it.
  ProgramList TakeList() { return std::move(machine_.form.List1); }

 private:
  class Dialogs : public DialogFacility {
   public:
    int ShowMessageBox(const Text&, int, const Text&) override { return kAnswerYes; }
    Text ShowInputBox(const Text&, const Text&) override { return {}; }
  };
  class Generator : public RandomGenerator {
   public:
    void Reseed(uint64_t) override {}
    float Next() override { return 0.5f; }
  };

  Dialogs dialogs_;
  Generator generator_;
  Machine machine_;
};

}  // namespace lns
