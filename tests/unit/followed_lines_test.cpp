// Following a document's lines through the editor's edits: where the line a
// Go to was written for is after each edit.
#include "language_server/followed_lines.h"

#include <gtest/gtest.h>

namespace lns {
namespace {

// One edit, with its range given in the text as the steps before it left it, not in the text first
// opened.
struct Step {
  Range range;
  const char* text;
};

// Positions here count from 0 while a Go to counts from 1. In the first case Go to 2 means "Msgbox
// b" at index 1; a line inserted above moves it to 2 and the Go to itself to 3. The number in the
// text stays 2, which is why the line has to be followed.
TEST(FollowedLines, TheLineAGoToWasWrittenForIsFollowed) {
  constexpr int kDeleted = FollowedLines::kDeleted;
  const struct {
    const char* what;
    const char* text;
    std::vector<Step> edits;
    int go_to;   // the Go to line after the edits
    int target;  // where the line it was written for is now
  } cases[] = {
      {"a line inserted above the target",
       "Msgbox a\nMsgbox b\nGo to 2\n",
       {{{{0, 0}, {0, 0}}, "Msgbox new\n"}},
       3,
       2},
      {"a Go to typed after the text was opened",
       "Msgbox a\nMsgbox b\n",
       {{{{2, 0}, {2, 0}}, "G"}, {{{2, 1}, {2, 1}}, "o to 2"}, {{{0, 0}, {0, 0}}, "x\n"}},
       3,
       2},
      {"the target deleted", "a\nb\nGo to 2\n", {{{{1, 0}, {2, 0}}, ""}}, 1, kDeleted},
      {"the deletion undone",
       "a\nb\nGo to 2\n",
       {{{{1, 0}, {2, 0}}, ""}, {{{1, 0}, {1, 0}}, "b\n"}},
       2,
       1},
      {"the target cut and pasted lower",
       "a\nb\nc\nGo to 2\n",
       {{{{1, 0}, {2, 0}}, ""}, {{{2, 0}, {2, 0}}, "b\n"}},
       3,
       2},
      {"the target moved down a line in one edit",
       "a\nb\nGo to 1\n",
       {{{{0, 0}, {1, 1}}, "b\na"}},
       2,
       1},
      {"a Go to edited after the lines moved counts from then",
       "a\nb\nGo to 1\n",
       {{{{0, 0}, {0, 0}}, "x\n"}, {{{3, 6}, {3, 7}}, "2"}},
       3,
       1},
      {"a line feed typed at the end of the target",
       "a\nGo to 1\n",
       {{{{0, 1}, {0, 1}}, "\n"}},
       2,
       0},
      {"a line feed typed at the start of the target",
       "a\nGo to 1\n",
       {{{{0, 0}, {0, 0}}, "\n"}},
       2,
       1},
      {"the target typed into", "a\nGo to 1\n", {{{{0, 1}, {0, 1}}, "bc"}}, 1, 0},
      {"a target that named no line is followed once it names one",
       "a\nGo to 4\n",
       {{{{2, 0}, {2, 0}}, "b\nc"}, {{{0, 0}, {0, 0}}, "x\n"}},
       2,
       4},
      {"the place after the last line", "a\nGo to 3", {{{{0, 0}, {0, 0}}, "x\n"}}, 2, 3},
      {"the empty line after the last line feed is a line",
       "a\nGo to 3\n",
       {{{{2, 0}, {2, 0}}, "Msgbox end"}, {{{0, 0}, {0, 0}}, "x\n"}},
       2,
       3},
  };
  for (const auto& c : cases) {
    Document document(c.text);
    // Built from the text before any edit, so that the targets are settled while the numbers still
    // match the lines.
    FollowedLines followed(document.lines());
    for (const Step& step : c.edits) {
      // Every splice must be passed on, in order, because each counts lines in the text left by
      // the one before. Cutting "b" marks the target as deleted, and only the later splice that
      // brings the same text back can find it again.
      followed.Splice(document.Replace(step.range, step.text), document.lines());
    }
    const std::vector<int> now = followed.TargetLinesNow(document.lines());
    // The result has one entry for each line, the empty one after a last line feed included; the
    // loop below indexes by that.
    ASSERT_EQ(now.size(), document.lines().size()) << c.what;
    for (size_t i = 0; i < now.size(); ++i) {
      // All other lines are checked too, so a target reported for a line without a Go to fails the
      // case.
      EXPECT_EQ(now[i], int(i) == c.go_to ? c.target : FollowedLines::kNotFollowed)
          << c.what << ", line " << i << " of\n"
          << document.Utf8();
    }
  }
}

// The whole text replaced: lines kept by their text, as an edit of every line.
TEST(FollowedLines, TheWholeTextReplaced) {
  Document document("Msgbox a\nMsgbox b\nGo to 2\nGo to 1\n");
  FollowedLines followed(document.lines());
  // A copy, since the assignment below replaces the document and Replace needs the old lines next
  // to the new.
  const std::vector<Text> before = document.lines();
  document = Document("Msgbox new\nMsgbox a\nMsgbox b\nGo to 2\nGo to 9\n");
  followed.Replace(before, document.lines());
  // Go to 2 was written for "Msgbox b", which is now at index 2. Go to 9 is new and names no line
  // among these six, so it is not followed.
  EXPECT_EQ(followed.TargetLinesNow(document.lines()),
            (std::vector<int>{-2, -2, -2, 2, FollowedLines::kNotFollowed, -2}));
}

}  // namespace
}  // namespace lns
