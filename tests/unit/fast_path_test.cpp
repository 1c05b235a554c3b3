// Runs of lines decoded once at load (their operands cut and read, their
// partners found) next to the cases whose outcome depends on the run's
// state: each row gives what the run must end with, as the text forms and
// kinds of A to D.
#include "lang/operation.h"

#include "lang/statements.h"
#include "unit/fake_machine.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FakeRun;

// One program and the end it must reach. Without a failure, line stays 0 and is not compared. The
// variables are compared either way, so a failing program also fixes what the lines before the
// failure have stored.
struct RunCase {
  const char* name;
  std::vector<std::u32string> lines;
  // The answers in the order the InputBox lines run. There must be one for each box shown, since
  // ScriptedDialogs takes one off its queue every time.
  std::vector<std::u32string> inputs;
  std::optional<Failure> failure;  // and the line (from 1) it names
  int line;
  const char* vars;  // "kind:text" of A, B, C and D
};

// Kind and text are both written because the text alone hides a difference: A = 1000000 stores a
// text and A = A + 1000000 stores a number, yet both read 1000000.
std::string Vars(const Machine& m) {
  std::string out;
  for (const Value& v : m.state.vars) {
    if (!out.empty()) out += ' ';
    out += std::string(KindName(v.kind())) + ":" + ToUtf8(TextOf(v));
  }
  return out;
}

// Several rows differ from a neighbour in one point only, so that a shortcut taken too far shows
// up. In the chain rows a single letter stands for that variable's value, and a value that is
// itself a letter is looked up again: with B holding C and C holding 7, If B = 7 is true. Rows
// that start with End put a malformed line after it, which must not fail the run, because what is
// found wrong at load counts only when the line is reached.
const RunCase kRuns[] = {
    {"whole operand, text variable",
     {U"A = 1000000", U"If A = 1000000 Then", U"B = yes", U"End If"},
     {},
     {},
     0,
     "text:1000000 text:yes number:0 number:0"},
    {"text variable differs from the operand's text",
     {U"A = 1000000.0", U"If A = 1000000 Then", U"B = yes", U"End If"},
     {},
     {},
     0,
     "text:1000000.0 number:0 number:0 number:0"},
    {"whole number variable",
     {U"A = A + 1000000", U"If A = 1000000 Then", U"B = yes", U"End If"},
     {},
     {},
     0,
     "number:1000000 text:yes number:0 number:0"},
    {"whole number variable, other value",
     {U"A = A + 999999", U"If A = 1000000 Then", U"B = yes", U"End If"},
     {},
     {},
     0,
     "number:999999 number:0 number:0 number:0"},
    {"negative zero reads back as zero",
     {U"A = A * -1", U"If A = 0 Then", U"B = yes", U"End If"},
     {},
     {},
     0,
     "number:0 text:yes number:0 number:0"},
    {"sum rounded to 15 digits",
     {U"A = A + 0.1", U"A = A + 0.2", U"If A = 0.3 Then", U"B = yes", U"End If"},
     {},
     {},
     0,
     "number:0.3 text:yes number:0 number:0"},
    {"operand letter substituted in a chain",
     {U"B = InputBox(x)", U"If A = B Then", U"D = yes", U"End If"},
     {U"C"},
     {},
     0,
     "number:0 text:C number:0 text:yes"},
    {"tested letter substituted in a chain",
     {U"B = InputBox(x)", U"C = InputBox(x)", U"If B = 7 Then", U"D = yes", U"End If"},
     {U"C", U"7"},
     {},
     0,
     "number:0 text:C text:7 text:yes"},
    {"holding If arms the jump over its else-branch",
     {U"If A = 0 Then", U"B = yes", U"Else", U"B = no", U"End If"},
     {},
     {},
     0,
     "number:0 text:yes number:0 number:0"},
    {"counter made a double by Go to: If and loop scans",
     {U"Go to 2", U"If A = 0 Then", U"B = yes", U"Else", U"B = no", U"End If", U"Do", U"C = C + 1",
      U"If C = 3 Then", U"Exit Do", U"End If", U"Loop"},
     {},
     {},
     0,
     "number:0 text:yes number:3 number:0"},
    {"If operand cut fails only when the line runs",
     {U"End", U"If A ="},
     {},
     {},
     0,
     "number:0 number:0 number:0 number:0"},
    {"If operand cut fails",
     {U"If A =", U"End If"},
     {},
     Failure::kInvalidPosition,
     1,
     "number:0 number:0 number:0 number:0"},
    {"text variable as operand",
     {U"B = Hello", U"A = B + 1"},
     {},
     {},
     0,
     "number:1 text:Hello number:0 number:0"},
    {"text variable out of range",
     {U"B = 1E999", U"A = B + 1"},
     {},
     Failure::kOverflow,
     2,
     "number:0 text:1E999 number:0 number:0"},
    {"literal out of range fails only when the line runs",
     {U"End", U"A = A + 1E999"},
     {},
     {},
     0,
     "number:0 number:0 number:0 number:0"},
    {"literal out of range",
     {U"A = A + 2", U"B = A + 1E999"},
     {},
     Failure::kOverflow,
     2,
     "number:2 number:0 number:0 number:0"},
    {"variable form",
     {U"A = A + 3", U"B = A * A", U"C = B / A"},
     {},
     {},
     0,
     "number:3 number:9 number:3 number:0"},
    {"short line with the arithmetic tag",
     {U"B A "},
     {},
     {},
     0,
     "number:0 number:0 number:0 number:0"},
    {"second operand a digit in the variable form",
     {U"A = B + 7x"},
     {},
     {},
     0,
     "number:7 number:0 number:0 number:0"},
    {"second operand not a number",
     {U"A = B + x"},
     {},
     Failure::kTypeMismatch,
     1,
     "number:0 number:0 number:0 number:0"},
    {"result out of range",
     {U"A = A + 1E308", U"A = A * 10"},
     {},
     Failure::kOverflow,
     2,
     "number:1E+308 number:0 number:0 number:0"},
    {"target not a variable",
     {U"a = A + 1", U"E = A + 1"},
     {},
     {},
     0,
     "number:0 number:0 number:0 number:0"},
    {"Go to alone fails only when it runs",
     {U"End", U"Go to"},
     {},
     {},
     0,
     "number:0 number:0 number:0 number:0"},
    {"Loop without Do",
     {U"A = A + 1", U"Loop"},
     {},
     Failure::kInvalidSelection,
     2,
     "number:1 number:0 number:0 number:0"},
    {"Exit Do without Loop",
     {U"Exit Do", U"Do"},
     {},
     Failure::kInvalidSelection,
     1,
     "number:0 number:0 number:0 number:0"},
    {"If block without End If",
     {U"If A = 1 Then", U"B = 1"},
     {},
     Failure::kInvalidSelection,
     1,
     "number:0 number:0 number:0 number:0"},
    {"reference loop",
     {U"Do", U"A = A + 1", U"If A = 1000 Then", U"Exit Do", U"End If", U"Loop"},
     {},
     {},
     0,
     "number:1000 number:0 number:0 number:0"},
};

// Every case three times: with the counter a 16-bit integer, as start-up
// makes it, held as a double and held as a single. All three must end the
// same.
TEST(FastPath, RunsEndAsTheLanguageSays) {
  for (const RunCase& c : kRuns) {
    // The value is -1 in all three, so only the kind of the counter differs between the passes and
    // the expected end needs no variant of its own.
    for (const Value& counter : {Value::Integer16(-1), Value::Number(-1), Value::Single(-1)}) {
      SCOPED_TRACE("counter held as " + std::string(KindName(counter.kind())));
      // Each pass needs a fresh machine, as a run changes the variables and uses up the queued
      // answers.
      FakeRun run(c.lines);
      // Must come before Run, so that the first line is already reached with a counter of this
      // kind.
      run.machine.state.ProgramCounter = Counter::Of(counter);
      for (const auto& in : c.inputs) run.dialogs.inputs.push_back(in);
      // The longest program, the reference loop, makes 1000 passes of at most six lines, which
      // stays under the 10000 steps that FakeRun allows. A longer case would need that limit
      // raised.
      const Outcome out = run.Run();
      if (c.failure) {
        EXPECT_EQ(out.ending, Ending::kError) << c.name;
        EXPECT_EQ(out.failure, *c.failure) << c.name << ": " << out.message;
        EXPECT_EQ(out.line, c.line) << c.name;
      } else {
        // Any ending but an error passes, because some programs stop at End and others run past
        // their last line.
        EXPECT_NE(out.ending, Ending::kError) << c.name << ": " << out.message;
      }
      // Compared after a failure too: when A * 10 overflows, A must still hold the 1E+308 of the
      // line before.
      EXPECT_EQ(Vars(run.machine), c.vars) << c.name;
    }
  }
}

// What is decoded of each line is what the line's text gives, also for
// lines that only look like statements.
TEST(FastPath, FactsAreThoseOfTheText) {
  // Near misses stand beside the real statements: a trailing blank, lower case, a keyword cut
  // short, a word that merely starts like one, and letters outside ASCII.
  const std::u32string lines[] = {U"",           U" ",
                                  U"Do",         U"Do ",
                                  U"do",         U"Loop",
                                  U"loop",       U"Loop ",
                                  U"If",         U"Else",
                                  U"End If",     U"End",
                                  U"Exit Do",    U"Go to 3",
                                  U"Go to",      U"A = Int((6 * Rnd) + 1)",
                                  U"A = Indigo", U"box",
                                  U"A =",        U"If A = 5 Then",
                                  U"B = A + 1",  U"\u00c4 = A + 1",
                                  U"En\u00df",   U"A = B"};
  ProgramList list;
  // Each line is appended, so index i means the same line in the list as in the array above.
  for (const auto& l : lines) list.AddLine(l, list.CountLines());
  for (int i = 0; i < list.CountLines(); ++i) {
    const Text line = list.LineAt(i);
    const Operation& k = list.OperationAt(i);
    // The expected values are worked out afresh from the text by the plain functions, so a fact
    // stored wrongly at load cannot agree with itself.
    EXPECT_EQ(k.statement, Recognize(line)) << i;
    EXPECT_EQ(k.block, BlockLineOf(line)) << i;
    // Only the exact text makes a loop line: "Do " and "do" must not be kDo, or a scan for a
    // loop's partner would stop at them.
    EXPECT_EQ(k.loop == LoopLine::kDo, line == U"Do") << i;
    EXPECT_EQ(k.loop == LoopLine::kLoop, line == U"Loop") << i;
    EXPECT_EQ(list.BlockAt(i), k.block) << i;
    // Holds in both directions: a line that either recognizer takes for an If must have a
    // condition, and no other line may have one.
    EXPECT_EQ(k.condition != kNoCondition,
              k.block == BlockLine::kIf || k.statement == Statement::kIf)
        << i;
  }
}

// The cut may succeed with nothing in it, which is not the same as failing: "If A = x" gives an
// empty operand, while "If A =" fails.
TEST(FastPath, IfConditionIsTheOperandCut) {
  const struct {
    const char32_t* line;
    const char32_t* operand;  // nullptr: the cut fails when the line runs
    // Counted from A as 0, so B gives 1. It is -1 for an operand that names no variable, such as
    // "Then", which is longer than one letter.
    int compared;             // the variable an operand of one letter names
  } cases[] = {
      {U"If A = 1000000 Then", U"1000000", -1},
      {U"If A = -12 Then", U"-12", -1},
      {U"If A = 0.5 Then", U"0.5", -1},
      {U"If A = B Then", U"B", 1},
      {U"If A = Then Then", U"Then", -1},
      {U"If A = x", U"", -1},
      {U"If A =", nullptr, -1},
      {U"Ifx", nullptr, -1},
  };
  for (const auto& c : cases) {
    // A list for each case keeps the line at index 0, where it is looked up below.
    ProgramList list;
    list.AddLine(c.line, 0);
    // The operation holds only an index into the list's conditions, so the condition is read
    // through the same list.
    const Condition& condition = list.ConditionAt(list.OperationAt(0).condition);
    EXPECT_EQ(condition.fails, c.operand == nullptr) << testing::U8(c.line);
    // After a failed cut there is no operand to compare, and c.operand is null.
    if (!c.operand) continue;
    EXPECT_EQ(condition.operand.text, c.operand) << testing::U8(c.line);
    EXPECT_EQ(condition.compared, c.compared) << testing::U8(c.line);
  }
}

}  // namespace
}  // namespace lns
