// Start-up and the run loop.
#include "lang/run_loop.h"

#include <functional>

#include "base/hot_path.h"
#include "base/stop_request.h"
#include "lang/dialog_statements.h"
#include "lang/script_file.h"
#include "lang/statements.h"

namespace lns {

namespace {

// The start values, then the lines that `read` hands over (the file is opened
// only now, after the start values), then the counter. `size` is the file's
// size as far as it is known beforehand.
void StartUpWith(Machine& m, const Text& caption, uint64_t size,
                 const std::function<void(const std::function<void(Text)>& add)>& read) {
  RunState& s = m.state;
  s.AppTitle = caption;
  s.NestFlag = 0;
  for (Value& v : s.vars) v = Value::Number(0);
  // Room for the lines of a file of text records, taken before they arrive.
  m.form.List1.ReserveForFile(size);
  int counter = -1;
  read([&](Text line) {
    ++counter;
    m.form.List1.AddLine(std::move(line), counter);
  });
  m.form.List1.EnsureLinked();
  // The count never changes once the lines are there.
  s.LineCount = int16_t(m.form.List1.CountLines());
  s.ProgramCounter = Counter::Line(-1);
  s.JumpArmed = false;
}

// The outcome of a failure at line `line` (0: outside the lines) whose text is `text`.
Outcome Failed(const RunError& e, const Text& caption, int line, const Text& text) {
  Outcome out;
  out.ending = Ending::kError;
  out.failure = e.failure();
  out.line = line;
  Bilingual report = InBothLanguages([&] { return ReportOf(caption, e, line, text); });
  out.message = std::move(report.english);
  out.shown = std::move(report.shown);
  return out;
}

// The selection of a step, made on `counter` and `armed` (the run state's
// ProgramCounter and JumpArmed themselves, or copies of them): the counter
// raised by 1; false when it then equals the number of lines, which ends the
// run; else the pending jump fired when it is due there. Raises what raising
// the counter raises. `inside` is left set when the counter is a line
// position of the list that no jump moved (its line is then its index).
LNS_HOT_INLINE bool Advance(Counter& counter, bool& armed, const RunState& s, int count,
                            bool& inside) {
  inside = counter.AddOneInside(count);
  if (!inside) {
    counter.Add(1);
    if (counter == count) return false;
  }
  if (armed && s.JumpFrom == counter) [[unlikely]] {
    counter = s.JumpTo;
    armed = false;
    inside = false;
  }
  return true;
}

// The index of the line that a counter selects in a list of `count` lines;
// -1 for none (outside the list, or outside the 16-bit range).
LNS_HOT_INLINE int IndexInList(const Counter& counter, int count) {
  if (counter.IsLine()) [[likely]]
    return unsigned(counter.line()) < unsigned(count) ? counter.line() : -1;
  try {
    const int index = counter.Index();
    return unsigned(index) < unsigned(count) ? index : -1;
  } catch (const RunError&) {
    return -1;
  }
}

// The index of the line that a counter selects in a list of `count` lines;
// raises what selecting it raises (overflow, invalid selection).
LNS_HOT_INLINE int SelectedIndex(const Counter& counter, const ProgramList& list, int count) {
  if (counter.IsLine() && unsigned(counter.line()) < unsigned(count)) [[likely]]
    return counter.line();
  const int index = counter.Index();
  if (unsigned(index) >= unsigned(count)) list.OutsideList(index);
  return index;
}

// The number of lines run at which no further line starts.
uint64_t StepLimitOf(const Machine& m) {
  return m.max_steps.value_or(UINT64_MAX);
}

// The line (from 1) that the next step would run, stops aside; 0 for none.
int LineAboutToRun(const Machine& m) {
  Counter next = m.state.ProgramCounter;
  bool armed = m.state.JumpArmed;
  const int count = m.form.List1.CountLines();
  bool inside = false;
  try {
    if (!Advance(next, armed, m.state, count, inside)) return 0;
  } catch (const RunError&) {
    return 0;
  }
  return IndexInList(next, count) + 1;
}

// Ends the run between two lines with `failure`, naming the line (from 1,
// 0 for none) about to run.
[[noreturn]] void StopBetweenLines(Machine& m, Failure failure, int line) {
  m.running_line = line;
  if (failure == Failure::kStepLimit) {
    FailWith(Failure::kStepLimit, " ({1} lines run)", m.lines_run);
  }
  StopNow();
}

// Runs the line's operation. Every line reseeds the generator as it starts;
// a reseed takes effect only at the next draw, and every draw comes right
// after the reseed of its own line, so the random-number statement makes
// its line's reseed itself, as the line starts, with the same count of lines.
LNS_HOT_INLINE void RunLine(Machine& m, int index) {
  const Operation& op = m.form.List1.LinkedOperationAt(index);
  op.routine(m, op);
}

// One step of a linked program, no line starting once `limit` lines have run.
LNS_HOT_INLINE Step StepLinked(Machine& m, uint64_t limit) {
  if (StopRequested() != 0) [[unlikely]]
    StopBetweenLines(m, Failure::kInterrupted, LineAboutToRun(m));
  RunState& s = m.state;
  ProgramList& list = m.form.List1;
  // The count is read once: stores of the counter could otherwise be taken
  // for stores of it.
  const int count = list.CountLines();
  bool inside = false;
  if (!Advance(s.ProgramCounter, s.JumpArmed, s, count, inside)) return Step::kPassedLastLine;
  const uint64_t lines_run = m.lines_run;
  if (lines_run >= limit) [[unlikely]]
    StopBetweenLines(m, Failure::kStepLimit, IndexInList(s.ProgramCounter, count) + 1);
  const int index = inside ? s.ProgramCounter.line() : SelectedIndex(s.ProgramCounter, list, count);
  list.SelectCheckedLine(index);
  m.lines_run = lines_run + 1;
  if (m.observer) [[unlikely]]
    m.observer->LineStarts(index + 1, m);
  m.running_line = index + 1;
  RunLine(m, index);
  if (m.dialog) [[unlikely]]
    return Step::kDialogWaits;
  m.running_line = 0;
  return Step::kLineRan;
}

}  // namespace

Text CurrentLine(const Machine& m) {
  if (m.running_line <= 0 || m.running_line > m.form.List1.CountLines()) return {};
  return m.form.List1.LineAt(m.running_line - 1);
}

void StartUp(Machine& m, const Text& caption, const std::filesystem::path& script, Codec& codec) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(script, ec);
  StartUpWith(m, caption, ec ? 0 : size,
              [&](const std::function<void(Text)>& add) { ReadScriptFile(script, codec, add); });
}

void StartUpFromBytes(Machine& m, const Text& caption, std::string_view bytes, Codec& codec) {
  StartUpWith(m, caption, bytes.size(),
              [&](const std::function<void(Text)>& add) { ReadScriptBytes(bytes, codec, add); });
}

int NextLineIndex(const Machine& m) {
  if (m.lines_run >= StepLimitOf(m)) return -1;
  return LineAboutToRun(m) - 1;
}

Step StepProgram(Machine& m) {
  m.form.List1.EnsureLinked();
  return StepLinked(m, StepLimitOf(m));
}

void ExecuteLine(Machine& m) {
  m.form.List1.EnsureLinked();
  const int index = m.form.List1.selection();
  m.running_line = index + 1;
  RunLine(m, index);
}

void AnswerDialog(Machine& m, DialogAnswer answer) {
  if (m.dialog_observer) m.dialog_observer->DialogAnswered(*m.dialog, answer, m);
  FinishDialogStatement(m, std::move(answer));
  m.running_line = 0;
}

DialogAnswer AskDialogFacility(DialogFacility& dialogs, const DialogRequest& request,
                               const Text& caption) {
  switch (request.kind) {
    case DialogKind::kMessage:
      return {dialogs.ShowMessageBox(request.prompt, kButtonsOk, caption), {}};
    case DialogKind::kQuestion:
      return {dialogs.ShowMessageBox(request.prompt, kButtonsYesNo, caption), {}};
    case DialogKind::kInput:
      break;
  }
  return {kAnswerOk, dialogs.ShowInputBox(request.prompt, caption)};
}

namespace {

// Runs `steps`, which returns true when the run has passed its last line and
// false when it pauses; the run's endings as an outcome, nothing for a pause.
template <typename Steps>
std::optional<Outcome> Guarded(Machine& m, Steps steps) {
  Outcome out;
  try {
    if (!steps()) return std::nullopt;
    out.ending = Ending::kFinished;
  } catch (const EndOfRun&) {
    out.ending = Ending::kEndStatement;
  } catch (const RunError& e) {
    out = Failed(e, m.state.AppTitle, m.running_line, CurrentLine(m));
  } catch (const std::bad_alloc&) {
    out = Failed(RunError(Failure::kOutOfMemory), m.state.AppTitle, m.running_line, CurrentLine(m));
  }
  m.running_line = 0;
  m.dialog.reset();
  return out;
}

}  // namespace

std::optional<Outcome> ContinueProgram(Machine& m, const DialogAnswer* answer, uint64_t lines) {
  return Guarded(m, [&] {
    if (m.dialog && answer) AnswerDialog(m, *answer);
    m.form.List1.EnsureLinked();
    const uint64_t limit = StepLimitOf(m);
    for (uint64_t i = 0; i < lines && !m.dialog; ++i) {
      if (StepLinked(m, limit) == Step::kPassedLastLine) return true;
    }
    return false;
  });
}

Outcome StopProgram(Machine& m) {
  return *Guarded(m, [&]() -> bool {
    if (m.running_line == 0) StopBetweenLines(m, Failure::kInterrupted, LineAboutToRun(m));
    StopNow();
  });
}

Outcome RunProgram(Machine& m) {
  return *Guarded(m, [&] {
    m.form.List1.EnsureLinked();
    const uint64_t limit = StepLimitOf(m);
    for (;;) {
      const Step step = StepLinked(m, limit);
      if (step == Step::kPassedLastLine) return true;
      if (step == Step::kDialogWaits)
        AnswerDialog(m, AskDialogFacility(m.dialogs, *m.dialog, m.state.AppTitle));
    }
  });
}

namespace {

// Start-up as `start_up` does it, its failures as an outcome.
std::optional<Outcome> Loaded(const Text& caption, const std::function<void()>& start_up) {
  try {
    start_up();
    return std::nullopt;
  } catch (const RunError& e) {
    return Failed(e, caption, 0, {});
  } catch (const std::bad_alloc&) {
    return Failed(RunError(Failure::kOutOfMemory), caption, 0, {});
  }
}

}  // namespace

std::optional<Outcome> LoadScript(Machine& m, const Text& caption,
                                  const std::filesystem::path& script, Codec& codec) {
  return Loaded(caption, [&] { StartUp(m, caption, script, codec); });
}

std::optional<Outcome> LoadLines(Machine& m, const Text& caption, uint64_t size,
                                 const LineReader& read) {
  return Loaded(caption, [&] { StartUpWith(m, caption, size, read); });
}

Outcome RunScript(Machine& m, const Text& caption, const std::filesystem::path& script,
                  Codec& codec) {
  if (std::optional<Outcome> failed = LoadScript(m, caption, script, codec)) return *failed;
  return RunProgram(m);
}

std::string ReportOf(const Text& caption, const RunError& error, int line, const Text& text) {
  const std::string name(NameOf(error.failure()));
  if (line == 0) return ToUtf8(caption) + ": " + name + error.detail();
  const std::string report =
      Format(Tr("{1}: {2} at line {3}: {4}"), ToUtf8(caption), name, line, ToUtf8(text));
  // A dialog's answer is not in the line's text, nor the count of lines a
  // step limit stopped at: the raiser's detail says what was wrong.
  switch (error.failure()) {
    case Failure::kNoAnswer:
    case Failure::kBadAnswer:
    case Failure::kStepLimit:
      return report + error.detail();
    default:
      return report;
  }
}

}  // namespace lns
