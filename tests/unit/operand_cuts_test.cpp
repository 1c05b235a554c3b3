// The cuts of the edit buffer and the operand cell, and variable substitution.
#include "lang/operand_cuts.h"

#include "lang/machine.h"
#include "lang/variables.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::U8;

// The cut counts characters from the front of what is still held, so 7 takes "Msgbox " with its
// space. A count past the end leaves nothing, and cutting an empty hold is harmless.
TEST(EditBuffer, CutHead) {
  const TextView line = U"Msgbox Hello";
  TextSpan held = WholeLine(line);
  CutHead(held, 7);
  EXPECT_EQ(HeldText(line, held), U"Hello");
  CutHead(held, 50);
  EXPECT_EQ(HeldText(line, held), U"");
  CutHead(held, 3);
  EXPECT_EQ(HeldText(line, held), U"");
}

TEST(EditBuffer, CutLastChar) {
  // One character is the shortest line that can be cut; the second call has nothing left and
  // reports it by returning false.
  const TextView line = U"x";
  TextSpan held = WholeLine(line);
  EXPECT_TRUE(CutLastChar(held));
  EXPECT_EQ(HeldText(line, held), U"");
  EXPECT_FALSE(CutLastChar(held));  // invalid position
}

// The last k characters held are the mark, and its first occurrence goes, which need not be the
// one at the end: in "XYZabcXYZ" with k 3 the leading XYZ is removed and "abcXYZ" stays. When k
// reaches the length, the whole text is the mark.
TEST(EditBuffer, CutTailMarkRemovesFirstOccurrence) {
  const struct {
    const char32_t* text;
    size_t k;
    const char32_t* left;
  } cases[] = {
      {U"abcXYZ", 3, U"abc"},
      {U"XYZabcXYZ", 3, U"abcXYZ"},
      {U"ab", 3, U""},
      {U"abc", 3, U""},
      {U"5 Then", 5, U"5"},
      {U" Then Then", 5, U" Then"},
      {U"Continue?, 4)", 4, U"Continue?"},
  };
  for (const auto& c : cases) {
    // After a head cut, as the statements make it: the mark is searched for
    // in what the head cut left.
    const Text line = U"head" + Text(c.text);
    TextSpan held = WholeLine(line);
    CutHead(held, 4);
    EXPECT_TRUE(CutTailMark(held, line, c.k)) << U8(c.text);
    EXPECT_EQ(U8(HeldText(line, held)), U8(c.left)) << U8(c.text);
  }
  TextSpan empty = WholeLine(U"head");
  CutHead(empty, 4);
  EXPECT_FALSE(CutTailMark(empty, U"head", 3));  // invalid position
}

// The length comes from the trimmed text but the characters from the end of the untrimmed one, so
// trailing spaces shift the result. "A = Hello " trims to 9 characters, 9 - 4 = 5, and the last 5
// of the original are "ello ". Leading spaces do no harm.
TEST(OperandCell, TrimmedTailCountsTrimmedTakesUntrimmed) {
  const struct {
    const char32_t* text;
    size_t n;
    const char32_t* left;
  } cases[] = {
      {U"A = Hello", 4, U"Hello"},   {U"A = Hello ", 4, U"ello "}, {U"A = Hi  ", 4, U"  "},
      {U"  A = Hello", 4, U"Hello"}, {U"Go to 12", 6, U"12"},      {U"Go to 12 ", 6, U"2 "},
      {U"Go to 12  ", 6, U"  "},     {U"abcdef", 6, U""},          {U"A = \u3000x", 4, U"\u3000x"},
      {U"A =\tx", 4, U"x"},
  };
  for (const auto& c : cases) {
    TextSpan held;
    EXPECT_TRUE(TrimmedTail(held, c.text, c.n)) << U8(c.text);
    EXPECT_EQ(U8(HeldText(c.text, held)), U8(c.left)) << U8(c.text);
  }
  // Each of these trims to fewer than 6 characters, so the count would be negative; exactly 6, as
  // in "abcdef" above, still gives an empty text.
  for (const char32_t* text : {U"abcde", U"Go to", U"Go to   ", U"      "}) {
    TextSpan held;
    EXPECT_FALSE(TrimmedTail(held, text, 6)) << U8(text);  // invalid argument
  }
}

TEST(SubstituteVariable, ChainsForwardOnly) {
  RunState s;
  s.vars[0] = Value::Number(7);
  Text t = U"A";
  SubstituteVariable(s, t);
  EXPECT_EQ(t, U"7");

  // A becomes B, and B, coming later in the order, is then replaced by 3.
  s.vars[0] = Value::OfText(U"B");
  s.vars[1] = Value::Number(3);
  t = U"A";
  SubstituteVariable(s, t);
  EXPECT_EQ(t, U"3");

  // B becomes A, but A's turn has passed, so the chain stops there although A holds a text.
  s.vars[1] = Value::OfText(U"A");
  t = U"B";
  SubstituteVariable(s, t);
  EXPECT_EQ(t, U"A");

  // Only the exact capital letter counts as a variable.
  for (const char32_t* unchanged : {U"AB", U"a", U"A ", U""}) {
    t = unchanged;
    SubstituteVariable(s, t);
    EXPECT_EQ(t, unchanged);
  }
}

TEST(SubstituteVariable, ReachesTheVariableInItsOwnKind) {
  RunState s;
  s.vars[0] = Value::OfText(U"C");
  s.vars[2] = Value::Integer16(1);
  // The result points at the last variable of the chain, here C, so the integer kind survives
  // instead of being turned into text.
  const Value* v = SubstitutedVariable(s, U"A");
  ASSERT_EQ(v, &s.vars[2]);
  EXPECT_EQ(v->kind(), Kind::kInteger16);
  EXPECT_EQ(TextOf(*v), U"1");
  EXPECT_EQ(SubstitutedVariable(s, U"E"), nullptr);
}

}  // namespace
}  // namespace lns
