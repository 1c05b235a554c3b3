// lns check over small programs: each finding with its exact line and text,
// and the checker's errors against what the runner's own statements do.
#include "tools/check.h"

#include <random>

#include "fake_machine.h"
#include "lang/statements.h"
#include "unit/test_util.h"

namespace lns {
namespace {

// Each finding as the short form writes it, then its notes.
std::vector<std::string> Findings(const std::vector<Text>& lines, bool list = false) {
  // Flattens the findings into strings in the order CheckProgram returns them, so a comparison
  // with an expected list checks order as well as text. `list` goes straight to CheckProgram and
  // asks for the extra note on what each line runs as.
  std::vector<std::string> shown;
  for (const Finding& f : CheckProgram(lines, list)) {
    // "s" takes the place of the script's name. A finding about a whole line reads "s:2: error:
    // ...", and one about a place in it also has a column counted from 1, as in "s:1:12: warning:
    // ...".
    shown.push_back(FormatFinding("s", f));
    for (const RelatedLine& r : f.related) {
      shown.push_back("s:" + std::to_string(r.line) + ": note: " + r.message);
    }
  }
  return shown;
}

// One row of a table: a whole script and the complete list of what the checker says about it. An
// empty `findings` is a claim of its own: the checker must stay silent about that script.
struct Case {
  // Serves only to name the row when it fails; the checker never sees it.
  const char* what;
  std::vector<Text> lines;
  std::vector<std::string> findings;
};

// Compares whole lists, so a missing, an additional, a reordered or a reworded finding fails the
// row. EXPECT_EQ lets the remaining rows run after a failure, which shows in one run how far a
// change of wording reaches.
void ExpectFindings(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Findings(c.lines), c.findings) << c.what;
}

// Holds the message without its "s:N: " start, since the line differs from row to row; some rows
// add a hint in parentheses after it. Being a char pointer, it needs a std::string on one side
// before + can join it to a literal.
const char* const kTooShort =
    "error: runs as a plain assignment, and its text without blanks at the ends is shorter than 4 "
    "characters (invalid argument)";

// These rows are about lines that fail by their own text, whatever stands around them. Several
// come in pairs on both sides of a limit, so that a limit moved by one character breaks a row.
TEST(Check, ErrorsOfSingleStatements) {
  const std::string too_short = kTooShort;
  // "A = InputBox(" has 13 characters, which leaves nothing for the prompt and is an error; with
  // "x)" behind it the line passes. "A = MsgBox(" has 11. With "x" added it is no error, but the
  // cut at the line's own tail takes the x away again, so the box shows ''. A divisor written as 0
  // fails on each run and is an error, while "B = A / C" depends on the value of C and gets no
  // finding. 1E999 is beyond what a double can hold, hence the overflow.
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
      {"input of 14", {U"A = InputBox(x)"}, {}},
      {"question of 11",
       {U"A = MsgBox("},
       {"s:1: error: a question line needs more than 11 characters: nothing is left for the "
        "prompt (invalid position)"}},
      {"question of 12",
       {U"A = MsgBox(x"},
       {"s:1:12: warning: the box shows '', not 'x': the prompt is the line less its first 11 "
        "characters and the first place where its own last 4 occur"}},
      {"bound not a digit",
       {U"C = Int((x * Rnd) + 1)"},
       {"s:1:10: error: the random-number bound 'x' at character 10 is not a digit (type "
        "mismatch)"}},
      {"second operand",
       {U"B = A + x"},
       {"s:1:9: error: the second operand 'x' at character 9 is neither a variable A to D nor a "
        "digit (type mismatch)"}},
      {"literal zero divisor",
       {U"B = A / 0"},
       {"s:1:9: error: division by a second operand that is always 0 (division by zero, or "
        "overflow when the first operand is 0 too)"}},
      {"literal out of range",
       {U"B = A + 1E999"},
       {"s:1: error: runs as arithmetic and always stops the run (overflow)"}},
      {"variable divisor depends on the run", {U"B = A / C"}, {}},
  });
}

// A target is valid from 1 to the number of lines plus one, because going to the line after the
// last ends the run. With two lines, 3 is accepted, and 0 and 4 are reported as outside 1 to 3.
TEST(Check, ErrorsOfGoTo) {
  // Each blank at the end moves the place where the target is read one character to the right. "Go
  // to 1 " is read as ' ', which is no number, though "Go to 1" alone would be valid. The column
  // follows the shift: it is 8, where the blank is, and not 7, where the digit is.
  ExpectFindings({
      {"no target",
       {U"Go to"},
       {"s:1: error: a Go to line needs a target after 'Go to' (invalid argument)"}},
      {"not a number",
       {U"Go to x"},
       {"s:1:7: error: the Go to target 'x' is not a number (type mismatch)"}},
      {"zero",
       {U"Go to 0", U"End"},
       {"s:1:7: error: the Go to target '0' is outside 1 to 3 (invalid selection)"}},
      {"past the end",
       {U"Go to 4", U"End"},
       {"s:1:7: error: the Go to target '4' is outside 1 to 3 (invalid selection)"}},
      {"one past the last line ends the run", {U"Msgbox a", U"Go to 3"}, {}},
      {"blank shifts the target",
       {U"Go to 1 "},
       {"s:1:8: error: the Go to target ' ' is not a number (type mismatch); the blanks after the "
        "target shift it: without them it would be '1'"}},
  });
}

// The scans run in both directions: If and Exit Do look down for their end, Else and Loop look up
// for their start. An error here means that the scan passes the edge of the program without
// finding its partner.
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
       {"s:4: warning: this line and the lines down to line 5 can never run: the Loop at line 3 "
        "goes back to the Do at line 2 first",
        "s:5: error: no Do line above opens this Loop: its scan runs off the start of the "
        "program (invalid selection)",
        "s:1: note: the scan of the Loop at line 5 takes this Do line for the start of the loop "
        "that line 4 closes, nested in its own"}},
      {"If without En below",
       {U"If A = 5 Then", U"Msgbox x"},
       {"s:1: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)"}},
      {"If with nothing after character 7",
       {U"If A = ", U"End If"},
       {"s:1:8: error: an If line needs an operand after character 7: the operand cut finds "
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

// A scan that runs off the program names, as notes at their own lines, the
// lines it paired on its way: the blocks and loops it took for nested ones.
TEST(Check, ScansThatRunOffNameTheLinesTheyPaired) {
  ExpectFindings({
      {"an If whose End If lines close the blocks nested in it",
       {U"If A = 1 Then", U"If B = 1 Then", U"Msgbox b", U"End If", U"If C = 1 Then", U"Msgbox c",
        U"End If", U"Msgbox after"},
       {"s:1: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)",
        "s:4: note: the If scan of line 1 takes this line for the end of the block of line 2, "
        "nested in its own",
        "s:7: note: the If scan of line 1 takes this line for the end of the block of line 5, "
        "nested in its own"}},
      {"an If line below that no line ends",
       {U"If A = 1 Then", U"Msgbox a", U"If B = 1 Then", U"Msgbox b"},
       {"s:1: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)",
        "s:3: note: the If scan of line 1 takes this If line for a block nested in its own, which "
        "no line below ends",
        "s:3: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)"}},
      {"an Else whose If line an End in the then-branch pairs",
       {U"Msgbox x", U"If A = 3 Then", U"Msgbox a", U"End", U"Else", U"Msgbox b", U"End If"},
       {"s:4: warning: the If scans take this End line for the End If line of the block of line 2: "
        "they count every line that starts with 'En'",
        "s:2: note: the block of this If line ends at the End line 4 for its scans",
        "s:5: error: no If line above this Else: its backward scan runs off the start of the "
        "program (invalid selection)",
        "s:2: note: the scan back from the Else at line 5 takes this If line for the start of a "
        "block nested in its own, which line 4 ends"}},
      {"an Else below an End If that no If starts",
       {U"End If", U"Else", U"End If"},
       {"s:2: error: no If line above this Else: its backward scan runs off the start of the "
        "program (invalid selection)",
        "s:1: note: the scan back from the Else at line 2 takes this line for the end of a block "
        "nested in its own, which no If line above starts"}},
      {"an Exit Do that passes over a loop below it",
       {U"Do", U"Exit Do", U"Do", U"Loop"},
       {"s:2: error: no Loop line below closes this Exit Do: its scan runs off the end of the "
        "program (invalid selection)",
        "s:4: note: the scan of the Exit Do at line 2 takes this Loop line for the end of the loop "
        "of line 3, nested in its own"}},
      {"an Exit Do below which a Do is never closed",
       {U"Exit Do", U"Do"},
       {"s:1: error: no Loop line below closes this Exit Do: its scan runs off the end of the "
        "program (invalid selection)",
        "s:2: note: the scan of the Exit Do at line 1 takes this Do line for a loop nested in its "
        "own, which no Loop line below closes"}},
      {"a Loop above which a Loop has no Do",
       {U"Loop", U"Do", U"Loop", U"Loop"},
       {"s:1: error: no Do line above opens this Loop: its scan runs off the start of the "
        "program (invalid selection)",
        "s:4: error: no Do line above opens this Loop: its scan runs off the start of the "
        "program (invalid selection)",
        "s:2: note: the scan of the Loop at line 4 takes this Do line for the start of the loop "
        "that line 3 closes, nested in its own",
        "s:1: note: the scan of the Loop at line 4 takes this Loop line for the end of a loop "
        "nested in its own, which no Do line above opens",
        "s:4: warning: this line can never run: the Loop at line 3 goes back to the Do at line 2 "
        "first"}},
      {"no line below starts with En: nothing to name",
       {U"If A = 1 Then", U"If B = 1 Then", U"Msgbox x"},
       {"s:1: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)",
        "s:2: note: the If scan of line 1 takes this If line for a block nested in its own, which "
        "no line below ends",
        "s:2: error: no line below starts with 'En' to end this If block: its scan runs off the "
        "end of the program (invalid selection)"}},
  });
}

// A line that can never run is told why: the nearest line above it that
// can runs a statement that never goes on to the next line.
TEST(Check, LinesThatCanNeverRunSayWhy) {
  ExpectFindings({
      {"after End",
       {U"End", U"Msgbox x"},
       {"s:2: warning: this line can never run: the End at line 1 ends the run before it"}},
      {"over a Go to",
       {U"Go to 4", U"", U"Msgbox x", U"Msgbox y"},
       {"s:3: warning: this line can never run: the Go to at line 1 goes to line 4 instead"}},
      {"after a Go to past the last line",
       {U"Go to 3", U"Msgbox x"},
       {"s:2: warning: this line can never run: the Go to at line 1 ends the run (its target is "
        "the line after the last)"}},
      {"after an Exit Do",
       {U"Do", U"Exit Do", U"Msgbox x", U"Loop", U"Msgbox after"},
       {"s:3: warning: this line and the lines down to line 4 can never run: the Exit Do at line 2 "
        "leaves the loop first, for the line after the Loop at line 4"}},
  });
}

// Two readings of a line meet here: what it runs as, and what the block and loop scans count it
// as. They compare different characters, so a line can be a Loop or an If when it runs and be
// invisible to the scans.
TEST(Check, WarningsOfKeywordsAndBlanks) {
  // "loop" runs as Loop and "LOOP" does not, while the scans accept only "Loop". The value of "A =
  // Hi  " shifts by its two blanks at the end: without them the line has 6 characters, 2 of them
  // after "A = ", and the last 2 of the full line are blanks. "Go to 11 " is read as '1 ' in the
  // same way; that row has 11 lines so that 11 itself would be a valid target. After "Go to 12.75
  // " the counter becomes 2.75, and no finding calls the line below End unreachable.
  ExpectFindings({
      {"loop in lower case",
       {U"Do", U"loop"},
       {"s:2:1: warning: 'loop' runs as Loop, but the loop scans count only a line that is "
        "exactly 'Loop'"}},
      {"else in lower case",
       {U"If A = 5 Then", U"Msgbox a", U"else", U"Msgbox b", U"End If"},
       {"s:3:1: warning: 'else' runs as Else, but the If scans count only lines that start with "
        "'El'"}},
      {"LOOP in upper case",
       {U"LOOP"},
       {"s:1:1: warning: 'LOOP' is not Loop: letter case counts; it runs as plain assignment"}},
      {"go to in lower case",
       {U"go to 1"},
       {"s:1:1: warning: 'go to' is not Go to: letter case counts; the line runs as plain "
        "assignment"}},
      {"MsgBox",
       {U"MsgBox Hi"},
       {"s:1:1: warning: 'MsgBox' shows no message: only 'box' in lower case at characters 4-6 "
        "does; the line runs as plain assignment"}},
      {"if in lower case",
       {U"if A = 5 Then", U"End If"},
       {"s:1:1: warning: 'if' runs as If, but the If scans count only lines that start with 'If'"}},
      {"blank after the value",
       {U"A = Hi  "},
       {"s:1:7: warning: the blanks after the value shift it: the runner reads '  ', not 'Hi'"}},
      {"blank after the Go to target",
       {U"Go to 11 ", U"Msgbox 2", U"Msgbox 3", U"Msgbox 4", U"Msgbox 5", U"Msgbox 6", U"Msgbox 7",
        U"Msgbox 8", U"Msgbox 9", U"Msgbox 10", U"Msgbox 11"},
       {"s:1:9: warning: the blanks after the Go to target shift it: the runner reads '1 ' and "
        "goes to line 1, not '11'",
        "s:2: warning: this line and the lines down to line 11 can never run: the Go to at line 1 "
        "goes to line 1 instead"}},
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
       {"s:1:8: warning: the message 'A ' is shown as it stands: only a text that is exactly one "
        "of "
        "the letters A to D shows the value of a variable"}},
      {"a tag that does nothing",
       {U"A = Index"},
       {"s:1:5: warning: the line does nothing: characters 4-6 are ' In', and characters 5-7 "
        "'Ind' are neither 'Inp' nor 'Int'"}},
      {"arithmetic without operator",
       {U"A = B C"},
       {"s:1:7: warning: runs as arithmetic and stores nothing: character 7 'C' is none of the "
        "operators + - * /"}},
      {"no target letter",
       {U"x = Hello"},
       {"s:1:1: warning: runs as plain assignment and stores nothing: character 1 'x' names no "
        "variable A to D"}},
      {"a fraction behind a blank: the line after End is reached all the same",
       {U"Go to 12.75 ", U"End", U"Msgbox x"},
       {"s:1:12: warning: the blanks after the Go to target shift it: the runner reads '2.75 ' and "
        "goes to line 2.75, not '12.75'"}},
      {"fractional Go to",
       {U"Go to 2.5", U"Msgbox a"},
       {"s:1:7: warning: the Go to target 2.5 is no whole number: the counter keeps the fraction "
        "from here on"}},
  });
}

// One small script per family of lines that run other than they look; each
// line's finding says what the runner does instead, at the column it is about.
TEST(Check, WarningsOfWhatRunsOtherThanItLooks) {
  // The first row holds correct lines close to the suspicious ones, such as a comma inside a
  // message or "Msgbox ABC", and must give no finding; run it first after loosening a pattern. The
  // question prompt is cut twice. "A = MsgBox(Go on?,4)" less 11 characters is "Go on?,4)", its
  // last 4 are "?,4)", and "Go on" is left; with a blank after the comma they are ", 4)" and the
  // question mark stays. A random bound is one digit: from "10 * Rnd" only the 1 counts, so the
  // draw is from 1 to 1.
  ExpectFindings({
      {"the plainly right forms",
       {U"A = InputBox(Your name?)", U"B = Msgbox(Go on? ,4)", U"C = Int((6 * Rnd) + 1)",
        U"D = A + 1", U"Msgbox Hello", U"A = MsgBox(Red, green or blue?, 4)",
        U"D = InputBox(Your guess, from 1 to 6?)", U"Msgbox A", U"Msgbox Again",
        U"Msgbox Your score, out of 3:", U"Msgbox Grade A+", U"Msgbox Press 'A'",
        U"Msgbox \u70b9\u6570:", U"Msgbox ABC", U"Msgbox Hello, world!",
        U"A = InputBox(Your name, please?)"},
       {}},
      {"what authors coming from other dialog languages write",
       {U"Msgbox Your score is C", U"Msgbox \u70b9\u6570\u306f C", U"Msgbox", U"Msgbox  ",
        U"Msgbox \"Hello\", 0, \"Title\"", U"Msgbox \"Hello\"",
        U"A = InputBox(Your name?, Greeting, Taro)", U"A = MsgBox(Go on?, vbYesNo, Title)",
        U"A = MsgBox(Go on?, 4, T)", U"A = MsgBox(Go on?, vbYesNo)",
        U"A = InputBox(\u540d\u524d\uff1f, \u3042\u3044\u3055\u3064)"},
       {"s:1:22: warning: the box shows 'Your score is C' as it stands, with the letter C and not "
        "the value of C: only a message that is exactly one of the letters A to D shows a "
        "variable (show it in a box of its own: 'Msgbox C')",
        "s:2:12: warning: the box shows '\xe7\x82\xb9\xe6\x95\xb0\xe3\x81\xaf C' as it "
        "stands, with the letter C and not the value of C: only a message that is exactly one of "
        "the letters A to D shows a variable (show it in a box of its own: 'Msgbox C')",
        "s:3: warning: the box is empty: the message is the line less its first 7 characters, and "
        "nothing follows them",
        "s:4:8: warning: the box shows only blanks: the message is the line less its first 7 "
        "characters",
        "s:5:15: warning: the text from the comma on, ', 0, \"Title\"', is no argument but part "
        "of the message: the box shows '\"Hello\", 0, \"Title\"'; the message is the line "
        "less its first 7 characters",
        "s:6:8: warning: the box shows '\"Hello\"', not 'Hello': the message is the line less "
        "its first 7 characters",
        "s:7:24: warning: the text from the comma on, ', Greeting, Taro', is no argument but part "
        "of the prompt: the box shows 'Your name?, Greeting, Taro'; the prompt is the line less "
        "its first 13 characters and its last character",
        "s:8:27: warning: the text from the comma on, ', Title', is no argument but part of the "
        "prompt: the box shows 'Go on?, vbYesNo, Ti'; the prompt is the line less its first 11 "
        "characters and the first place where its own last 4 occur",
        "s:9:21: warning: the text from the comma on, ', T', is no argument, and the cut takes it "
        "away: the box shows 'Go on?, 4'; the prompt is the line less its first 11 characters "
        "and the first place where its own last 4 occur",
        "s:10:12: warning: the box shows 'Go on?, vbYe', not 'Go on?': the prompt is the line "
        "less its first 11 characters and the first place where its own last 4 occur",
        "s:11:17: warning: the text from the comma on, ', \xe3\x81\x82\xe3\x81\x84\xe3\x81\x95"
        "\xe3\x81\xa4', is no argument but part of the prompt: the box shows '\xe5\x90\x8d\xe5"
        "\x89\x8d\xef\xbc\x9f, \xe3\x81\x82\xe3\x81\x84\xe3\x81\x95\xe3\x81\xa4'; the "
        "prompt is the line less its first 13 characters and its last character"}},
      {"a shown prompt that differs from the text between the parentheses",
       {U"A = MsgBox(Go on?,4)", U"A = InputBox(Your name?", U"A = InputBox (Your name?)",
        U"A = MsgBox(Go on?)", U"A = InputBox(\"Your name?\")", U"Msgbox(Hello)"},
       {"s:1:12: warning: the box shows 'Go on', not 'Go on?': the prompt is the line less its "
        "first 11 characters and the first place where its own last 4 occur",
        "s:2:14: warning: the box shows 'Your name', not 'Your name?': the prompt is the line "
        "less its first 13 characters and its last character",
        "s:3:15: warning: the box shows '(Your name?', not 'Your name?': the prompt is the line "
        "less its first 13 characters and its last character",
        "s:4:12: warning: the box shows 'Go ', not 'Go on?': the prompt is the line less its "
        "first 11 characters and the first place where its own last 4 occur",
        "s:5:14: warning: the box shows '\"Your name?\"', not 'Your name?': the prompt is the "
        "line less its first 13 characters and its last character",
        "s:6:8: warning: the box shows 'Hello)', not 'Hello': the message is the line less its "
        "first 7 characters"}},
      {"arguments after a comma that become part of the prompt",
       {U"A = InputBox(Name?, 3)", U"A = InputBox(\"Name?\", \"Title\")",
        U"A = MsgBox(Go on?, 4, Title)"},
       {"s:1:19: warning: the text from the comma on, ', 3', is no argument but part of the "
        "prompt: the box shows 'Name?, 3'; the prompt is the line less its first 13 characters "
        "and its last character",
        "s:2:21: warning: the text from the comma on, ', \"Title\"', is no argument but part of "
        "the prompt: the box shows '\"Name?\", \"Title\"'; the prompt is the line less its first "
        "13 characters and its last character",
        "s:3:21: warning: the text from the comma on, ', Title', is no argument but part of the "
        "prompt: the box shows 'Go on?, 4, Ti'; the prompt is the line less its first 11 "
        "characters and the first place where its own last 4 occur"}},
      {"a line that looks like one statement and runs as another",
       {U"A=InputBox(Name?)", U"A = msgbox(Go?, 4)", U"If A=5 Then", U"  Msgbox Hi", U"Goto 3",
        U"EndIf", U"Exit  Do"},
       {"s:1:2: warning: 'A=InputBox(Name?)' looks like input ('A = InputBox(Name?)'), but the "
        "runner tells statements apart by characters 4-6, here 'npu': it runs as plain "
        "assignment and stores the text 'putBox(Name?)' in A",
        "s:2:5: warning: 'A = msgbox(Go?, 4)' looks like question ('A = MsgBox(Go?, 4)'), but "
        "the runner tells statements apart by characters 4-6, here ' ms': it runs as plain "
        "assignment and stores the text 'msgbox(Go?, 4)' in A",
        "s:3:5: warning: 'If A=5 Then' looks like If ('If A = 5 Then'), but the runner tells "
        "statements apart by characters 4-6, here 'A=5': it runs as plain assignment and stores "
        "nothing",
        "s:4:1: warning: '  Msgbox Hi' looks like message ('Msgbox Hi'), but the blanks at its "
        "start move every character the runner reads: it runs as plain assignment and stores "
        "nothing",
        "s:5:3: warning: 'Goto 3' looks like Go to ('Go to 3'), but only a line whose first 5 "
        "characters are 'Go to' is a Go to line: it runs as plain assignment and stores nothing",
        "s:6:4: warning: 'EndIf' looks like End If ('End If'), but the runner tells statements "
        "apart by characters 4-6, here 'dIf': it runs as plain assignment and stores nothing",
        "s:7:6: warning: 'Exit  Do' looks like Exit Do ('Exit Do'), but the runner tells "
        "statements apart by characters 4-6, here 't  ': it runs as plain assignment and stores "
        "nothing"}},
      {"an assignment whose value the missing or extra blanks move",
       {U"A=Hello", U"A  = 5", U"  A = 5"},
       {"s:1:2: warning: the value is what follows the first 4 characters: the line runs as "
        "plain assignment and stores the text 'llo' in A (written 'A = Hello' it would store the "
        "text 'Hello' in A)",
        "s:2:3: warning: the value is what follows the first 4 characters: the line runs as "
        "plain assignment and stores the text ' 5' in A (written 'A = 5' it would store the text "
        "'5' in A)",
        "s:3:1: warning: the blanks at its start move every character the runner reads: the line "
        "runs as plain assignment and stores nothing (written 'A = 5' it would store the text "
        "'5' in A)"}},
      {"a random bound that is not the number it appears to name",
       {U"C = Int((10 * Rnd) + 1)", U"C = Int((6 * Rnd) + 0)", U"C = Int((6 * Rnd))",
        U"C = Int((12 * Rnd) + 2)"},
       {"s:1:10: warning: draws a whole number from 1 to 1: the bound is character 10 alone, "
        "'1', not '10', and 1 is always added",
        "s:2:21: warning: draws a whole number from 1 to 6: the bound is character 10 alone, "
        "'6', and 1 is always added, not '0'",
        "s:3:18: warning: draws a whole number from 1 to 6: the bound is character 10 alone, "
        "'6', and 1 is always added, though none is written",
        "s:4:10: warning: draws a whole number from 1 to 1: the bound is character 10 alone, "
        "'1', not '12', and 1 is always added, not '2'"}},
      {"an arithmetic-looking line that stores a text",
       {U"C = C+1", U"D = 1 + A", U"A = B/C", U"D = 2 * 3"},
       {"s:1:5: warning: the line runs as plain assignment and stores the text 'C+1' in C: it "
        "computes nothing; arithmetic needs a variable A to D at character 5 and the operator at "
        "character 7, with a blank on each side (as in 'C = C + 1')",
        "s:2:5: warning: the line runs as plain assignment and stores the text '1 + A' in D: it "
        "computes nothing; arithmetic needs a variable A to D at character 5 and the operator at "
        "character 7, with a blank on each side (as in 'C = C + 1')",
        "s:3:5: warning: the line runs as plain assignment and stores the text 'B/C' in A: it "
        "computes nothing; arithmetic needs a variable A to D at character 5 and the operator at "
        "character 7, with a blank on each side (as in 'C = C + 1')",
        "s:4:5: warning: the line runs as plain assignment and stores the text '2 * 3' in D: it "
        "computes nothing; arithmetic needs a variable A to D at character 5 and the operator at "
        "character 7, with a blank on each side (as in 'C = C + 1')"}},
      {"an arithmetic line whose second operand is not the one written",
       {U"B = A +2", U"B = A + 12 ", U"B = A + C1", U"B = A + CD", U"B = A +  2", U"B = A - 1.5"},
       {"s:1:8: warning: the second operand is the number 0, read from character 9 on, not '2'",
        "s:2:8: warning: the second operand is '1', the single character 9 (the line ends in no "
        "digit), not '12'",
        "s:3:8: warning: the second operand is the number 0, read from character 9 on, not 'C1'",
        "s:4:8: warning: the second operand is 'C', the single character 9 (the line ends in no "
        "digit), not 'CD'"}},
      {"a comment, a label, a numbered line or a blank line that runs",
       {U"' a comment", U"Rem the game", U"REM A + B", U"Again:", U"10 Msgbox Hi", U"\t\t\t\t",
        U"Add 1 to C"},
       {"s:1:1: warning: '' a comment' looks like a comment, but a script has no comments: the "
        "line runs as plain assignment and stores nothing",
        "s:2:1: warning: 'Rem the game' looks like a comment, but a script has no comments: the "
        "line runs as plain assignment and stores nothing",
        "s:3:1: warning: 'REM A + B' looks like a comment, but a script has no comments: the line "
        "runs as arithmetic",
        "s:4:1: warning: 'Again:' looks like a label, but a script has no labels (Go to takes a "
        "line number): the line runs as plain assignment and stores the text 'n:' in A",
        "s:5:1: warning: '10 Msgbox Hi' looks like a numbered line, but lines carry no numbers (Go "
        "to counts the lines from 1): the line runs as plain assignment and stores nothing",
        "s:6:1: warning: '\u2409\u2409\u2409\u2409' looks like a blank line, but only the empty "
        "line is empty: the line runs as plain assignment and stores nothing",
        "s:7:1: warning: 'Add 1 to C' looks like a comment, but a script has no comments: the "
        "line runs as plain assignment and stores the text '1 to C' in A"}},
      {"a message of a variable letter followed by more text",
       {U"Msgbox A six!", U"Msgbox B is the answer", U"Msgbox A, B", U"Msgbox  C"},
       {"s:1:8: warning: the message 'A six!' is shown as it stands: only a text that is exactly "
        "one of the letters A to D shows the value of a variable",
        "s:2:8: warning: the message 'B is the answer' is shown as it stands: only a text that is "
        "exactly one of the letters A to D shows the value of a variable",
        "s:3:8: warning: the message 'A, B' is shown as it stands: only a text that is exactly one "
        "of the letters A to D shows the value of a variable",
        "s:4:9: warning: the message ' C' is shown as it stands: only a text that is exactly one "
        "of the letters A to D shows the value of a variable"}},
  });
}

// The If scans compare only the first two characters of a line: 'If', 'El' and 'En'. So "Enter =
// 5" counts as an End If although it runs as an assignment, and "if A = 0 Then" runs as an If that
// no scan counts.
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
       {"s:3: warning: the If scans take this End line for the End If line of the block of "
        "line 1: they count every line that starts with 'En'",
        "s:1: note: the block of this If line ends at the End line 3 for its scans"}},
      {"End in a then-branch right before its End If",
       {U"If A = 0 Then", U"Msgbox zero", U"End", U"End If", U"Msgbox other"},
       {}},
      {"the Else of an If that the scans do not see",
       {U"if A = 0 Then", U"Msgbox zero", U"Else", U"Msgbox other", U"End If"},
       {"s:1:1: warning: 'if' runs as If, but the If scans count only lines that start with 'If'",
        "s:3: warning: the If of line 1 passes over this Else line, so it does not run; were it "
        "to run, its scan back would not count line 1 ('if' is not 'If') and would stop the run "
        "(invalid selection)",
        "s:1: note: the If scan of this line takes the Else at line 3 for its block's"}},
      {"the Else of an If that the scans do not see, reached after a nested block",
       {U"if A = 0 Then", U"If B = 0 Then", U"Msgbox inner", U"Else", U"Msgbox inner else",
        U"End If", U"Else", U"Msgbox other", U"End If"},
       {"s:1:1: warning: 'if' runs as If, but the If scans count only lines that start with 'If'",
        "s:7: error: no If line above this Else: its backward scan runs off the start of the "
        "program (invalid selection)",
        "s:2: note: the scan back from the Else at line 7 takes this If line for the start of a "
        "block nested in its own, which line 6 ends"}},
      {"the Else of an If that the scans do not see, reached by Go to",
       {U"if A = 0 Then", U"Go to 3", U"Else", U"End If"},
       {"s:1:1: warning: 'if' runs as If, but the If scans count only lines that start with 'If'",
        "s:3: error: no If line above this Else: its backward scan runs off the start of the "
        "program (invalid selection)"}},
      {"an Else after an End that closes the block runs and fails",
       {U"If A = 0 Then", U"End", U"Else", U"Msgbox other", U"End If"},
       {"s:2: warning: the If scans take this End line for the End If line of the block of line 1: "
        "they count every line that starts with 'En'",
        "s:1: note: the block of this If line ends at the End line 2 for its scans",
        "s:3: error: no If line above this Else: its backward scan runs off the start of the "
        "program (invalid selection)",
        "s:1: note: the scan back from the Else at line 3 takes this If line for the start of a "
        "block nested in its own, which line 2 ends"}},
      {"two levels deep",
       {U"If A = 1 Then", U"If B = 1 Then", U"If C = 1 Then", U"Msgbox c", U"End If", U"Else",
        U"Msgbox x", U"End If", U"End If"},
       {"s:3: warning: this If block is nested two levels deep in the block of line 1, whose "
        "If "
        "scans do not pass over it: they take the Else and End If lines after its End If for "
        "their own",
        "s:6: note: the If scan of line 1 takes this line for the Else of its own block",
        "s:8: note: the If scan of line 1 takes this line for the end of its own block"}},
      {"one level deep is passed over",
       {U"If A = 1 Then", U"If B = 1 Then", U"Msgbox b", U"End If", U"Else", U"Msgbox x",
        U"End If"},
       {}},
      {"Else fallback stops early",
       {U"If A = 0 Then", U"If B = 0 Then", U"Msgbox b", U"Else", U"Msgbox nb", U"End If", U"Else",
        U"If C = 0 Then", U"Msgbox c", U"End If", U"Msgbox after", U"End If"},
       {"s:7: warning: after the block nested in the then-branch at line 2 has run, this Else "
        "line runs its fallback, which stops at line 10 in the else-branch, so the lines after "
        "it run too",
        "s:10: note: the fallback of the Else at line 7 stops at this line, the first below it "
        "that starts with 'En'"}},
      {"never runs",
       {U"End", U"Msgbox x", U"", U"Msgbox y", U""},
       {"s:2: warning: this line and the lines down to line 4 can never run: the End at line 1 "
        "ends "
        "the run before it"}},
      {"skipped else-branch still runs on a failing condition",
       {U"If A = 5 Then", U"Msgbox a", U"Else", U"Msgbox b", U"End If", U"End"},
       {}},
  });
}

// The list adds a note to every line, also to one that already has a finding and to the empty one.
// The note comes after the line's findings and does not replace them.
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
  // Next to the real keywords stand lines that only resemble them: "Enter" and "If x" count for
  // the scans by their first two letters, while "loop" and "if A = 0 Then" run as statements the
  // scans do not count. "End If" is listed twice and so is drawn twice as often as the others. The
  // two If lines compare A with 0 and with 1, so at least one of them is false whatever A holds.
  const std::vector<Text> vocabulary = {
      U"If A = 0 Then", U"If A = 1 Then", U"Else",     U"End If", U"End",  U"Do",
      U"Loop",          U"Exit Do",       U"Msgbox x", U"Enter",  U"loop", U"If x",
      U"if A = 0 Then", U"End If"};
  // A fixed seed makes a failure repeatable. The standard fixes the numbers mt19937 yields, and
  // the plain remainder below keeps the draw the same with any standard library, which a
  // distribution object would not promise.
  std::mt19937 random(7);
  int failing = 0, passing = 0;
  for (int program = 0; program < 400; ++program) {
    // Between 1 and 12 lines, never none. Programs this short put many scans close to the edge,
    // where they run off.
    std::vector<Text> lines(1 + random() % 12);
    for (Text& line : lines) line = vocabulary[random() % vocabulary.size()];
    // Findings count lines from 1 and this vector from 0, hence the f.line - 1 below. Several
    // errors for one line set the same flag.
    std::vector<bool> error(lines.size(), false);
    for (const Finding& f : CheckProgram(lines, false)) {
      // Only errors predict a stop that is certain. A warning can describe a failure that depends
      // on the path or on a value, so it must not set the flag.
      if (f.severity == Severity::kError) error[size_t(f.line - 1)] = true;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      // Asks the runner's own recognizer, not the spelling, so "loop" and "if A = 0 Then" are
      // tested too. Else is left out because the checker's verdict on it depends on whether it is
      // reached: the same Else can get a warning or an error, while a single step here would fail
      // in both cases.
      const Statement kind = Recognize(lines[i]);
      if (kind != Statement::kIf && kind != Statement::kExitDo && kind != Statement::kLoop)
        continue;
      // Each line gets a machine of its own, so neither an earlier step nor its failure can affect
      // the result.
      testing::FakeRun run(lines);
      // The counter is set to one less than the line's index, so the single step below runs line
      // i. For i = 0 this is Line(-1), the same start the next test uses for a whole run.
      run.machine.state.ProgramCounter = Counter::Line(int(i) - 1);
      // One step is enough, since the scan is part of the statement itself. It also keeps a Do and
      // Loop pair from going round forever, as a full run would.
      const bool fails = testing::FailureOf([&] { StepProgram(run.machine); }).has_value();
      // The whole program on one line for the failure message; together with the line number it is
      // enough to turn the case into a table row.
      std::string shown;
      for (const Text& l : lines) shown += testing::U8(l) + " / ";
      // Equality checks both directions: an error the runner does not confirm fails the test, and
      // so does a failure the checker did not announce.
      EXPECT_EQ(error[i], fails) << "line " << i + 1 << " of " << shown;
      // The conditional yields one of the two counters itself, so the increment changes that
      // counter. The count is per tested line, not per program.
      ++(fails ? failing : passing);
    }
  }
  // Both outcomes are well represented.
  EXPECT_GT(failing, 200);
  // Without this bound the test could pass on a vocabulary in which nearly every scan fails and a
  // correct pairing is hardly ever tried.
  EXPECT_GT(passing, 200);
}

// The lines that check says can never run against runs of the same program:
// for random programs run with every variable 0 and with every variable 1,
// no line that a finding calls unreachable ever starts.
TEST(Check, UnreachableLinesNeverRun) {
  // Adds jumps and assignments to the keywords, since reachability depends on where control goes.
  // The targets 2, 3, 5 and 7 are valid or not by the program's length: with 3 lines "Go to 5"
  // lies outside 1 to 4 and stops the run, and "Go to 7" needs at least 6 lines. "End If " with
  // its blank and "If A = 1" without Then bring in lines that differ slightly from the usual form.
  const std::vector<Text> vocabulary = {
      U"If A = 0 Then", U"If A = 1 Then", U"Else",      U"End If",   U"End",     U"Do",
      U"Loop",          U"Exit Do",       U"A = 1",     U"Msgbox x", U"Go to 2", U"Go to 5",
      U"if A = 0 Then", U"If B = 0 Then", U"A = A + 1", U"Go to 3",  U"Go to 7", U"B = 0",
      U"else",          U"loop",          U"If A = 1",  U"End If "};
  std::mt19937 random(11);
  int ran = 0;
  for (int program = 0; program < 5000; ++program) {
    std::vector<Text> lines(1 + random() % 14);
    for (Text& line : lines) line = vocabulary[random() % vocabulary.size()];
    std::vector<bool> never(lines.size(), false);
    for (const Finding& f : CheckProgram(lines, false)) {
      // These findings are known by their wording alone. The phrases "can never run" here and
      // "down to line " below must therefore stay the same as in the checker's messages; a new
      // wording there needs the same change here.
      if (f.message.find("can never run") == std::string::npos) continue;
      const std::string down = "down to line ";
      const size_t at = f.message.find(down);
      const int last =
          at == std::string::npos ? f.line : std::stoi(f.message.substr(at + down.size()));
      for (int l = f.line; l <= last; ++l) never[size_t(l - 1)] = true;
    }
    // With 0 the first "If A = 0 Then" finds its condition true, with 1 the first "If A = 1 Then"
    // does, unless an assignment came before. So the runs between them enter both sides of many
    // blocks.
    for (int fill = 0; fill < 2; ++fill) {
      testing::FakeRun run(lines);
      for (Value& v : run.machine.state.vars) v = Value::Number(fill);
      // Together with the two lines after it this sets the start by hand: before the first line,
      // with no jump armed and no nested block noted. The run then does not depend on what the
      // constructor left there.
      run.machine.state.ProgramCounter = Counter::Line(-1);
      run.machine.state.JumpArmed = false;
      run.machine.state.NestFlag = 0;
      run.machine.max_steps = 200;
      // The outcome is ignored on purpose: a run may finish, fail at a scan or a bad target, or
      // meet the step limit. What counts is which lines had started by then.
      run.Run();
      std::string shown;
      for (const Text& l : lines) shown += testing::U8(l) + " / ";
      // The log holds the number of each line that started, counted from 1, and a line in a loop
      // appears once for each pass.
      for (int number : run.log.lines) {
        // Tests one direction only. A marked line that starts disproves the checker, but a line
        // that never starts in these two runs may still be reachable with other values, so an
        // unmarked one is no failure.
        EXPECT_FALSE(never[size_t(number - 1)])
            << "line " << number << " of " << shown << " fill " << fill;
        ++ran;
      }
    }
  }
  // Counts starts over all runs, repeated ones included. It makes sure that programs really ran:
  // with an empty log the check inside the loop would never be made and the test would pass
  // without testing anything.
  EXPECT_GT(ran, 1000);
}

}  // namespace
}  // namespace lns
