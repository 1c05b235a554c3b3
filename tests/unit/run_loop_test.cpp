// The run loop: end test, pending jump, counter kinds, how failures end a run,
// and the run that pauses while a dialog waits for its answer.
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
  EXPECT_TRUE(run.generator.reseeded_at.empty());
}

// A draw comes right after the reseed of its own line, which counts the
// lines run with its own.
TEST(RunLoop, EveryLineRunsOnceAndEachDrawIsReseededByItsLine) {
  FakeRun run({U"A = 1", U"", U"B = Int((6 * Rnd) + 1)", U"C = Int((6 * Rnd) + 1)"});
  EXPECT_EQ(run.Run().ending, Ending::kFinished);
  EXPECT_EQ(run.log.lines, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(run.generator.reseeded_at, (std::vector<uint64_t>{3, 4}));
  EXPECT_EQ(run.machine.form.List1.selection(), 3);
}

TEST(RunLoop, PendingJumpFiresOnRaisedCounter) {
  FakeRun run({U"A = 1", U"A = 2", U"A = 3", U"A = 4"});
  RunState& s = run.machine.state;
  s.JumpArmed = true;
  s.JumpFrom = Counter::Of(Value::Number(1));
  s.JumpTo = Counter::Of(Value::Integer16(3));
  EXPECT_EQ(run.Run().ending, Ending::kFinished);
  // Line 2 (index 1) is replaced by line 4 (index 3), and the jump is disarmed.
  EXPECT_EQ(run.log.lines, (std::vector<int>{1, 4}));
  EXPECT_FALSE(s.JumpArmed);
  EXPECT_TRUE(s.JumpFrom == 1);
}

TEST(RunLoop, CounterComparedAsNumberAfterItBecomesDouble) {
  FakeRun run({U"A = 1", U"A = 2", U"A = 3"});
  run.machine.state.ProgramCounter = Counter::Of(Value::Number(0));
  EXPECT_EQ(run.Run().ending, Ending::kFinished);
  EXPECT_EQ(run.log.lines, (std::vector<int>{2, 3}));
  EXPECT_TRUE(run.machine.state.ProgramCounter == 3);
}

TEST(RunLoop, CounterPastTheEndIsInvalidSelectionWithoutLine) {
  FakeRun run({U"A = 1"});
  run.machine.state.ProgramCounter = Counter::Number(0.5);  // never equals the count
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

// The report names the line that would have started, and the count.
TEST(RunLoop, StepLimitEndsBeforeTheNextLine) {
  FakeRun run({U"A = A + 1", U"Go to 1"});
  run.machine.max_steps = 5;
  const Outcome out = run.Run();
  EXPECT_EQ(out.failure, Failure::kStepLimit);
  EXPECT_EQ(out.line, 2);
  EXPECT_EQ(out.message, "Sample: step limit reached at line 2: Go to 1 (5 lines run)");
  EXPECT_EQ(run.log.lines.size(), 5u);
  EXPECT_EQ(run.Var('A'), "3");
}

// The run handed its answers one call at a time stores what the run answered
// at once stores, pausing at each dialog with its kind and prompt.
TEST(ResumableRun, PausesAtEachDialogAndStoresTheHandedAnswer) {
  const std::vector<std::u32string> lines = {U"A = InputBox(Name?)", U"Msgbox A",
                                             U"B = MsgBox(Again?, 4)", U"C = 2"};
  FakeRun at_once(lines);
  at_once.dialogs.inputs = {U"Taro"};
  at_once.dialogs.codes = {kAnswerNo};
  EXPECT_EQ(at_once.Run().ending, Ending::kFinished);

  FakeRun paused(lines);
  struct Pause {
    DialogKind kind;
    std::u32string prompt;
    DialogAnswer answer;
  };
  const Pause pauses[] = {{DialogKind::kInput, U"Name?", {kAnswerOk, U"Taro"}},
                          {DialogKind::kMessage, U"Taro", {}},
                          {DialogKind::kQuestion, U"Again?", {kAnswerNo, {}}}};
  const DialogAnswer* answer = nullptr;
  for (const Pause& p : pauses) {
    EXPECT_FALSE(ContinueProgram(paused.machine, answer, 1000));
    ASSERT_TRUE(paused.machine.dialog);
    EXPECT_EQ(paused.machine.dialog->kind, p.kind);
    EXPECT_EQ(paused.machine.dialog->prompt, p.prompt);
    answer = &p.answer;
  }
  const std::optional<Outcome> out = ContinueProgram(paused.machine, answer, 1000);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->ending, Ending::kFinished);
  EXPECT_TRUE(paused.dialogs.shown.empty());  // the facility was never asked
  for (const char v : {'A', 'B', 'C'}) EXPECT_EQ(paused.Var(v), at_once.Var(v)) << v;
}

// Each dialog answered, as the observer is told of it: what was shown, what
// was answered, and the variable the answer goes to as it stood.
struct Answered {
  DialogKind kind;
  std::u32string prompt;
  int code;
  std::u32string text;
  std::string a_before;
  bool operator==(const Answered&) const = default;
};

class AnswerLog : public DialogObserver {
 public:
  std::vector<Answered> answered;
  void DialogAnswered(const DialogRequest& dialog, const DialogAnswer& answer,
                      const Machine& m) override {
    answered.push_back(
        {dialog.kind, dialog.prompt, answer.code, answer.text, ToUtf8(TextOf(m.state.vars[0]))});
  }
};

// The observer hears of each dialog before its line takes the answer, the
// same whether the front end answered at once or the answer was handed in on
// the next call; a stop while a dialog waits answers nothing.
TEST(ResumableRun, TellsItsObserverOfEachAnswerBeforeTheLineTakesIt) {
  std::vector<std::u32string> lines = {U"A = InputBox(Name?)", U"Msgbox A",
                                       U"B = MsgBox(Again?, 4)"};
  const std::vector<Answered> expected = {
      {DialogKind::kInput, U"Name?", kAnswerOk, U"Taro", "0"},
      {DialogKind::kMessage, U"Taro", kAnswerOk, U"", "Taro"},
      {DialogKind::kQuestion, U"Again?", kAnswerNo, U"", "Taro"}};
  FakeRun at_once(lines);
  AnswerLog at_once_log;
  at_once.machine.dialog_observer = &at_once_log;
  at_once.dialogs.inputs = {U"Taro"};
  at_once.dialogs.codes = {kAnswerNo};
  EXPECT_EQ(at_once.Run().ending, Ending::kFinished);
  EXPECT_EQ(at_once_log.answered, expected);

  lines.push_back(U"C = InputBox(Why?)");
  FakeRun paused(lines);
  AnswerLog paused_log;
  paused.machine.dialog_observer = &paused_log;
  const DialogAnswer answers[] = {{kAnswerOk, U"Taro"}, {}, {kAnswerNo, {}}};
  const DialogAnswer* answer = nullptr;
  for (const DialogAnswer& next : answers) {
    EXPECT_FALSE(ContinueProgram(paused.machine, answer, 1000));
    answer = &next;
  }
  EXPECT_FALSE(ContinueProgram(paused.machine, answer, 1000));
  ASSERT_TRUE(paused.machine.dialog);  // Why? waits
  EXPECT_EQ(StopProgram(paused.machine).failure, Failure::kInterrupted);
  EXPECT_EQ(paused_log.answered, expected);
}

// A run without dialogs pauses after the lines it was given; a stop ends it
// as a stop request does, inside the waiting dialog's line or between lines,
// naming the line that would have run next (none when the run would end).
TEST(ResumableRun, PausesAfterItsLinesAndStops) {
  FakeRun loop({U"A = A + 1", U"Go to 1"});
  EXPECT_FALSE(ContinueProgram(loop.machine, nullptr, 7));
  EXPECT_FALSE(loop.machine.dialog);
  EXPECT_EQ(loop.log.lines.size(), 7u);
  EXPECT_EQ(NextLineIndex(loop.machine), 1);
  const Outcome stopped = StopProgram(loop.machine);
  EXPECT_EQ(stopped.failure, Failure::kInterrupted);
  EXPECT_EQ(stopped.line, 2);
  EXPECT_EQ(stopped.message, "Sample: interrupted at line 2: Go to 1");

  FakeRun done({U"A = 1"});
  EXPECT_FALSE(ContinueProgram(done.machine, nullptr, 1));
  EXPECT_EQ(NextLineIndex(done.machine), -1);
  const Outcome at_end = StopProgram(done.machine);
  EXPECT_EQ(at_end.line, 0);
  EXPECT_EQ(at_end.message, "Sample: interrupted");

  FakeRun asking({U"A = 1", U"Msgbox A"});
  EXPECT_FALSE(ContinueProgram(asking.machine, nullptr, 1000));
  const Outcome in_dialog = StopProgram(asking.machine);
  EXPECT_EQ(in_dialog.failure, Failure::kInterrupted);
  EXPECT_EQ(in_dialog.message, "Sample: interrupted at line 2: Msgbox A");
  EXPECT_FALSE(asking.machine.dialog);
}

}  // namespace
}  // namespace lns
