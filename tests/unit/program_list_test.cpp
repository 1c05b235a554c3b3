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

TEST(ProgramList, HoldsAtMost32767Lines) {
  ProgramList list;
  for (int i = 0; i < kMaxLines; ++i) list.AddLine(U"", i);
  EXPECT_EQ(list.CountLines(), 32767);
  EXPECT_EQ(FailureOf([&] { list.AddLine(U"", kMaxLines); }), Failure::kTooManyLines);
}

}  // namespace
}  // namespace lns
