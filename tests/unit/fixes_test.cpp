// The fixes of check's findings: each program is checked, the finding on the
// line that has a fix is fixed, and the line must come out as its author meant.
#include "tools/fixes.h"

#include "base/text.h"
#include "unit/test_util.h"

namespace lns {
namespace {

// The line at `index` fixed by the first finding about it that has a fix;
// nothing when none has.
std::optional<Text> Fixed(const std::vector<Text>& lines, size_t index) {
  // Tries the findings in the order the check gives them and passes over those without a fix. An
  // empty result therefore means either that the line has no finding or that none of its findings
  // can be fixed.
  for (const Finding& f : CheckProgram(lines, false)) {
    if (size_t(f.line) != index + 1) continue;
    if (std::optional<LineEdit> edit = FixOf(f, lines[index])) return Applied(lines[index], *edit);
  }
  return std::nullopt;
}

// The lines before the last one give the check its context: "loop" is fixed to "Loop" after an
// open Do. Rows without a fixed text cover both a correct line and a finding that is left to the
// author.
TEST(Fixes, MakeTheLineRunAsItsAuthorMeantIt) {
  const struct {
    const char* what;
    std::vector<Text> lines;  // the last line is the one fixed
    std::optional<Text> fixed;
  } cases[] = {
      {"blanks shift a Go to target", {U"Msgbox a", U"Go to 12 "}, U"Go to 12"},
      {"blanks shift a Go to target that exists", {U"Msgbox a", U"Go to 1  "}, U"Go to 1"},
      {"blanks shift an assignment's value", {U"A = Hello  "}, U"A = Hello"},
      {"a blank after Do", {U"Do "}, U"Do"},
      {"a blank after Loop", {U"Do", U"Loop "}, U"Loop"},
      {"end in lower case", {U"end"}, U"End"},
      {"loop in lower case", {U"Do", U"Exit Do", U"Loop", U"Do", U"loop"}, U"Loop"},
      {"ELSE", {U"If A = 1 Then", U"ELSE", U"End If"}, std::nullopt},
      {"go to", {U"go to 1"}, U"Go to 1"},
      {"MSGBOX", {U"MSGBOX Hello"}, U"Msgbox Hello"},
      {"the question without the buttons' number",
       {U"A = MsgBox(Go on?)"},
       U"A = MsgBox(Go on?, 4)"},
      {"the question without the blank before 4",
       {U"A = MsgBox(Go on?,4)"},
       U"A = MsgBox(Go on?, 4)"},
      {"the question with another button set",
       {U"A = MsgBox(Go on?, 36)"},
       U"A = MsgBox(Go on?, 4)"},
      {"an assignment without blanks", {U"A=5"}, U"A = 5"},
      {"an If without blanks, fixed", {U"If A=5 Then"}, U"If A = 5 Then"},
      {"an assignment with one blank", {U"B= InputBox(Name?)"}, U"B = InputBox(Name?)"},
      {"an assignment with blanks inside", {U"C  =  1"}, U"C = 1"},
      // Findings that have no one right fix.
      {"a message of a letter and more", {U"Msgbox A six!"}, std::nullopt},
      {"a question whose buttons are another language's",
       {U"A = MsgBox(Go on?, vbYesNo)"},
       std::nullopt},
      {"arithmetic without blanks", {U"C = C+1"}, std::nullopt},
      {"an assignment whose keyword is also in the wrong case",
       {U"A=inputbox(Name?)"},
       std::nullopt},
      {"an indented line", {U"  A=5"}, std::nullopt},
      {"a line that is right", {U"Msgbox Hello"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Text> fixed = Fixed(c.lines, c.lines.size() - 1);
    EXPECT_EQ(fixed.has_value(), c.fixed.has_value()) << c.what;
    // Both must hold a value before they are read; when just one does, the comparison above has
    // already failed the case.
    if (fixed && c.fixed) {
      EXPECT_EQ(ToUtf8(*fixed), ToUtf8(*c.fixed)) << c.what;
    }
  }
}

// A finding describes the text that was checked. The same finding gives a fix for "A = Hello " and
// none once the blank is gone, so an edit made for the old text is not applied to the new one.
TEST(Fixes, NoneForALineThatChangedSinceTheCheck) {
  const std::vector<Finding> findings = CheckProgram(std::vector<Text>{U"A = Hello "}, false);
  // Stops the test here if the count is wrong, since findings[0] is read next.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_TRUE(FixOf(findings[0], U"A = Hello ").has_value());
  EXPECT_FALSE(FixOf(findings[0], U"A = Hello").has_value());
}

TEST(Fixes, TitlesSayWhatTheEditDoes) {
  const struct {
    Text line;
    const char* title;
  } cases[] = {
      {U"A = Hello ", "Remove the blanks at the end of the line"},
      {U"end", "Write 'End'"},
      {U"A = MsgBox(Go on?)", "End the question with ', 4)', so that it asks 'Go on?'"},
      {U"A=5", "Write 'A = 5'"},
  };
  for (const auto& c : cases) {
    const std::vector<Finding> findings = CheckProgram(std::vector<Text>{c.line}, false);
    ASSERT_FALSE(findings.empty()) << ToUtf8(c.line);
    // Takes the first finding alone, unlike Fixed, so in these cases the first one must be the one
    // with a fix.
    const std::optional<LineEdit> edit = FixOf(findings[0], c.line);
    ASSERT_TRUE(edit) << ToUtf8(c.line);
    // The title depends on the line as well as on the kind of finding: it quotes the corrected
    // text, as in "Write 'A = 5'", or the question that will be asked.
    EXPECT_EQ(FixTitle(findings[0], c.line, *edit), c.title);
  }
}

}  // namespace
}  // namespace lns
