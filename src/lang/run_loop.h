// Start-up and the run loop: loading the script into the program list and
// stepping through its lines until the run ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/codec.h"
#include "base/failure.h"
#include "lang/machine.h"

namespace lns {

/// How a run ended.
enum class Ending { kFinished, kEndStatement, kError };

struct Outcome {
  Ending ending = Ending::kFinished;
  Failure failure = Failure::kCannotOpen;  // for kError
  std::string message;                     // the human report in English (the transcript's)
  std::string shown;                       // the same in the user's language
  /// From 1: the line a failure happened in, or for a stop between lines
  /// (interrupted, step-limit) the line that was about to run; 0 for none.
  int line = 0;
};

/// Raised by the End statement: the run ends at once, as after its last line.
struct EndOfRun {};

/// Start-up: sets the start values (AppTitle is the caption), reads the script
/// file into the program list and prepares the counter. Raises the load failures.
void StartUp(Machine& m, const Text& caption, const std::filesystem::path& script, Codec& codec);

/// Start-up from a script file's bytes already in memory (for fuzzing and
/// tools): the same start values and reading rules.
void StartUpFromBytes(Machine& m, const Text& caption, std::string_view bytes, Codec& codec);

/// What one step of the run loop did.
enum class Step {
  kLineRan,         // a line ran to its end
  kDialogWaits,     // a line asked for a dialog (m.dialog) and waits for its answer
  kPassedLastLine,  // the run has passed its last line
};

/// One step of the run loop: starts the next line. Not while a dialog waits.
Step StepProgram(Machine& m);

/// The index of the line that the next step would run (after the pending
/// jump, when it fires there), or -1 when the next step ends the run or fails
/// before it selects a line (a counter outside the list or its 16-bit range,
/// the step limit). StepProgram takes its line the same way.
int NextLineIndex(const Machine& m);

/// Hands the waiting dialog (m.dialog) its answer: the machine's dialog
/// observer is told, and the line that asked for it runs to its end.
void AnswerDialog(Machine& m, DialogAnswer answer);

/// Shows the dialog on `dialogs`, captioned `caption`, and returns its answer.
DialogAnswer AskDialogFacility(DialogFacility& dialogs, const DialogRequest& request,
                               const Text& caption);

/// Runs the loaded program until a dialog waits for its answer (nothing is
/// returned; the dialog is m.dialog), `lines` lines have started (nothing,
/// and no dialog) or the run ends (how it ended). With a dialog waiting,
/// `answer` is its answer, handed in first.
std::optional<Outcome> ContinueProgram(Machine& m, const DialogAnswer* answer, uint64_t lines);

/// Ends the run at once as a stop request does (`interrupted`), a dialog
/// waiting or not: at the line that waits, or the line that would run next.
Outcome StopProgram(Machine& m);

/// Runs the loaded program to its end, each dialog answered at once by the
/// machine's dialog facility, and says how it ended.
Outcome RunProgram(Machine& m);

/// Runs the selected line as a step does, without the step around it: for
/// tools that try single lines (the counter is theirs to set).
void ExecuteLine(Machine& m);

/// Start-up with its failures as an outcome (running out of memory among
/// them): nothing when the script has loaded.
std::optional<Outcome> LoadScript(Machine& m, const Text& caption,
                                  const std::filesystem::path& script, Codec& codec);

/// Hands each line to `add`, in order.
using LineReader = std::function<void(const std::function<void(Text)>& add)>;

/// Start-up from the lines that `read` hands over one at a time (a text
/// source, read through packing), with its failures as an outcome like
/// LoadScript; `size` is the text's size in bytes, 0 when unknown.
std::optional<Outcome> LoadLines(Machine& m, const Text& caption, uint64_t size,
                                 const LineReader& read);

/// Start-up followed by the run; load failures end it like any other.
Outcome RunScript(Machine& m, const Text& caption, const std::filesystem::path& script,
                  Codec& codec);

/// The human report of a failure: "NAME: failure at line N: text", or
/// "NAME: failure" with the raiser's detail for failures outside a line; in
/// English inside an InEnglish scope, else in the user's language.
std::string ReportOf(const Text& caption, const RunError& error, int line, const Text& text);

}  // namespace lns
