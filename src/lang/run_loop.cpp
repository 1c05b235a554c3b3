// Start-up and the run loop.
#include "lang/run_loop.h"

#include <algorithm>
#include <functional>

#include "lang/script_file.h"
#include "lang/statements.h"

namespace lns {

namespace {

// The start values, then the lines of the script file's bytes that `bytes`
// gives (the file is opened only now, after the start values), then the counter.
void StartUpWith(Machine& m, const Text& caption, const std::function<std::string_view()>& bytes,
                 Codec& codec) {
  RunState& s = m.state;
  s.AppTitle = caption;
  s.NestFlag = Value::Integer16(0);
  for (Value& v : s.vars) v = Value::Number(0);
  const std::string_view records = bytes();
  // Every record takes at least four bytes but the empty one (two): room for
  // the lines of a file of text records, taken before they arrive.
  m.form.List1.Reserve(int(std::min<size_t>(records.size() / 4 + 1, kMaxLines)));
  int counter = -1;
  ReadScriptBytes(records, codec, [&](Text line) {
    ++counter;
    m.form.List1.AddLine(std::move(line), counter);
  });
  s.ProgramCounter = Value::Integer16(-1);
  s.JumpArmed = Value::Integer16(0);
}

}  // namespace

void StartUp(Machine& m, const Text& caption, const std::filesystem::path& script, Codec& codec) {
  std::string file;
  StartUpWith(
      m, caption, [&] { return std::string_view(file = ReadScriptFileBytes(script)); }, codec);
}

void StartUpFromBytes(Machine& m, const Text& caption, std::string_view bytes, Codec& codec) {
  StartUpWith(
      m, caption, [&] { return bytes; }, codec);
}

bool StepProgram(Machine& m) {
  RunState& s = m.state;
  ProgramList& list = m.form.List1;
  s.LineCount.SetInteger16(int16_t(list.CountLines()));
  AddKeepingKindInPlace(s.ProgramCounter, 1);
  if (EqualsValue(s.ProgramCounter, s.LineCount)) return false;
  if (EqualsNumber(s.JumpArmed, 1) && EqualsValue(s.JumpFrom, s.ProgramCounter)) {
    s.ProgramCounter = s.JumpTo;
    s.JumpArmed = Value::Integer16(0);
  }
  if (m.max_steps && m.lines_run >= *m.max_steps) {
    Fail(Failure::kStepLimit, " (" + std::to_string(m.lines_run) + " lines run)");
  }
  const int index = LineIndexOf(s.ProgramCounter);
  list.SelectLine(index);
  s.CurrentLine = list.LineAt(index);
  ++m.lines_run;
  if (m.observer) m.observer->LineStarts(index + 1, s.CurrentLine);
  m.running_line = index + 1;
  ExecuteSelectedLine(m);
  m.running_line = 0;
  return true;
}

Outcome RunProgram(Machine& m) {
  Outcome out;
  try {
    while (StepProgram(m)) {
    }
    out.ending = Ending::kFinished;
  } catch (const EndOfRun&) {
    out.ending = Ending::kEndStatement;
  } catch (const RunError& e) {
    out.ending = Ending::kError;
    out.failure = e.failure();
    out.line = m.running_line;
    out.message = ReportOf(m.state.AppTitle, e, out.line, m.state.CurrentLine);
  }
  m.running_line = 0;
  return out;
}

Outcome RunScript(Machine& m, const Text& caption, const std::filesystem::path& script,
                  Codec& codec) {
  try {
    StartUp(m, caption, script, codec);
  } catch (const RunError& e) {
    Outcome out;
    out.ending = Ending::kError;
    out.failure = e.failure();
    out.message = ReportOf(caption, e, 0, {});
    return out;
  }
  return RunProgram(m);
}

std::string ReportOf(const Text& caption, const RunError& error, int line, const Text& text) {
  std::string report = ToUtf8(caption) + ": " + std::string(NameOf(error.failure()));
  if (line > 0) return report + " at line " + std::to_string(line) + ": " + ToUtf8(text);
  return report + error.detail();
}

}  // namespace lns
