// lns check over small programs: each finding with its exact line and text,
// and the checker's errors against what the runner's own statements do.
#include "tools/check.h"

#include <random>

#include "fake_machine.h"
#include "lang/statements.h"
#include "unit/test_util.h"

namespace lns {
namespace {

std::vector<std::string> Findings(const std::vector<Text>& lines, bool list = false) {
  std::vector<std::string> shown;
  for (const Finding& f : CheckProgram(lines, list)) shown.push_back(FormatFinding("s", f));
  return shown;
}

struct Case {
  const char* what;
  std::vector<Text> lines;
  std::vector<std::string> findings;
};

void ExpectFindings(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Findings(c.lines), c.findings) << c.what;
}

const char* const kTooShort =
    "error: runs as a plain assignment, and its text without blanks at the ends is shorter than 4 "
    "characters (invalid argument)";

TEST(Check, ErrorsOfSingleStatements) {
  const std::string too_short = kTooShort;
  ExpectFindings({
      {"two characters", {U"Msgbox Hi", U"AB"}, {"s:2: " + too_short}},
      {"blank after Do",
       {U"Do "},
       {"s:1: " + too_short + " (the blanks around 'Do' make it no Do line)"}},
      {"lower-case end",
       {U"end"},
       {"s:1: " + too_short + " ('end' is not End: letter case counts)"}},
      {"blanks only", {U"   "}, {"s:1: " + too_short + " (a line of blanks is not an empty line)"}},
      {"input of 13",
       {U"A = InputBox("},
       {"s:1: error: an input line needs more than 13 characters: nothing is left for the prompt "
        "(invalid position)"}},
      {"input of 14", {U"A = InputBox(x"}, {}},
      {"question of 11",
       {U"A = MsgBox("},
       {"s:1: error: a question line needs more than 11 characters: nothing is left for the "
        "prompt (invalid position)"}},
      {"question of 12", {U"A = MsgBox(x"}, {}},
      {"bound not a digit",
       {U"C = Int((x * Rnd) + 1)"},
       {"s:1: error: the random-number bound 'x' at character 10 is not a digit (type mismatch)"}},
      {"second operand",
       {U"B = A + x"},
       {"s:1: error: the second operand 'x' at character 9 is neither a variable A to D nor a "
        "digit (type mismatch)"}},
      {"literal zero divisor",
       {U"B = A / 0"},
       {"s:1: error: division by a second operand that is always 0 (division by zero)"}},
      {"literal out of range",
       {U"B = A + 1E999"},
       {"s:1: error: runs as arithmetic and always stops the run (overflow)"}},
      {"variable divisor depends on the run", {U"B = A / C"}, {}},
  });
}

TEST(Check, ErrorsOfGoTo) {
  ExpectFindings({
      {"no target",
       {U"Go to"},
       {"s:1: error: a Go to line needs a target after 'Go to' (invalid argument)"}},
      {"not a number",
       {U"Go to x"},
       {"s:1: error: the Go to target 'x' is not a number (type mismatch)"}},
      {"zero",
       {U"Go to 0", U"End"},
       {"s:1: error: the Go to target '0' is outside 1 to 3 (invalid selection)"}},
      {"past the end",
       {U"Go to 4", U"End"},
       {"s:1: error: the Go to target '4' is outside 1 to 3 (invalid selection)"}},
      {"one past the last line ends the run", {U"Msgbox a", U"Go to 3"}, {}},
      {"blank shifts the target",
       {U"Go to 1 "},
       {"s:1: error: the Go to target ' ' is not a number (type mismatch); the blanks after the "
        "target shift it: without them it would be '1'"}},
  });
}

TEST(Check, ErrorsOfScans) {
  ExpectFindings({
      {"Exit Do without Loop",
       {U"Do", U"Exit Do"},
       {"s:2: error: no Loop line below closes this Exit Do: its scan runs off the end of the "
        "program (invalid selection)"}},
      {"Loop without Do",
       {U"Msgbox x", U"Loop"},
       {"s:2: error: no Do line above opens this Loop: its scan runs off the start of the "
        "program (invalid selection)"}},
      {"Loop passes an inner pair",
       {U"Do", U"Do", U"Loop", U"Loop", U"Loop"},
       {"s:4: warning: this line and the lines down to line 5 can never run",
        "s:5: error: no Do line above opens this Loop: its scan runs off the start of the "
        "program (invalid selection)"}},
      {"If without En below",
       {U"If A = 5 Then", U"Msgbox x"},
       {"s:1: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)"}},
      {"If with nothing after character 7",
       {U"If A = ", U"End If"},
       {"s:1: error: an If line needs an operand after character 7: the operand cut finds "
        "nothing (invalid position)"}},
      {"Else without If above",
       {U"Else", U"End If"},
       {"s:1: error: no If line above this Else: its backward scan runs off the start of the "
        "program (invalid selection)"}},
      {"Else whose If scan runs off",
       {U"If A = 1 Then", U"Else"},
       {"s:1: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)",
        "s:2: warning: no line at or below this Else starts with 'En': when the condition of "
        "line 1 holds here, the Else scan runs off the end of the program (invalid selection)"}},
  });
}

TEST(Check, WarningsOfKeywordsAndBlanks) {
  ExpectFindings({
      {"loop in lower case",
       {U"Do", U"loop"},
       {"s:2: warning: 'loop' runs as Loop, but the loop scans count only a line that is "
        "exactly 'Loop'"}},
      {"else in lower case",
       {U"If A = 5 Then", U"Msgbox a", U"else", U"Msgbox b", U"End If"},
       {"s:3: warning: 'else' runs as Else, but the If scans count only lines that start with "
        "'El'"}},
      {"LOOP in upper case",
       {U"LOOP"},
       {"s:1: warning: 'LOOP' is not Loop: letter case counts; it runs as plain assignment"}},
      {"go to in lower case",
       {U"go to 1"},
       {"s:1: warning: 'go to' is not Go to: letter case counts; the line runs as plain "
        "assignment"}},
      {"MsgBox",
       {U"MsgBox Hi"},
       {"s:1: warning: 'MsgBox' shows no message: only 'box' in lower case at characters 4-6 "
        "does; the line runs as plain assignment"}},
      {"if in lower case",
       {U"if A = 5 Then", U"End If"},
       {"s:1: warning: 'if' runs as If, but the If scans count only lines that start with 'If'"}},
      {"blank after the value",
       {U"A = Hi  "},
       {"s:1: warning: the blanks after the value shift it: the runner reads '  ', not 'Hi'"}},
      {"blank after the Go to target",
       {U"Go to 11 ", U"Msgbox 2", U"Msgbox 3", U"Msgbox 4", U"Msgbox 5", U"Msgbox 6", U"Msgbox 7",
        U"Msgbox 8", U"Msgbox 9", U"Msgbox 10", U"Msgbox 11"},
       {"s:1: warning: the blanks after the Go to target shift it: the runner reads '1 ' and "
        "goes to line 1, not '11'",
        "s:2: warning: this line and the lines down to line 11 can never run"}},
      {"Do with a condition",
       {U"Do While A = 1"},
       {"s:1: warning: 'Do While A = 1' is no Do line for the loop scans, which count only a "
        "line that is exactly 'Do'; it runs as plain assignment"}},
      {"Loop with a condition",
       {U"Loop Until A = 1"},
       {"s:1: warning: 'Loop Until A = 1' is no Loop line for the loop scans, which count only "
        "a line that is exactly 'Loop'; it runs as plain assignment"}},
      {"If without Then",
       {U"If A = 5", U"End If"},
       {"s:1: warning: the If line does not end in ' Then': its operand is what is left without "
        "the first 7 characters and its own last 5, here ''"}},
      {"a blank after the message variable",
       {U"Msgbox A "},
       {"s:1: warning: the message 'A ' is shown as it stands: only a text that is exactly one of "
        "the letters A to D shows the value of a variable"}},
      {"a tag that does nothing",
       {U"A = Index"},
       {"s:1: warning: the line does nothing: characters 4-6 are ' In', and characters 5-7 "
        "'Ind' are neither 'Inp' nor 'Int'"}},
      {"arithmetic without operator",
       {U"A = B C"},
       {"s:1: warning: runs as arithmetic and stores nothing: character 7 'C' is none of the "
        "operators + - * /"}},
      {"no target letter",
       {U"x = Hello"},
       {"s:1: warning: runs as plain assignment and stores nothing: character 1 'x' names no "
        "variable A to D"}},
      {"a fraction behind a blank: the line after End is reached all the same",
       {U"Go to 12.75 ", U"End", U"Msgbox x"},
       {"s:1: warning: the blanks after the Go to target shift it: the runner reads '2.75 ' and "
        "goes to line 2.75, not '12.75'"}},
      {"fractional Go to",
       {U"Go to 2.5", U"Msgbox a"},
       {"s:1: warning: the Go to target 2.5 is no whole number: the counter keeps the fraction "
        "from here on"}},
  });
}

TEST(Check, WarningsOfBlocks) {
  ExpectFindings({
      {"If that tests no variable",
       {U"If E = 5 Then"},
       {"s:1: warning: 'If E = 5 Then' starts with 'If', so the If scans count it as an If "
        "line, but it runs as plain assignment"}},
      {"El that is no Else",
       {U"ElseIf A = 1"},
       {"s:1: warning: 'ElseIf A = 1' starts with 'El', so the If scans count it as an Else "
        "line, but it runs as plain assignment"}},
      {"En that is no End If",
       {U"Enter = 5"},
       {"s:1: warning: 'Enter = 5' starts with 'En', so the If scans count it as an End If "
        "line, but it runs as plain assignment"}},
      {"End closes an unclosed block",
       {U"If A = 5 Then", U"Msgbox a", U"End"},
       {"s:3: warning: the If scans take this End line for the End If line of the block of line "
        "1: they count every line that starts with 'En'"}},
      {"two levels deep",
       {U"If A = 1 Then", U"If B = 1 Then", U"If C = 1 Then", U"Msgbox c", U"End If", U"Else",
        U"Msgbox x", U"End If", U"End If"},
       {"s:3: warning: this If block is nested two levels deep in the block of line 1, whose If "
        "scans do not pass over it: they take the Else and End If lines after its End If for "
        "their own"}},
      {"one level deep is passed over",
       {U"If A = 1 Then", U"If B = 1 Then", U"Msgbox b", U"End If", U"Else", U"Msgbox x",
        U"End If"},
       {}},
      {"Else fallback stops early",
       {U"If A = 0 Then", U"If B = 0 Then", U"Msgbox b", U"Else", U"Msgbox nb", U"End If", U"Else",
        U"If C = 0 Then", U"Msgbox c", U"End If", U"Msgbox after", U"End If"},
       {"s:7: warning: after the block nested in the then-branch at line 2 has run, this Else "
        "line runs its fallback, which stops at line 10 in the else-branch, so the lines after "
        "it run too"}},
      {"never runs",
       {U"End", U"Msgbox x", U"", U"Msgbox y", U""},
       {"s:2: warning: this line and the lines down to line 4 can never run"}},
      {"skipped else-branch still runs on a failing condition",
       {U"If A = 5 Then", U"Msgbox a", U"Else", U"Msgbox b", U"End If", U"End"},
       {}},
  });
}

TEST(Check, ListNotesEveryLineAfterItsFindings) {
  EXPECT_EQ(Findings({U"Msgbox Hi", U"AB", U""}, true),
            (std::vector<std::string>{
                "s:1: note: runs as message", std::string("s:2: ") + kTooShort,
                "s:2: note: runs as plain assignment", "s:3: note: runs as nothing (empty line)"}));
}

// The checker's errors for the scanning statements against the runner's own
// routines: for random programs, each If, Exit Do and Loop line run once on a
// machine fails exactly when the checker reports an error for it.
TEST(Check, ScanErrorsAgreeWithTheRunner) {
  const std::vector<Text> vocabulary = {
      U"If A = 0 Then", U"If A = 1 Then", U"Else",     U"End If", U"End",  U"Do",
      U"Loop",          U"Exit Do",       U"Msgbox x", U"Enter",  U"loop", U"If x"};
  std::mt19937 random(7);
  int failing = 0, passing = 0;
  for (int program = 0; program < 400; ++program) {
    std::vector<Text> lines(1 + random() % 12);
    for (Text& line : lines) line = vocabulary[random() % vocabulary.size()];
    std::vector<bool> error(lines.size(), false);
    for (const Finding& f : CheckProgram(lines, false)) {
      if (f.severity == Severity::kError) error[size_t(f.line - 1)] = true;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const Statement kind = Recognize(lines[i]);
      if (kind != Statement::kIf && kind != Statement::kExitDo && kind != Statement::kLoop)
        continue;
      testing::FakeRun run(lines);
      run.machine.state.ProgramCounter = Value::Integer16(int16_t(i) - 1);
      const bool fails = testing::FailureOf([&] { StepProgram(run.machine); }).has_value();
      std::string shown;
      for (const Text& l : lines) shown += testing::U8(l) + " / ";
      EXPECT_EQ(error[i], fails) << "line " << i + 1 << " of " << shown;
      ++(fails ? failing : passing);
    }
  }
  // Both outcomes are well represented.
  EXPECT_GT(failing, 200);
  EXPECT_GT(passing, 200);
}

}  // namespace
}  // namespace lns
