// UTF-16 to and from text: surrogate pairs, and halves of pairs on their own.
#include "base/utf16.h"

#include <gtest/gtest.h>

namespace lns {
namespace {

TEST(Utf16, ToUtf16PairsAboveTheBasicPlaneAndReplacesTheUnencodable) {
  const struct {
    Text text;
    std::u16string units;
  } cases[] = {
      {U"", u""},
      {U"a\u3042\uFFFF", u"a\u3042\uFFFF"},
      {U"\U00010000", {0xD800, 0xDC00}},
      {U"x\U0001F600y", {u'x', 0xD83D, 0xDE00, u'y'}},
      {U"\U0010FFFF", {0xDBFF, 0xDFFF}},
      {Text{0xD800, U'a'}, u"\uFFFDa"},  // a surrogate is no character
      {Text{0x110000}, u"\uFFFD"},       // beyond Unicode
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf16(c.text), c.units) << testing::PrintToString(c.text);
  }
}

TEST(Utf16, FromUtf16JoinsPairsAndReplacesLoneHalves) {
  const struct {
    std::u16string units;
    Text text;
  } cases[] = {
      {u"", U""},
      {u"a\u3042", U"a\u3042"},
      {{0xD83D, 0xDE00}, U"\U0001F600"},
      {{0xDBFF, 0xDFFF, u'z'}, U"\U0010FFFFz"},
      {{0xD83D}, U"\uFFFD"},                            // high half at the end
      {{0xD83D, u'a'}, U"\uFFFDa"},                     // high half before a non-half
      {{0xDE00, 0xD83D}, U"\uFFFD\uFFFD"},              // low before high is no pair
      {{0xD83D, 0xD83D, 0xDE00}, U"\uFFFD\U0001F600"},  // the second high pairs
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf16(c.units), c.text) << testing::PrintToString(c.units);
    // Valid exactly where no lone half became U+FFFD (none of these holds one itself).
    EXPECT_EQ(IsValidUtf16(c.units), c.text.find(U'\uFFFD') == Text::npos)
        << testing::PrintToString(c.units);
  }
  EXPECT_TRUE(IsValidUtf16(u"\uFFFD"));  // the replacement character is one
}

}  // namespace
}  // namespace lns
