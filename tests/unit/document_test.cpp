// The language server's documents: UTF-16 columns and the editor's edits.
#include "language_server/document.h"

#include <gtest/gtest.h>

namespace lns {
namespace {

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
  const struct {
    const char* what;
    Range range;
    const char* text;
    std::string after;
    Document::Splice splice;
  } cases[] = {
      {"inside the surrogate pair: before it", {{1, 2}, {1, 2}}, "X", "ab\ncX🎉\nd", {1, 1, 1}},
      {"after the surrogate pair", {{1, 3}, {1, 3}}, "X", "ab\nc🎉X\nd", {1, 1, 1}},
      {"join two lines", {{0, 2}, {1, 0}}, "", "abc🎉\nd", {0, 2, 1}},
      {"split a line", {{0, 1}, {0, 1}}, "\n", "a\nb\nc🎉\nd", {0, 1, 2}},
      {"past the end is clamped", {{2, 0}, {9, 9}}, "e", "ab\nc🎉\ne", {2, 1, 1}},
      {"a reversed range", {{1, 0}, {0, 2}}, "-", "ab-c🎉\nd", {0, 2, 1}},
      {"the whole text", {{0, 0}, {2, 1}}, "", "", {0, 3, 1}},
  };
  for (const auto& c : cases) {
    Document d("ab\nc🎉\nd");
    const Document::Splice s = d.Replace(c.range, c.text);
    EXPECT_EQ(d.Utf8(), c.after) << c.what;
    EXPECT_EQ(s.first, c.splice.first) << c.what;
    EXPECT_EQ(s.removed, c.splice.removed) << c.what;
    EXPECT_EQ(s.inserted, c.splice.inserted) << c.what;
  }
}

}  // namespace
}  // namespace lns
