// Column widths, wrapping and the dialog box of the terminal front end.
#include "ui/tty/tty_layout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "base/codec.h"
#include "ui/tty/display_width.h"

namespace lns {
namespace {

// Covers the three widths, 0, 1 and 2. U+241B, the visible sign for Escape, must take one column
// because the box shows it in place of the real control character.
TEST(CharWidth, KnownCharacters) {
  struct Case {
    char32_t c;
    int width;
  } cases[] = {
      {U'A', 1},          {U'~', 1},
      {U'\u00E9', 1},     {U'\u3042', 2},  // Latin, hiragana a
      {U'\u30A2', 2},     {U'\u6F22', 2},
      {U'\u3000', 2},     {U'\uFF21', 2},  // katakana, kanji, fullwidth
      {U'\uFF71', 1},     {U'\uAC00', 2},
      {U'\u3099', 0},     {U'\u0301', 0},  // halfwidth kana, combining
      {U'\u200B', 0},     {U'\u241B', 1},
      {U'\U0001F600', 2}, {U'\U00020B9F', 2},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CharWidth(k.c), k.width) << std::hex << unsigned(k.c);
  }
}

// Every character that a CP932 script can hold, one or two bytes.
std::vector<char32_t> Cp932Characters() {
  std::unique_ptr<Codec> codec = OpenCodec("CP932");
  std::vector<char32_t> found;
  auto take = [&](const std::string& bytes) {
    const Text t = codec->Decode(bytes);
    // The loops below also try bytes that stand for nothing in CP932, so a candidate counts only
    // when it decodes to exactly one character that is neither a control character nor the
    // replacement character.
    if (t.size() == 1 && t[0] >= 0x20 && t[0] != 0x7F && t[0] != 0xFFFD) found.push_back(t[0]);
  };
  for (int b = 0x20; b <= 0xFF; ++b) take(std::string(1, char(b)));
  // Tries 124 lead bytes with 189 trail bytes, 23436 pairs, which is wider than the code page and
  // leaves the sorting out to `take`. Nothing removes duplicates, so a character with two codes is
  // listed twice.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) take({char(lead), char(trail)});
  }
  return found;
}

// The C library's own table under a UTF-8 locale agrees on every character a
// script can bring, kana and kanji, halfwidth and fullwidth forms alike.
TEST(CharWidth, AgreesWithTheCLibraryOnScriptCharacters) {
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  // Copied into a string because the next setlocale call may overwrite the storage that `saved`
  // points to.
  const std::string restore = saved ? saved : "C";
  // wcwidth follows LC_CTYPE, so the comparison needs a UTF-8 locale. A failed call leaves the
  // locale unchanged, so the skip has nothing to restore.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  const std::vector<char32_t> characters = Cp932Characters();
  int disagreements = 0;
  for (char32_t c : characters) {
    // The count goes up at every mismatch, but only the first five are reported, so a broken table
    // does not flood the log.
    if (CharWidth(c) != wcwidth(wchar_t(c)) && ++disagreements <= 5) {
      ADD_FAILURE() << std::hex << "U+" << unsigned(c) << " ours " << CharWidth(c) << " libc "
                    << wcwidth(wchar_t(c));
    }
  }
  // The locale belongs to the whole process, so it is put back before later tests run.
  std::setlocale(LC_CTYPE, restore.c_str());
  // Without this, a decoder that yielded nothing would let the comparison pass on an empty list.
  EXPECT_GT(characters.size(), 9000u);
  EXPECT_EQ(disagreements, 0);
}

// Blanks at a break are dropped: "hello world" at width 8 gives "hello" and "world", although
// "hello wo" would fit. Width counts columns, so at 5 two hiragana take 4 and a third would need
// 6. A combining mark takes none and stays with its letter, as in the last case.
TEST(WrapToWidth, BreaksAtBlanksElseBetweenCharacters) {
  struct Case {
    std::u32string text;
    int width;
    std::vector<std::u32string> lines;
  } cases[] = {
      {U"", 10, {U""}},
      {U"short", 10, {U"short"}},
      {U"hello world", 5, {U"hello", U"world"}},
      {U"hello world", 8, {U"hello", U"world"}},
      {U"one two three", 9, {U"one two", U"three"}},
      {U"abcdefgh", 3, {U"abc", U"def", U"gh"}},
      {U"abcde   fg", 5, {U"abcde", U"fg"}},
      {U"\u3042\u3044\u3046\u3048\u304A", 5, {U"\u3042\u3044", U"\u3046\u3048", U"\u304A"}},
      {U"a\u3042\u3044", 4, {U"a\u3042", U"\u3044"}},
      {U"a \u3042\u3044\u3046", 4, {U"a", U"\u3042\u3044", U"\u3046"}},
      {U"ab\u3099c", 2, {U"ab\u3099", U"c"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(WrapToWidth(k.text, k.width), k.lines) << ToUtf8(k.text) << " / " << k.width;
  }
}

// Every line of a box takes the same columns, within the terminal.
TEST(FrameLines, RowsAreAlignedAndFit) {
  const std::u32string japanese =
      U"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3002ASCII "
      U"\u3068\u6DF7\u3056\u308A\u307E\u3059\u3002\u3082\u3046\u5C11\u3057\u9577\u304F\u3057"
      U"\u3066\u3001\u6298\u308A\u8FD4\u3057\u307E\u3059\u3002";
  struct Case {
    std::u32string caption, prompt;
    int columns;
  } cases[] = {
      {U"Sample", U"Hello", 80},
      {U"Sample", japanese + japanese, 80},
      {U"\u30B2\u30FC\u30E0", japanese, 40},
      {U"Sample", std::u32string(200, U'x'), 80},
      {U"Sample", U"ab\x1B[2Jcd", 80},
      {std::u32string(100, U'c'), U"wide caption", 80},
      {U"Sample", japanese, 300},
      {U"Sample", japanese, 5},
  };
  for (const Case& k : cases) {
    const std::vector<std::string> box = FrameLines(k.caption, k.prompt, k.columns);
    // Three borders, at least one caption row and at least one prompt row. ASSERT stops here
    // because `front()` on an empty box would be undefined.
    ASSERT_GE(box.size(), 5u);
    // The first row sets the width that all the others must match, measured in columns because a
    // row with Japanese text has more bytes than columns.
    const int width = DisplayWidth(FromUtf8(box.front()));
    // A terminal width outside the supported range is held to the nearer limit, so a box asked for
    // at 5 columns is compared with that limit and not with 5.
    EXPECT_LE(width, std::clamp(k.columns, kMinColumns, kMaxColumns));
    for (const std::string& line : box) {
      EXPECT_EQ(DisplayWidth(FromUtf8(line)), width) << line;
      EXPECT_TRUE(line.front() == '|' || line.front() == '+') << line;
      EXPECT_EQ(line.back(), line.front()) << line;
    }
  }
}

TEST(FrameLines, ShowsCaptionThenPromptWithPlaceholders) {
  const std::vector<std::string> box = FrameLines(U"Cap\x07", U"say \x1B]0;x\x07 now", 80);
  // With one row each for caption and prompt, the caption is at index 1 and the prompt at index 3,
  // between borders at 0, 2 and 4.
  ASSERT_EQ(box.size(), 5u);
  EXPECT_NE(box[1].find("Cap\u2407"), std::string::npos) << box[1];
  // Only the control characters are replaced, each by the sign at 0x2400 plus its code: 0x1B
  // becomes U+241B and 0x07 becomes U+2407. The rest of the escape sequence stays as plain text.
  EXPECT_NE(box[3].find("say \u241B]0;x\u2407 now"), std::string::npos) << box[3];
  for (const std::string& line : box) EXPECT_EQ(line.find_first_of("\x1B\x07"), std::string::npos);
}

TEST(FrameLines, EmptyCaptionLeavesItsSectionOut) {
  const std::vector<std::string> box = FrameLines(U"", U"Hello", 80);
  // Border, prompt and border: the caption row goes together with the border that would divide it
  // from the prompt, so the prompt moves up to index 1.
  ASSERT_EQ(box.size(), 3u);
  EXPECT_NE(box[1].find("Hello"), std::string::npos);
}

}  // namespace
}  // namespace lns
