// The statement tag and the dispatch table.
#include "lang/statements.h"

#include "unit/test_util.h"

namespace lns {
namespace {

using testing::U8;

// Near misses matter as much as the proper forms. The tag is the last three of the first six
// characters, so "box" alone is a message and "else" and "loop" match without their capital, while
// a trailing space in "Else " shifts the tag and loses the match. An If is known only for the
// variables A to D, and "A = B C" counts as arithmetic without any operator.
TEST(Recognize, DispatchTable) {
  using S = Statement;
  const struct {
    const char32_t* line;
    Statement runs;
  } cases[] = {
      {U"A = InputBox(Name?)", S::kInput},
      {U"A = Int((6 * Rnd) + 1)", S::kRandomNumber},
      {U"A = Index", S::kInputOther},
      {U"A = In", S::kInputOther},
      {U"A = MsgBox(Go?, 4)", S::kQuestion},
      {U"x = Ms", S::kQuestion},
      {U"Msgbox Hello", S::kMessage},
      {U"box", S::kMessage},
      {U"If A = 5 Then", S::kIf},
      {U"If D = x Then", S::kIf},
      {U"If E = 5 Then", S::kPlainAssignment},
      {U"Else", S::kElse},
      {U"else", S::kElse},
      {U"Else ", S::kPlainAssignment},
      {U"End If", S::kEndIf},
      {U"B = A + 10", S::kArithmetic},
      {U"A = B C", S::kArithmetic},
      {U"End", S::kEnd},
      {U"end", S::kPlainAssignment},
      {U"Go to 5", S::kGoTo},
      {U"Go to", S::kGoTo},
      {U"Go to5", S::kGoTo},
      {U"go to 5", S::kPlainAssignment},
      {U"Do", S::kDo},
      {U"Do ", S::kPlainAssignment},
      {U"Do While A", S::kPlainAssignment},
      {U"Exit Do", S::kExitDo},
      {U"Loop", S::kLoop},
      {U"loop", S::kLoop},
      {U"Loop ", S::kPlainAssignment},
      {U"", S::kEmpty},
      {U" ", S::kPlainAssignment},
      {U"AB", S::kPlainAssignment},
      {U"A = Hello", S::kPlainAssignment},
  };
  for (const auto& c : cases) {
    // Names are compared rather than enum values so that a failure prints readable statements.
    EXPECT_EQ(StatementName(Recognize(c.line)), StatementName(c.runs)) << U8(c.line);
  }
}

TEST(Recognize, TagCountsCharactersNotBytes) {
  // A double-width first character is one position: the tag is still 4-6.
  EXPECT_EQ(Recognize(U"\u65E5 = A + 1"), Statement::kArithmetic);
  // Three wide characters fill positions 1 to 3, which leaves "box" at 4 to 6.
  EXPECT_EQ(StatementTag(U"\u65E5\u672C\u8A9Ebox x"), U"box");
}

}  // namespace
}  // namespace lns
