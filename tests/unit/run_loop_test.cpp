// The run loop: end test, pending jump, counter kinds, and how failures end a run.
#include "lang/run_loop.h"

#include "unit/fake_machine.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FakeRun;

TEST(RunLoop, EmptyProgramEndsAtFirstStep) {
  FakeRun run({});
  const Outcome out = run.Run();
  EXPECT_EQ(out.ending, Ending::kFinished);
  EXPECT_TRUE(run.log.lines.empty());
  EXPECT_EQ(run.generator.reseeds, 0);
}

TEST(RunLoop, EveryLineRunsOnceAndIsReseeded) {
  FakeRun run({U"A = 1", U"", U"B = 2"});
  EXPECT_EQ(run.Run().ending, Ending::kFinished);
  EXPECT_EQ(run.log.lines, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.generator.reseeds, 3);
  EXPECT_EQ(run.machine.form.List1.selection(), 2);
}

TEST(RunLoop, PendingJumpFiresOnRaisedCounter) {
  FakeRun run({U"A = 1", U"A = 2", U"A = 3", U"A = 4"});
  RunState& s = run.machine.state;
  s.JumpArmed = Value::Integer16(1);
  s.JumpFrom = Value::Number(1);
  s.JumpTo = Value::Integer16(3);
  EXPECT_EQ(run.Run().ending, Ending::kFinished);
  // Line 2 (index 1) is replaced by line 4 (index 3), and the jump is disarmed.
  EXPECT_EQ(run.log.lines, (std::vector<int>{1, 4}));
  EXPECT_TRUE(EqualsNumber(s.JumpArmed, 0));
  EXPECT_TRUE(EqualsNumber(s.JumpFrom, 1));
}

TEST(RunLoop, CounterComparedAsNumberAfterItBecomesDouble) {
  FakeRun run({U"A = 1", U"A = 2", U"A = 3"});
  run.machine.state.ProgramCounter = Value::Number(0);
  EXPECT_EQ(run.Run().ending, Ending::kFinished);
  EXPECT_EQ(run.log.lines, (std::vector<int>{2, 3}));
  EXPECT_EQ(run.machine.state.ProgramCounter.kind(), Kind::kNumber);
}

TEST(RunLoop, CounterPastTheEndIsInvalidSelectionWithoutLine) {
  FakeRun run({U"A = 1"});
  run.machine.state.ProgramCounter = Value::Number(0.5);  // never equals the count
  const Outcome out = run.Run();
  EXPECT_EQ(out.ending, Ending::kError);
  EXPECT_EQ(out.failure, Failure::kInvalidSelection);
  EXPECT_EQ(out.line, 0);
}

TEST(RunLoop, FailureInsideLineNamesIt) {
  FakeRun run({U"A = 5", U"B = A / 0"});
  const Outcome out = run.Run();
  EXPECT_EQ(out.failure, Failure::kDivisionByZero);
  EXPECT_EQ(out.line, 2);
  EXPECT_EQ(out.message, "Sample: division by zero at line 2: B = A / 0");
}

TEST(RunLoop, StepLimitEndsBeforeTheNextLine) {
  FakeRun run({U"A = A + 1", U"Go to 1"});
  run.machine.max_steps = 5;
  const Outcome out = run.Run();
  EXPECT_EQ(out.failure, Failure::kStepLimit);
  EXPECT_EQ(out.line, 0);
  EXPECT_EQ(run.log.lines.size(), 5u);
  EXPECT_EQ(run.Var('A'), "3");
}

}  // namespace
}  // namespace lns
