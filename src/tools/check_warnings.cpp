// The warnings pass of lns check: lines and blocks that run other than they
// look. Each line gets at most one line warning, the first that applies.
#include <algorithm>
#include <cmath>

#include "base/visible_text.h"
#include "lang/assignment.h"
#include "lang/variables.h"
#include "tools/check_context.h"
#include "tools/fixes.h"

namespace lns {

namespace {

// "characters 4-6": the positions of the characters that end at `last`.
std::string CharactersEndingAt(size_t last, size_t count = cut::kTagLength) {
  return Format(Tr("characters {1}-{2}"), last - count + 1, last);
}

// Keywords at the start of a line, in another letter case.
bool WarnKeywordHead(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  const TextView go_to = Left(line, cut::kGoToWord);
  if (SameIgnoringAsciiCase(go_to, kGoToWord) && go_to != kGoToWord) {
    c.Add(index, Severity::kWarning,
          Format(Tr("{1} is not Go to: letter case counts; the line runs as {2}"), Quote(go_to),
                 RunsAs(statement)),
          1, Remedy::kKeywordCase);
    return true;
  }
  const TextView msgbox = Left(line, cut::kTagEnd);  // "Msgbox": its tag "box" ends it
  if (SameIgnoringAsciiCase(msgbox, kMessageWord) && statement != Statement::kMessage) {
    c.Add(index, Severity::kWarning,
          Format(Tr("{1} shows no message: only 'box' in lower case at {2} does; the line runs "
                    "as {3}"),
                 Quote(msgbox), CharactersEndingAt(cut::kTagEnd), RunsAs(statement)),
          1, Remedy::kKeywordCase);
    return true;
  }
  const TextView if_word = Left(line, cut::kBlockHead);
  const bool word_ends = line.size() == cut::kBlockHead || line[cut::kBlockHead] == U' ';
  if (SameIgnoringAsciiCase(if_word, kIfWord) && if_word != kIfWord && word_ends) {
    if (statement == Statement::kIf) {
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} runs as If, but the If scans count only lines that start with 'If'"),
                   Quote(if_word)),
            1, Remedy::kKeywordCase);
    } else {
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} is not If: letter case counts; the line runs as {2}"), Quote(if_word),
                   RunsAs(statement)),
            1, Remedy::kKeywordCase);
    }
    return true;
  }
  return false;
}

bool WarnKeywordCase(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  for (const StatementRow& k : Rows()) {
    if (k.keyword.empty() || line == k.keyword || !SameIgnoringAsciiCase(line, k.keyword)) {
      continue;
    }
    if (statement == k.statement) {
      if (!k.keyword_scan_rule) return false;
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} runs as {2}, but {3}"), Quote(line), VisibleText(k.keyword),
                   Tr(k.keyword_scan_rule)),
            1, Remedy::kKeywordCase);
    } else {
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} is not {2}: letter case counts; it runs as {3}"), Quote(line),
                   VisibleText(k.keyword), RunsAs(statement)),
            1, Remedy::kKeywordCase);
    }
    return true;
  }
  return WarnKeywordHead(c, index);
}

// ---- Lines that look like another statement, or like no statement ------------

bool IsBlankCharacter(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u00a0' || c == U'\u3000';
}

bool IsAsciiLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

bool StartsIgnoringCase(TextView text, TextView word) {
  return SameIgnoringAsciiCase(Left(text, word.size()), word);
}

TextView SkipBlanks(TextView text) {
  size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  return text.substr(i);
}

// What the line's statement reads of it.
LineCut CutOf(TextView line) {
  LineCut cut;
  Operation op;
  DecodeLine(line, cut, op);
  return cut;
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

// What a line that looks like no statement looks like: a comment, a label or
// a blank line; nullptr for any other line.
const char* LooksLikeNoStatement(TextView line) {
  if (!line.empty() && std::all_of(line.begin(), line.end(), IsBlankCharacter)) {
    return TrLater("a blank line");
  }
  const TextView t = SkipBlanks(line);
  for (TextView mark :
       {TextView(U"'"), TextView(U"//"), TextView(U"#"), TextView(U";"), TextView(U"--")}) {
    if (t.starts_with(mark)) return TrLater("a comment");
  }
  if (StartsIgnoringCase(t, U"rem") && (t.size() == 3 || t[3] == U' ')) return TrLater("a comment");
  size_t digits = 0;
  while (digits < t.size() && IsDigit(t[digits])) ++digits;
  if (digits > 0 && digits < t.size() && t[digits] == U' ') return TrLater("a numbered line");
  const TextView word = TrimBlanks(t);
  if (word.size() >= 2 && word.back() == U':' &&
      std::all_of(word.begin(), word.end() - 1,
                  [](char32_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == U'_'; })) {
    return TrLater("a label");
  }
  return nullptr;
}

// Whether a line that stores into a variable is written as no assignment
// ("Add 1 to C" stores into A): a note, unless the If scans count it.
bool LooksLikeNote(TextView line, Statement statement) {
  if (statement != Statement::kPlainAssignment || BlockLineOf(line) != BlockLine::kOther) {
    return false;
  }
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) < 0) return false;
  return !SkipBlanks(line.substr(1)).starts_with(U"=");
}

std::optional<Said> LooksLikeNoStatementWarning(TextView line, Statement statement) {
  const char* looks = LooksLikeNoStatement(line);
  if (!looks && LooksLikeNote(line, statement)) looks = "a comment";
  if (!looks) return std::nullopt;
  const std::string kind = looks;
  const char* none = kind == "a comment" ? Tr("a script has no comments")
                     : kind == "a label" ? Tr("a script has no labels (Go to takes a line number)")
                     : kind == "a numbered line"
                         ? Tr("lines carry no numbers (Go to counts the lines from 1)")
                         : Tr("only the empty line is empty");
  return Said(Format(Tr("{1} looks like {2}, but {3}: the line {4}"), Quote(line), Tr(kind.c_str()),
                     none, WhatItDoes(line, statement)),
              1);
}

// A keyword of a dialog or random-number request as it is meant, in the
// letter case the tag needs: "inputbox(" becomes "InputBox(".
Text MeantRequest(TextView value) {
  for (TextView word : {TextView(U"InputBox"), TextView(U"MsgBox"), TextView(U"Int")}) {
    if (!StartsIgnoringCase(value, word)) continue;
    const TextView rest = SkipBlanks(value.substr(word.size()));
    if (rest.starts_with(U"(")) return Text(word) + Text(rest);
  }
  return Text(value);
}

// The line as its author most likely meant it: without the blanks at its
// start, with one blank on each side of the equals sign of an assignment or
// an If, and with the keywords in the letter case the runner needs. Nothing
// when the line has no such shape.
std::optional<Text> MeantLine(TextView line) {
  const TextView t = SkipBlanks(line);
  if (t.empty()) return std::nullopt;
  // "A=5", "a = 5": a target letter, an equals sign, a value.
  if (VariableIndexOf(char32_t(t[0] & ~0x20)) >= 0 && t[0] < 0x80) {
    const TextView after = SkipBlanks(t.substr(1));
    if (after.starts_with(U"=")) {
      return Text(1, char32_t(t[0] & ~0x20)) + U" = " + MeantRequest(SkipBlanks(after.substr(1)));
    }
  }
  // "If A=5 Then".
  if (StartsIgnoringCase(t, U"if ")) {
    const TextView rest = SkipBlanks(t.substr(3));
    if (!rest.empty() && VariableIndexOf(rest[0]) >= 0) {
      const TextView after = SkipBlanks(rest.substr(1));
      if (after.starts_with(U"=")) {
        return U"If " + Text(1, rest[0]) + U" = " + Text(SkipBlanks(after.substr(1)));
      }
    }
  }
  if (StartsIgnoringCase(t, U"msgbox ")) return U"Msgbox " + Text(t.substr(7));
  if (StartsIgnoringCase(t, U"go")) {
    const TextView rest = SkipBlanks(t.substr(2));
    if (StartsIgnoringCase(rest, U"to")) {
      const TextView target = TrimBlanks(rest.substr(2));
      if (!target.empty() && IsDigit(target[0])) return U"Go to " + Text(target);
    }
  }
  // Keywords with blanks inside them missing, doubled or around them.
  Text squeezed;
  for (char32_t ch : TrimBlanks(t)) {
    if (ch != U' ') squeezed.push_back(ch);
  }
  for (const StatementRow& k : Rows()) {
    Text key;
    for (char32_t ch : k.keyword) {
      if (ch != U' ') key.push_back(ch);
    }
    if (!key.empty() && SameIgnoringAsciiCase(TextView(squeezed), TextView(key))) {
      return Text(k.keyword);
    }
  }
  return Text(t);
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
  if (statement == Statement::kGoTo || StartsIgnoringCase(line, U"go")) {
    return Format(Tr("only a line whose first {1} characters are 'Go to' is a Go to line"),
                  cut::kGoToWord);
  }
  return Format(Tr("the runner tells statements apart by {1}, here {2}"),
                CharactersEndingAt(cut::kTagEnd), Quote(StatementTag(line)));
}

std::optional<Said> LooksLikeAnotherStatement(TextView line, Statement statement) {
  const std::optional<Text> meant = MeantLine(line);
  if (!meant || *meant == line) return std::nullopt;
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

// ---- Texts that look like arithmetic, dialogs, random bounds -------------------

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

std::optional<Said> StoresArithmeticAsText(TextView line, Statement statement) {
  if (statement != Statement::kPlainAssignment) return std::nullopt;
  const std::optional<Text> value = TailCut(line, cut::kAssignmentTail);
  if (!value || !LooksLikeArithmetic(*value)) return std::nullopt;
  return Said(Format(Tr("the line {1}: it computes nothing; arithmetic needs a variable A to D at "
                        "character {2} and the operator at character {3}, with a blank on each "
                        "side (as in 'C = C + 1')"),
                     WhatItDoes(line, statement), cut::kFirstOperand, cut::kOperator),
              line.size() - value->size() + 1);
}

// The second operand of an arithmetic line as the runner cuts it, against the
// variable or number written after the operator.
std::optional<Said> ArithmeticOperandWarning(TextView line, Statement statement) {
  if (statement != Statement::kArithmetic) return std::nullopt;
  const LineCut cut = CutOf(line);
  const Operand* op = cut.Find(OperandRole::kOperator);
  if (op->read_as != ReadAs::kOperator || line.size() < cut::kOperator) return std::nullopt;
  const TextView written = TrimBlanks(line.substr(cut::kOperator));
  std::string read;
  if (const Operand* literal = cut.Find(OperandRole::kLiteral)) {
    if (!literal->reads) return std::nullopt;
    if (written == TextOfNumber(literal->number)) return std::nullopt;
    try {
      if (StrictNumberOf(written) == literal->number) return std::nullopt;
    } catch (const RunError&) {
    }
    read = Format(Tr("the number {1}, read from character {2} on"),
                  VisibleText(TextOfNumber(literal->number)), cut::kLiteralHead + 1);
  } else {
    const Text second = cut.Find(OperandRole::kSecondOperand)->TextIn(line);
    if (written == second) return std::nullopt;
    read = Format(Tr("{1}, the single character {2} (the line ends in no digit)"), Quote(second),
                  cut::kSecondOperand);
  }
  return Said(Format(Tr("the second operand is {1}, not {2}"), read, Quote(written)),
              cut::kOperator + 1);
}

// The number that starts at the first digit at or after `from` (counted from 0).
TextView NumberAt(TextView line, size_t from, size_t& start) {
  start = from;
  while (start < line.size() && !IsDigit(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && (IsDigit(line[end]) || line[end] == U'.')) ++end;
  return line.substr(start, end - start);
}

std::optional<Said> RandomBoundWarning(TextView line, Statement statement) {
  if (statement != Statement::kRandomNumber) return std::nullopt;
  const TextView bound = CharacterAt(line, cut::kRandomBound);
  size_t start = 0;
  const TextView named = NumberAt(line, cut::kSecondTagEnd, start);
  const size_t plus = line.rfind(U'+');
  size_t added_at = 0;
  const TextView added = plus == TextView::npos ? TextView() : NumberAt(line, plus, added_at);
  const bool bound_differs = named != bound;
  const bool addend_differs = added != U"1";
  if (!bound_differs && !addend_differs) return std::nullopt;
  std::string message =
      Format(Tr("draws a whole number from 1 to {1}: the bound is character {2} alone, {3}"),
             VisibleText(bound), cut::kRandomBound, Quote(bound));
  if (bound_differs) message += Format(Tr(", not {1}"), Quote(named));
  message += Tr(", and 1 is always added");
  if (addend_differs)
    message +=
        added.empty() ? Tr(", though none is written") : Format(Tr(", not {1}"), Quote(added));
  return Said(message, bound_differs            ? start + 1
                       : plus == TextView::npos ? line.size()
                                                : added_at + 1);
}

// The operand a dialog shows, as its statement's row describes it: the
// prompt of an input box or a question, the message; nullptr for a statement
// that shows none.
const OperandRow* DialogOperandOf(Statement statement) {
  for (const OperandRow& o : RowOf(statement).operands) {
    if (o.cut_rule) return &o;
  }
  return nullptr;
}

// How the statement cuts its text out of the line, in words.
std::string CutRule(const OperandRow& dialog) {
  return Format(Tr(dialog.cut_rule), dialog.count, dialog.tail);
}

// The text a dialog shows, cut by the statement's own cut; nothing when the cut fails.
std::optional<Text> ShownText(TextView line, OperandRole role) {
  const LineCut cut = CutOf(line);
  const Operand* shown = cut.Find(role);
  if (cut.fails || !shown) return std::nullopt;
  return shown->TextIn(line);
}

TextView WithoutQuotes(TextView text) {
  const TextView t = TrimBlanks(text);
  if (t.size() >= 2 && t.front() == U'"' && t.back() == U'"') return t.substr(1, t.size() - 2);
  return t;
}

// Whether the text after a comma, up to the next one, reads as an argument
// of a dialog: a number or a quoted text.
bool LooksLikeArgument(TextView text) {
  const TextView t = TrimBlanks(text.substr(0, text.find(U',')));
  if (t.empty()) return true;
  return t[0] == U'"' || std::all_of(t.begin(), t.end(), [](char32_t c) {
           return IsDigit(c) || c == U'.' || c == U'-';
         });
}

std::optional<Said> DialogTextWarning(TextView line, Statement statement) {
  const OperandRow* dialog = DialogOperandOf(statement);
  if (!dialog) return std::nullopt;
  // Only a dialog that opens its parentheses at its keyword.
  const size_t open = line.find(U'(');
  if (open == TextView::npos || open > dialog->count) return std::nullopt;
  const std::optional<Text> shown = ShownText(line, dialog->role);
  if (!shown) return std::nullopt;
  const size_t close = line.rfind(U')');
  const TextView inside = line.substr(
      open + 1, close == TextView::npos || close < open ? TextView::npos : close - open - 1);
  // A message's parentheses are its own only when the keyword takes them in,
  // or when they hold a quoted text.
  if (dialog->role == OperandRole::kMessage && open >= dialog->count &&
      !TrimBlanks(inside).starts_with(U"\"")) {
    return std::nullopt;
  }
  const size_t column = open + 2;  // where the text between them starts
  // The arguments start at the first comma that a number or a quoted text
  // follows; the question takes one (its buttons), the others none.
  // A quoted prompt ends at its first comma.
  size_t arguments = inside.find(U',');
  while (arguments != TextView::npos && !LooksLikeArgument(inside.substr(arguments + 1)) &&
         !TrimBlanks(inside.substr(0, arguments)).ends_with(U"\"")) {
    arguments = inside.find(U',', arguments + 1);
  }
  const size_t extra = arguments == TextView::npos || statement != Statement::kQuestion
                           ? arguments
                           : inside.find(U',', arguments + 1);
  if (extra != TextView::npos) {
    return Said(Format(Tr("the text from the comma on, {1}, is no argument but part of the "
                          "prompt: the box shows {2}; {3}"),
                       Quote(inside.substr(extra)), Quote(*shown), CutRule(*dialog)),
                column + extra);
  }
  const TextView meant = WithoutQuotes(inside.substr(0, arguments));
  if (TrimBlanks(*shown) == meant) return std::nullopt;
  return Said(
      Format(Tr("the box shows {1}, not {2}: {3}"), Quote(*shown), Quote(meant), CutRule(*dialog)),
      column, statement == Statement::kQuestion ? Remedy::kQuestionTail : Remedy::kNone);
}

// A message of a variable letter with more text after it shows the letter.
std::optional<Said> MessageLetterWarning(TextView line, Statement statement) {
  if (statement != Statement::kMessage) return std::nullopt;
  const std::optional<Text> message = ShownText(line, OperandRole::kMessage);
  if (!message) return std::nullopt;
  const TextView trimmed = TrimBlanks(*message);
  if (trimmed.empty() || VariableIndexOf(trimmed[0]) < 0) return std::nullopt;
  if (trimmed == *message && trimmed.size() == 1) return std::nullopt;
  if (trimmed.size() > 1 && IsAsciiLetter(trimmed[1])) return std::nullopt;
  const size_t letter = line.size() - message->size() + message->find(trimmed[0]) + 1;
  return Said(Format(Tr("the message {1} is shown as it stands: only a text that is exactly one "
                        "of the letters A to D shows the value of a variable"),
                     Quote(*message)),
              letter);
}

bool WarnLooks(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  using Rule = std::optional<Said> (*)(TextView line, Statement statement);
  static constexpr std::pair<std::string_view, Rule> kRules[] = {
      {"looks-like-no-statement", LooksLikeNoStatementWarning},
      {"looks-like-another-statement", LooksLikeAnotherStatement},
      {"arithmetic-stored-as-text", StoresArithmeticAsText},
      {"arithmetic-operand", ArithmeticOperandWarning},
      {"random-bound", RandomBoundWarning},
      {"dialog-text", DialogTextWarning},
      {"message-letter", MessageLetterWarning},
  };
  for (const auto& [family, warning] : kRules) {
    if (std::optional<Said> said = warning(line, statement)) {
      c.family = family;
      c.Add(index, Severity::kWarning, std::move(*said));
      return true;
    }
  }
  return false;
}

bool WarnBlockLine(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  const char* counted = nullptr;
  switch (c.OperationAt(index).block) {
    case BlockLine::kIf:
      if (statement != Statement::kIf) {
        counted =
            Tr("{1} starts with 'If', so the If scans count it as an If line, but it runs "
               "as {2}");
      }
      break;
    case BlockLine::kElse:
      if (statement != Statement::kElse) {
        counted =
            Tr("{1} starts with 'El', so the If scans count it as an Else line, but it "
               "runs as {2}");
      }
      break;
    case BlockLine::kEnd:
      if (statement != Statement::kEndIf && statement != Statement::kEnd) {
        counted =
            Tr("{1} starts with 'En', so the If scans count it as an End If line, but it "
               "runs as {2}");
      }
      break;
    case BlockLine::kOther:
      break;
  }
  if (!counted) return false;
  c.Add(index, Severity::kWarning, Format(counted, Quote(line), RunsAs(statement)));
  return true;
}

bool WarnTrailingBlanks(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  if (line.empty() || line.back() != U' ') return false;
  // The operands that a tail cut takes from the line's end.
  const LineCut cut = c.trial.list().CutAt(index);
  const OperandRole role =
      cut.Find(OperandRole::kGoToTarget) ? OperandRole::kGoToTarget : OperandRole::kAssignedValue;
  const OperandRow* tail_cut = cut.Find(role) ? OperandRowOf(c.RowAt(index), role) : nullptr;
  if (!tail_cut) return false;
  const size_t tail = tail_cut->count;
  const std::optional<Text> read = TailCut(line, tail),
                            meant = TailCut(TrimTrailingBlanks(line), tail);
  if (!read || !meant || *read == *meant) return false;
  const size_t blanks = TrimTrailingBlanks(line).size() + 1;
  if (role == OperandRole::kGoToTarget) {
    c.Add(index, Severity::kWarning,
          Format(Tr("the blanks after the Go to target shift it: the runner reads {1} and goes "
                    "to line {2}, not {3}"),
                 Quote(*read), VisibleText(TextOfNumber(StrictNumberOf(*read))), Quote(*meant)),
          blanks, Remedy::kTrailingBlanks);
  } else {
    c.Add(index, Severity::kWarning,
          Format(Tr("the blanks after the value shift it: the runner reads {1}, not {2}"),
                 Quote(*read), Quote(*meant)),
          blanks, Remedy::kTrailingBlanks);
  }
  return true;
}

bool WarnLoopLine(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  if (c.OperationAt(index).loop != LoopLine::kOther) return false;
  const TextView trimmed = TrimBlanks(line);
  const char* word = nullptr;
  if (trimmed == U"Do" || line.starts_with(U"Do ")) word = "Do";
  if (trimmed == U"Loop" || line.starts_with(U"Loop ") || statement == Statement::kLoop) {
    word = "Loop";
  }
  if (!word) return false;
  // "Loop " is Loop with blanks after it.
  const bool blanks_after = TrimTrailingBlanks(line) == TextView(Ascii(word));
  c.Add(index, Severity::kWarning,
        Format(Tr("{1} is no {2} line for the loop scans, which count only a line that is "
                  "exactly '{2}'; it runs as {3}"),
               Quote(line), word, RunsAs(statement)),
        0, blanks_after ? Remedy::kTrailingBlanks : Remedy::kNone);
  return true;
}

bool WarnOperand(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  if (statement == Statement::kIf && !line.ends_with(U" Then")) {
    const LineCut line_cut = c.trial.list().CutAt(index);
    const Operand* operand = line_cut.Find(OperandRole::kComparedText);
    const OperandRow& cut = *OperandRowOf(c.RowAt(index), OperandRole::kComparedText);
    c.Add(index, Severity::kWarning,
          Format(Tr("the If line does not end in ' Then': its operand is what is left without "
                    "the first {1} characters and its own last {2}, here {3}"),
                 cut.count, cut.tail, Quote(operand->TextIn(line))));
    return true;
  }
  return false;
}

bool WarnOther(CheckContext& c, int index) {
  const WideLine wide = c.Line(index);
  const TextView line = wide;
  const Statement statement = c.StatementAt(index);
  if (statement == Statement::kInputOther) {
    c.Add(index, Severity::kWarning,
          Format(Tr("the line does nothing: {1} are ' In', and {2} {3} are neither 'Inp' nor "
                    "'Int'"),
                 CharactersEndingAt(cut::kTagEnd), CharactersEndingAt(cut::kSecondTagEnd),
                 Quote(Right(Left(line, cut::kSecondTagEnd), cut::kTagLength))),
          cut::kSecondTagEnd - cut::kTagLength + 1);
    return true;
  }
  if (statement == Statement::kGoTo) {
    const double target = *GoToTarget(c, index);
    if (target != std::floor(target)) {
      c.Add(index, Severity::kWarning,
            Format(Tr("the Go to target {1} is no whole number: the counter keeps the fraction "
                      "from here on"),
                   VisibleText(TextOfNumber(target))),
            line.size() - TailCut(line, cut::kGoToTail)->size() + 1);
      return true;
    }
  }
  if (c.KindAt(index) != StatementKind::kStores || c.stored[size_t(index)]) return false;
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) >= 0) {
    c.Add(index, Severity::kWarning,
          Format(Tr("runs as arithmetic and stores nothing: character {1} {2} is none of the "
                    "operators + - * /"),
                 cut::kOperator, Quote(CharacterAt(line, cut::kOperator))),
          cut::kOperator);
  } else {
    c.Add(index, Severity::kWarning,
          Format(Tr("runs as {1} and stores nothing: character {2} {3} names no variable A to D"),
                 RunsAs(statement), cut::kTargetLetter, Quote(Left(line, cut::kTargetLetter))),
          cut::kTargetLetter);
  }
  return true;
}

// The warnings about one line, in order: the first rule that warns is the last tried.
struct LineRule {
  std::string_view family;
  bool (*warn)(CheckContext& c, int index);
};
constexpr LineRule kLineRules[] = {
    {"keyword-case", WarnKeywordCase},
    {"loop-line", WarnLoopLine},
    {"looks", WarnLooks},
    {"block-line", WarnBlockLine},
    {"trailing-blanks", WarnTrailingBlanks},
    {"if-operand", WarnOperand},
    {"runs-otherwise", WarnOther},
};

void WarnLine(CheckContext& c, int index) {
  for (const LineRule& rule : kLineRules) {
    c.family = rule.family;
    if (rule.warn(c, index)) return;
  }
}

void WarnIfBlocks(CheckContext& c) {
  c.family = "if-block";
  std::vector<bool> two_deep_told(size_t(c.Count()), false), end_told(size_t(c.Count()), false);
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) != Statement::kIf || c.error[size_t(i)]) continue;
    const int end = c.PartnerOf(i, Partner::kIfEnd), else_line = c.PartnerOf(i, Partner::kIfElse),
              deep = c.PartnerOf(i, Partner::kIfTwoDeep);
    if (deep != kNone && !two_deep_told[size_t(deep)]) {
      two_deep_told[size_t(deep)] = true;
      c.Add(deep, Severity::kWarning,
            Format(Tr("this If block is nested two levels deep in the block of line {1}, whose "
                      "If scans do not pass over it: they take the Else and End If lines after "
                      "its End If for their own"),
                   LineNumber(i)));
    }
    // "If … / End / End If": the End that ends the run closes the block, and
    // the End If right after it is where the run goes on all the same.
    const bool end_if_follows = end + 1 < c.Count() &&
                                c.StatementAt(end + 1) == Statement::kEndIf &&
                                c.OperationAt(end + 1).block == BlockLine::kEnd;
    if (c.StatementAt(end) == Statement::kEnd && !end_told[size_t(end)] && !end_if_follows) {
      end_told[size_t(end)] = true;
      c.Add(end, Severity::kWarning,
            Format(Tr("the If scans take this End line for the End If line of the block of line "
                      "{1}: they count every line that starts with 'En'"),
                   LineNumber(i)));
    }
    if (else_line == kNone) continue;
    // The Else line's fallback (a line that runs as another statement has none).
    const int fallback_end = c.PartnerOf(else_line, Partner::kElseEnd);
    const int inner = c.next_if_with_else[size_t(i) + 1];
    if (fallback_end != kNone && fallback_end < end && inner != kNone && inner < else_line) {
      c.Add(else_line, Severity::kWarning,
            Format(Tr("after the block nested in the then-branch at line {1} has run, this Else "
                      "line runs its fallback, which stops at line {2} in the else-branch, so "
                      "the lines after it run too"),
                   LineNumber(inner), LineNumber(fallback_end)));
    }
  }
}

void WarnElseLines(CheckContext& c) {
  c.family = "else-line";
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) != Statement::kElse || c.error[size_t(i)]) continue;
    const int if_line = c.PartnerOf(i, Partner::kIfLine);
    if (if_line == kNone) {
      const int owner = c.if_of_else[size_t(i)];
      c.Add(i, Severity::kWarning,
            Format(Tr("the If of line {1} passes over this Else line, so it does not run; were "
                      "it to run, its scan back would not count line {1} ({2} is not 'If') and "
                      "would stop the run (invalid selection)"),
                   LineNumber(owner), Quote(Left(c.Line(owner).view(), cut::kBlockHead))));
      continue;
    }
    if (c.PartnerOf(i, Partner::kElseEnd) != kNone) continue;
    c.Add(i, Severity::kWarning,
          Format(Tr("no line at or below this Else starts with 'En': when the condition of line "
                    "{1} holds here, the Else scan runs off the end of the program (invalid "
                    "selection)"),
                 LineNumber(if_line)));
  }
}

}  // namespace

void FindWarnings(CheckContext& c) {
  for (int i = 0; i < c.Count(); ++i) {
    if (!c.error[size_t(i)]) WarnLine(c, i);
  }
  WarnIfBlocks(c);
  WarnElseLines(c);
}

}  // namespace lns
