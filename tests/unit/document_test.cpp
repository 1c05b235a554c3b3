// The language server's documents: UTF-16 columns and the editor's edits.
#include "language_server/document.h"

#include <gtest/gtest.h>

namespace lns {
namespace {

// The line is one unit, a surrogate pair, one unit and one unit, so its characters start at
// columns 0, 1, 3 and 4 and it ends at 5. Column 2 falls between the halves of the pair and gives
// the pair's own index, 1. Columns out of range are clamped: 99 gives the line's length, 4, and -1
// gives 0.
TEST(Document, Utf16ColumnsCountSurrogatePairsTwice) {
  const Text line = U"A🎉日b";
  const struct {
    int column;
    size_t index;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {99, 4}, {-1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterIndex(line, c.column), c.index) << "column " << c.column;
  }
  EXPECT_EQ(Utf16Column(line, 2), 3);
  EXPECT_EQ(Utf16Column(line, 4), 5);
}

TEST(Document, EditsReplaceRangesAndSayWhichLines) {
  // Which lines, and whether the first and the last new line go on with
  // text of the first and the last removed line.
  struct Lines {
    // A line counts as removed when the range touches it, even if its text survives: typing one
    // character gives removed 1 and inserted 1, joining two lines gives removed 2 and inserted 1.
    size_t first, removed, inserted;
    bool kept_head, kept_tail;
  };
  const struct {
    const char* what;
    Range range;
    const char* text;
    std::string after;
    Lines splice;
  } cases[] = {
      {"inside the surrogate pair: before it",
       {{1, 2}, {1, 2}},
       "X",
       "ab\ncX🎉\nd",
       {1, 1, 1, true, true}},
      {"after the surrogate pair", {{1, 3}, {1, 3}}, "X", "ab\nc🎉X\nd", {1, 1, 1, true, false}},
      {"join two lines", {{0, 2}, {1, 0}}, "", "abc🎉\nd", {0, 2, 1, true, true}},
      {"split a line", {{0, 1}, {0, 1}}, "\n", "a\nb\nc🎉\nd", {0, 1, 2, true, true}},
      {"a line inserted above",
       {{1, 0}, {1, 0}},
       "new\n",
       "ab\nnew\nc🎉\nd",
       {1, 1, 2, false, true}},
      {"a line deleted", {{1, 0}, {2, 0}}, "", "ab\nd", {1, 2, 1, false, true}},
      {"past the end is clamped", {{2, 0}, {9, 9}}, "e", "ab\nc🎉\ne", {2, 1, 1, false, false}},
      {"a reversed range", {{1, 0}, {0, 2}}, "-", "ab-c🎉\nd", {0, 2, 1, true, true}},
      {"the whole text", {{0, 0}, {2, 1}}, "", "", {0, 3, 1, false, false}},
  };
  for (const auto& c : cases) {
    Document d("ab\nc🎉\nd");
    // Copied before the edit, because Replace changes the document's lines and the removed ones
    // are looked up here afterwards.
    const std::vector<Text> before = d.lines();
    const Document::Splice s = d.Replace(c.range, c.text);
    EXPECT_EQ(d.Utf8(), c.after) << c.what;
    EXPECT_EQ(s.first, c.splice.first) << c.what;
    EXPECT_EQ(s.removed, c.splice.removed) << c.what;
    EXPECT_EQ(s.inserted, c.splice.inserted) << c.what;
    EXPECT_EQ(s.kept_head, c.splice.kept_head) << c.what;
    EXPECT_EQ(s.kept_tail, c.splice.kept_tail) << c.what;
    // The removed lines come back whole, not just the part cut out: the join gives both "ab" and
    // "c🎉".
    EXPECT_EQ(s.removed_lines,
              std::vector<Text>(before.begin() + std::ptrdiff_t(s.first),
                                before.begin() + std::ptrdiff_t(s.first + s.removed)))
        << c.what;
  }
}

}  // namespace
}  // namespace lns
