// The program list and its selection.
#include "lang/program_list.h"

#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FailureOf;

TEST(ProgramList, LinesAndSelection) {
  ProgramList list;
  EXPECT_EQ(list.SelectedText(), U"");
  list.AddLine(U"first", 0);
  list.AddLine(U"second", 1);
  EXPECT_EQ(list.CountLines(), 2);
  EXPECT_EQ(list.LineAt(1), U"second");
  list.SelectLine(0);
  EXPECT_EQ(list.SelectedText(), U"first");
  list.SelectLine(-1);
  EXPECT_EQ(list.SelectedText(), U"");
  for (int bad : {-2, 2, 100}) {
    EXPECT_EQ(FailureOf([&] { list.SelectLine(bad); }), Failure::kInvalidSelection) << bad;
  }
  for (int bad : {-1, 2}) {
    EXPECT_EQ(FailureOf([&] { list.LineAt(bad); }), Failure::kInvalidSelection) << bad;
  }
}

TEST(ProgramList, LinesOfEveryWidthComeBackWhole) {
  // One byte per character up to U+00FF, two up to U+FFFF, four beyond; the
  // widest character of a line decides, wherever it stands.
  const Text lines[] = {U"",
                        U"A = 1",
                        U"\u00ff\u00e9x",
                        U"x\u0100",
                        U"\u65e5\u672c\uffff",
                        U"a\U0001F600b",
                        U"\U0010FFFF",
                        Text(1, U'\0') + U"z"};
  ProgramList list;
  for (const Text& line : lines) list.AddLine(line, list.CountLines());
  for (int i = 0; i < list.CountLines(); ++i) {
    EXPECT_EQ(list.LineAt(i), lines[i]) << i;
    list.SelectLine(i);
    EXPECT_EQ(list.SelectedText(), lines[i]) << i;
  }
  // The selection's text follows the selection back and forth.
  list.SelectLine(1);
  list.SelectLine(6);
  EXPECT_EQ(list.SelectedText(), lines[6]);
  list.SelectLine(1);
  EXPECT_EQ(list.SelectedText(), lines[1]);
}

TEST(ProgramList, HoldsAtMost32767Lines) {
  ProgramList list;
  for (int i = 0; i < kMaxLines; ++i) list.AddLine(U"", i);
  EXPECT_EQ(list.CountLines(), 32767);
  EXPECT_EQ(FailureOf([&] { list.AddLine(U"", kMaxLines); }), Failure::kTooManyLines);
}

}  // namespace
}  // namespace lns
