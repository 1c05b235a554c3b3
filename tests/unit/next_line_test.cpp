// NextLineIndex says, before every step, the line that the step then runs
// (or -1 when the step ends the run or fails before it selects a line): over
// the scripts of every end-to-end case, each run until it ends with every
// question answered Yes and every input "1", and over fixtures of the
// pending jump, a counter with a fraction and the step limit.
#include <filesystem>

#include "base/codec.h"
#include "e2e/case_file.h"
#include "unit/fake_machine.h"
#include "unit/test_util.h"

namespace lns {
namespace {

namespace fs = std::filesystem;
using testing::FakeRun;

// Runs the machine step by step, each step checked against the prediction
// made before it; the number of steps made.
int StepAndCompare(Machine& m, testing::LineLog& log, const std::string& name) {
  for (int steps = 0; steps < 3000; ++steps) {
    const int predicted = NextLineIndex(m);
    log.lines.clear();
    Step step = Step::kLineRan;
    try {
      step = StepProgram(m);
    } catch (const EndOfRun&) {
    } catch (const RunError&) {
      // A failure before the line started (the selection, the step limit) was foretold.
      if (log.lines.empty()) {
        EXPECT_EQ(predicted, -1) << name << " at step " << steps;
      } else {
        EXPECT_EQ(log.lines, std::vector<int>{predicted + 1}) << name;
      }
      return steps;
    }
    if (step == Step::kPassedLastLine) {
      EXPECT_EQ(predicted, -1) << name << " at step " << steps;
      return steps;
    }
    EXPECT_EQ(log.lines, std::vector<int>{predicted + 1}) << name << " at step " << steps;
    if (step == Step::kDialogWaits) AnswerDialog(m, DialogAnswer{kAnswerYes, U"1"});
    if (m.form.List1.CountLines() > 0 && log.lines.empty()) return steps;
  }
  return 3000;
}

TEST(NextLineIndex, SaysTheLineThatEveryStepOfTheCasesRuns) {
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(E2E_CASE_DIR)) {
    if (entry.path().extension() != ".case") continue;
    const testing::CaseFile c = testing::ReadCaseFile(entry.path().string());
    if (!c.script_bytes) continue;
    std::string encoding = "CP932", why;
    for (const std::string& a : c.args) {
      if (a.starts_with("--encoding=")) encoding = a.substr(11);
    }
    std::unique_ptr<Codec> codec = OpenScriptCodec(encoding, why);
    ASSERT_TRUE(codec) << why;
    FakeRun run({});
    try {
      StartUpFromBytes(run.machine, U"Sample", *c.script_bytes, *codec);
    } catch (const RunError&) {
      continue;  // a script that does not load runs no step
    }
    StepAndCompare(run.machine, run.log, c.name);
    ++scripts;
  }
  EXPECT_GT(scripts, 50);
}

TEST(NextLineIndex, FollowsThePendingJumpAFractionAndTheStepLimit) {
  struct Case {
    std::vector<std::u32string> lines;
    Value counter;
    bool armed;
  };
  const Case cases[] = {
      // The jump falls due on the raised counter: line 4 runs in the place of line 2.
      {{U"A = 1", U"A = 2", U"A = 3", U"A = 4"}, Value::Integer16(0), true},
      // A counter with a fraction is rounded where it selects, never equals the count.
      {{U"A = 1", U"A = 2", U"A = 3"}, Value::Number(-0.4), false},
      {{U"If A = 0 Then", U"Msgbox yes", U"Else", U"Msgbox no", U"End If"},
       Value::Integer16(-1),
       false},
  };
  for (const Case& c : cases) {
    FakeRun run(c.lines);
    run.machine.state.ProgramCounter = Counter::Of(c.counter);
    if (c.armed) {
      run.machine.state.JumpArmed = true;
      run.machine.state.JumpFrom = Counter::Number(1);
      run.machine.state.JumpTo = Counter::Line(3);
    }
    EXPECT_GT(StepAndCompare(run.machine, run.log, ToUtf8(c.lines[0])), 0);
  }
  FakeRun limited({U"Do", U"Loop"});
  limited.machine.max_steps = 5;
  EXPECT_EQ(StepAndCompare(limited.machine, limited.log, "step limit"), 5);
}

}  // namespace
}  // namespace lns
