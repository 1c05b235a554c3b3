// The warnings of lns check about lines meant as something other than what
// they run as: a comment, a label, a numbered or blank line (a script has
// none of them), a line written like another statement, an assignment whose
// value the blanks move, a text that looks like arithmetic.
#include <algorithm>

#include "base/visible_text.h"
#include "lang/assignment.h"
#include "lang/variables.h"
#include "tools/check_warnings.h"
#include "tools/fixes.h"

namespace lns {

using namespace std::string_view_literals;

namespace {

bool IsBlankCharacter(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u00a0' || c == U'\u3000';
}

bool StartsIgnoringCase(TextView text, TextView word) {
  return SameIgnoringAsciiCase(Left(text, word.size()), word);
}

TextView SkipBlanks(TextView text) {
  size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  return text.substr(i);
}

// What a plain assignment line stores where: "the text 'X' in A"; nothing
// when its first character names no variable.
std::optional<std::string> WhatAndWhere(TextView line) {
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) < 0) return std::nullopt;
  return Format(Tr("the text {1} in {2}"),
                Quote(TailCut(line, cut::kAssignmentTail).value_or(Text())),
                VisibleText(Left(line, cut::kTargetLetter)));
}

// What a plain assignment line stores: "stores the text 'X' in A".
std::string WhatItStores(TextView line) {
  const std::optional<std::string> stored = WhatAndWhere(line);
  return stored ? Format(Tr("stores {1}"), *stored) : Tr("stores nothing");
}

// What the line does when it runs, for the warnings that say so.
std::string WhatItDoes(TextView line, Statement statement) {
  if (statement == Statement::kPlainAssignment) {
    return Format(Tr("runs as plain assignment and {1}"), WhatItStores(line));
  }
  if (RowOf(statement).kind == StatementKind::kNothing) {
    return Format(Tr("runs as {1}, which does nothing"), RunsAs(statement));
  }
  return Format(Tr("runs as {1}"), RunsAs(statement));
}

// What a line that runs as a statement may look like instead.
enum class Look : uint8_t { kStatement, kBlankLine, kComment, kNumberedLine, kLabel };

// Per look but kStatement: what the line looks like, and why it is none.
struct LookRow {
  Look look;
  const char* looks_like;
  const char* none;
};
constexpr LookRow kLooks[] = {
    {Look::kBlankLine, TrLater("a blank line"), TrLater("only the empty line is empty")},
    {Look::kComment, TrLater("a comment"), TrLater("a script has no comments")},
    {Look::kNumberedLine, TrLater("a numbered line"),
     TrLater("lines carry no numbers (Go to counts the lines from 1)")},
    {Look::kLabel, TrLater("a label"),
     TrLater("a script has no labels (Go to takes a line number)")},
};

// What a line looks like by its text alone: a comment, a label, a blank
// line, or (kStatement) none of them.
Look LookOf(TextView line) {
  if (!line.empty() && std::all_of(line.begin(), line.end(), IsBlankCharacter)) {
    return Look::kBlankLine;
  }
  const TextView t = SkipBlanks(line);
  for (TextView mark : {U"'"sv, U"//"sv, U"#"sv, U";"sv, U"--"sv}) {
    if (t.starts_with(mark)) return Look::kComment;
  }
  if (StartsIgnoringCase(t, U"rem"sv) && (t.size() == 3 || t[3] == U' ')) return Look::kComment;
  size_t digits = 0;
  while (digits < t.size() && IsDigit(t[digits])) ++digits;
  if (digits > 0 && digits < t.size() && t[digits] == U' ') return Look::kNumberedLine;
  const TextView word = TrimBlanks(t);
  if (word.size() >= 2 && word.back() == U':' &&
      std::all_of(word.begin(), word.end() - 1,
                  [](char32_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == U'_'; })) {
    return Look::kLabel;
  }
  return Look::kStatement;
}

// Whether a line that stores into a variable is written as no assignment
// ("Add 1 to C" stores into A): a note, unless the If scans count it.
bool LooksLikeNote(TextView line, Statement statement) {
  if (statement != Statement::kPlainAssignment || BlockLineOf(line) != BlockLine::kOther) {
    return false;
  }
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) < 0) return false;
  return !SkipBlanks(line.substr(1)).starts_with(U"="sv);
}

// A keyword of a dialog or random-number request as it is meant, in the
// letter case the tag needs ("inputbox(" becomes "InputBox("), after `meant`.
void AppendMeantRequest(TextView value, Text& meant) {
  for (TextView word : {U"InputBox"sv, U"MsgBox"sv, U"Int"sv}) {
    if (!StartsIgnoringCase(value, word)) continue;
    const TextView rest = SkipBlanks(value.substr(word.size()));
    if (rest.starts_with(U"("sv)) {
      meant.append(word).append(rest);
      return;
    }
  }
  meant.append(value);
}

// Whether a text without blanks is a keyword with its blanks left out,
// letter case aside.
bool SameSqueezed(TextView squeezed, TextView keyword) {
  size_t i = 0;
  for (const char32_t ch : keyword) {
    if (ch == U' ') continue;
    if (i == squeezed.size() || AsciiLower(squeezed[i]) != AsciiLower(ch)) return false;
    ++i;
  }
  return i > 0 && i == squeezed.size();
}

// The line as its author most likely meant it, into `meant`: without the
// blanks at its start, with one blank on each side of the equals sign of an
// assignment or an If, and with the keywords in the letter case the runner
// needs. False when the line has no such shape.
bool MeantLine(TextView line, Text& meant) {
  meant.clear();
  const TextView t = SkipBlanks(line);
  if (t.empty()) return false;
  // "A=5", "a = 5": a target letter, an equals sign, a value.
  if (VariableIndexOf(char32_t(t[0] & ~0x20)) >= 0 && t[0] < 0x80) {
    const TextView after = SkipBlanks(t.substr(1));
    if (after.starts_with(U"="sv)) {
      meant.push_back(char32_t(t[0] & ~0x20));
      meant.append(U" = "sv);
      AppendMeantRequest(SkipBlanks(after.substr(1)), meant);
      return true;
    }
  }
  // "If A=5 Then".
  if (StartsIgnoringCase(t, U"if "sv)) {
    const TextView rest = SkipBlanks(t.substr(3));
    if (!rest.empty() && VariableIndexOf(rest[0]) >= 0) {
      const TextView after = SkipBlanks(rest.substr(1));
      if (after.starts_with(U"="sv)) {
        meant.append(U"If "sv)
            .append(1, rest[0])
            .append(U" = "sv)
            .append(SkipBlanks(after.substr(1)));
        return true;
      }
    }
  }
  if (StartsIgnoringCase(t, U"msgbox "sv)) {
    meant.append(U"Msgbox "sv).append(t.substr(7));
    return true;
  }
  if (StartsIgnoringCase(t, U"go"sv)) {
    const TextView rest = SkipBlanks(t.substr(2));
    if (StartsIgnoringCase(rest, U"to"sv)) {
      const TextView target = TrimBlanks(rest.substr(2));
      if (!target.empty() && IsDigit(target[0])) {
        meant.append(U"Go to "sv).append(target);
        return true;
      }
    }
  }
  // Keywords with blanks inside them missing, doubled or around them.
  for (char32_t ch : TrimBlanks(t)) {
    if (ch != U' ') meant.push_back(ch);
  }
  for (const StatementRow& k : Rows()) {
    if (SameSqueezed(meant, k.keyword)) {
      meant.assign(k.keyword);
      return true;
    }
  }
  meant.assign(t);
  return true;
}

size_t FirstDifference(TextView a, TextView b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i + 1;
}

// Why the runner reads a line that is written other than its statement needs.
std::string WhyItRunsSo(TextView line, Statement statement) {
  if (!line.empty() && line[0] == U' ') {
    return Tr("the blanks at its start move every character the runner reads");
  }
  if (statement == Statement::kGoTo || StartsIgnoringCase(line, U"go"sv)) {
    return Format(Tr("only a line whose first {1} characters are 'Go to' is a Go to line"),
                  cut::kGoToWord);
  }
  return Format(Tr("the runner tells statements apart by {1}, here {2}"),
                CharactersEndingAt(cut::kTagEnd), Quote(StatementTag(line)));
}

// Whether a text reads as "X op Y": operands a variable letter or a number.
bool LooksLikeArithmetic(TextView text) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < text.size() && text[i] == U' ') ++i;
  };
  auto operand = [&] {
    if (i < text.size() && VariableIndexOf(text[i]) >= 0) {
      ++i;
      return i == text.size() || !IsAsciiLetter(text[i]);
    }
    const size_t start = i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == U'.')) ++i;
    return i > start;
  };
  blanks();
  if (!operand()) return false;
  blanks();
  if (i == text.size() || !IsArithmeticOperator(text[i])) return false;
  ++i;
  blanks();
  if (!operand()) return false;
  blanks();
  return i == text.size();
}

}  // namespace

std::optional<Said> LooksLikeNoStatementWarning(TextView line, Statement statement,
                                                const LineCutOnce&) {
  Look look = LookOf(line);
  if (look == Look::kStatement && LooksLikeNote(line, statement)) look = Look::kComment;
  for (const LookRow& row : kLooks) {
    if (row.look != look) continue;
    return Said(Format(Tr("{1} looks like {2}, but {3}: the line {4}"), Quote(line),
                       Tr(row.looks_like), Tr(row.none), WhatItDoes(line, statement)),
                1);
  }
  return std::nullopt;
}

std::optional<Said> LooksLikeAnotherStatement(TextView line, Statement statement,
                                              const LineCutOnce&) {
  // One buffer for every line, as most lines are already written as meant.
  thread_local Text meant_line;
  if (!MeantLine(line, meant_line) || meant_line == line) return std::nullopt;
  const std::optional<Text> meant = meant_line;
  const Statement meant_statement = Recognize(*meant);
  const size_t column = FirstDifference(line, *meant);
  const Remedy remedy =
      *meant == WithBlanksAroundEquals(line) ? Remedy::kBlanksAroundEquals : Remedy::kNone;
  if (meant_statement != statement) {
    return Said(Format(Tr("{1} looks like {2} ({3}), but {4}: it {5}"), Quote(line),
                       RunsAs(meant_statement), Quote(*meant), WhyItRunsSo(line, statement),
                       WhatItDoes(line, statement)),
                column, remedy);
  }
  if (statement != Statement::kPlainAssignment) return std::nullopt;
  const std::string stores = WhatItStores(line), meant_stores = WhatItStores(*meant);
  if (stores == meant_stores) return std::nullopt;
  const std::string why =
      line[0] == U' '
          ? WhyItRunsSo(line, statement)
          : Format(Tr("the value is what follows the first {1} characters"), cut::kAssignmentTail);
  return Said(Format(Tr("{1}: the line {2} (written {3} it would store {4})"), why,
                     WhatItDoes(line, statement), Quote(*meant),
                     WhatAndWhere(*meant).value_or(Tr("nothing"))),
              column, remedy);
}

std::optional<Said> StoresArithmeticAsText(TextView line, Statement statement, const LineCutOnce&) {
  if (statement != Statement::kPlainAssignment) return std::nullopt;
  const std::optional<Text> value = TailCut(line, cut::kAssignmentTail);
  if (!value || !LooksLikeArithmetic(*value)) return std::nullopt;
  return Said(Format(Tr("the line {1}: it computes nothing; arithmetic needs a variable A to D at "
                        "character {2} and the operator at character {3}, with a blank on each "
                        "side (as in 'C = C + 1')"),
                     WhatItDoes(line, statement), cut::kFirstOperand, cut::kOperator),
              line.size() - value->size() + 1);
}

}  // namespace lns
