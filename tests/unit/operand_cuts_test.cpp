// The cuts of the edit buffer and the operand cell, and variable substitution.
#include "lang/operand_cuts.h"

#include "lang/machine.h"
#include "lang/variables.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FailureOf;
using testing::U8;

TEST(EditBuffer, CutHead) {
  EditBuffer b;
  b.SetText(U"Msgbox Hello");
  b.CutHead(7);
  EXPECT_EQ(b.text(), U"Hello");
  b.CutHead(50);
  EXPECT_EQ(b.text(), U"");
  b.CutHead(3);
  EXPECT_EQ(b.text(), U"");
}

TEST(EditBuffer, CutLastChar) {
  EditBuffer b;
  b.SetText(U"x");
  b.CutLastChar();
  EXPECT_EQ(b.text(), U"");
  EXPECT_EQ(FailureOf([&] { b.CutLastChar(); }), Failure::kInvalidPosition);
}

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
    EditBuffer b;
    b.SetText(c.text);
    b.CutTailMark(c.k);
    EXPECT_EQ(U8(b.text()), U8(c.left)) << U8(c.text);
  }
  EditBuffer empty;
  EXPECT_EQ(FailureOf([&] { empty.CutTailMark(3); }), Failure::kInvalidPosition);
}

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
    OperandCell cell;
    cell.SetText(c.text);
    cell.TrimmedTail(c.n);
    EXPECT_EQ(U8(cell.text()), U8(c.left)) << U8(c.text);
  }
  for (const char32_t* text : {U"abcde", U"Go to", U"Go to   ", U"      "}) {
    OperandCell cell;
    cell.SetText(text);
    EXPECT_EQ(FailureOf([&] { cell.TrimmedTail(6); }), Failure::kInvalidArgument) << U8(text);
  }
}

TEST(SubstituteVariable, ChainsForwardOnly) {
  RunState s;
  s.vars[0] = Value::Number(7);
  Text t = U"A";
  SubstituteVariable(s, t);
  EXPECT_EQ(t, U"7");

  s.vars[0] = Value::OfText(U"B");
  s.vars[1] = Value::Number(3);
  t = U"A";
  SubstituteVariable(s, t);
  EXPECT_EQ(t, U"3");

  s.vars[1] = Value::OfText(U"A");
  t = U"B";
  SubstituteVariable(s, t);
  EXPECT_EQ(t, U"A");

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
  const Value* v = SubstitutedVariable(s, U"A");
  ASSERT_EQ(v, &s.vars[2]);
  EXPECT_EQ(v->kind(), Kind::kInteger16);
  EXPECT_EQ(TextOf(*v), U"1");
  EXPECT_EQ(SubstitutedVariable(s, U"E"), nullptr);
}

}  // namespace
}  // namespace lns
