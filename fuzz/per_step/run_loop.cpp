// Start-up and the run loop.
#include "fuzz/per_step/run_loop.h"

#include <algorithm>
#include <functional>

#include "base/stop_request.h"
#include "fuzz/per_step/dialog_statements.h"
#include "lang/script_file.h"
#include "fuzz/per_step/statements.h"

namespace lns::per_step {

namespace {

// The start values, then the lines that `read` hands over (the file is opened
// only now, after the start values), then the counter. `size` is the file's
// size as far as it is known beforehand.
void StartUpWith(Machine& m, const Text& caption, uint64_t size,
                 const std::function<void(const std::function<void(Text)>& add)>& read) {
  RunState& s = m.state;
  s.AppTitle = caption;
  s.NestFlag = Value::Integer16(0);
  for (Value& v : s.vars) v = Value::Number(0);
  // Every record takes at least four bytes but the empty one (two): room for
  // the lines of a file of text records, taken before they arrive.
  m.form.List1.Reserve(int(std::min<uint64_t>(size / 4 + 1, kMaxLines)));
  int counter = -1;
  read([&](Text line) {
    ++counter;
    m.form.List1.AddLine(std::move(line), counter);
  });
  s.ProgramCounter = Value::Integer16(-1);
  s.JumpArmed = Value::Integer16(0);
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

}  // namespace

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

Step StepProgram(Machine& m) {
  StopWhenRequested();
  RunState& s = m.state;
  ProgramList& list = m.form.List1;
  s.LineCount.SetInteger16(int16_t(list.CountLines()));
  AddKeepingKindInPlace(s.ProgramCounter, 1);
  if (EqualsValue(s.ProgramCounter, s.LineCount)) return Step::kPassedLastLine;
  if (EqualsNumber(s.JumpArmed, 1) && EqualsValue(s.JumpFrom, s.ProgramCounter)) {
    s.ProgramCounter = s.JumpTo;
    s.JumpArmed = Value::Integer16(0);
  }
  if (m.max_steps && m.lines_run >= *m.max_steps) {
    FailWith(Failure::kStepLimit, " ({1} lines run)", m.lines_run);
  }
  const int index = LineIndexOf(s.ProgramCounter);
  list.SelectLine(index);
  list.CopyLineTo(index, s.CurrentLine);
  ++m.lines_run;
  if (m.observer) m.observer->LineStarts(index + 1, s.CurrentLine);
  m.running_line = index + 1;
  ExecuteSelectedLine(m);
  if (m.dialog) [[unlikely]]
    return Step::kDialogWaits;
  m.running_line = 0;
  return Step::kLineRan;
}

void AnswerDialog(Machine& m, DialogAnswer answer) {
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
    out = Failed(e, m.state.AppTitle, m.running_line, m.state.CurrentLine);
  } catch (const std::bad_alloc&) {
    out = Failed(RunError(Failure::kOutOfMemory), m.state.AppTitle, m.running_line,
                 m.state.CurrentLine);
  }
  m.running_line = 0;
  m.dialog.reset();
  return out;
}

}  // namespace

std::optional<Outcome> ContinueProgram(Machine& m, const DialogAnswer* answer, uint64_t lines) {
  return Guarded(m, [&] {
    if (m.dialog && answer) AnswerDialog(m, *answer);
    for (uint64_t i = 0; i < lines && !m.dialog; ++i) {
      if (StepProgram(m) == Step::kPassedLastLine) return true;
    }
    return false;
  });
}

Outcome StopProgram(Machine& m) {
  return *Guarded(m, [] {
    StopNow();
    return true;
  });
}

Outcome RunProgram(Machine& m) {
  return *Guarded(m, [&] {
    for (;;) {
      const Step step = StepProgram(m);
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
  // A dialog's answer is not in the line's text: the front end's detail says what was wrong with
  // it.
  const bool answer_failure =
      error.failure() == Failure::kNoAnswer || error.failure() == Failure::kBadAnswer;
  return answer_failure ? report + error.detail() : report;
}

}  // namespace lns::per_step
