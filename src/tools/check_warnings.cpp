// The warnings pass of lns check: lines and blocks that run other than they
// look. Each line gets at most one line warning, the first that applies;
// the rules are tried in the order of kLineRules. The operands' warnings
// are here; the others are in the files that check_warnings.h names.
#include "tools/check_warnings.h"

#include <cmath>

#include "base/visible_text.h"
#include "lang/variables.h"

namespace lns {

using namespace std::string_view_literals;

std::string CharactersEndingAt(size_t last, size_t count) {
  // Positions count from 1 and both ends are included: 9 and 3 give 7-9. The values are unsigned,
  // so `count` must not exceed `last`.
  return Format(Tr("characters {1}-{2}"), last - count + 1, last);
}

namespace {

// The second operand of an arithmetic line as the runner cuts it, against the
// variable or number written after the operator.
std::optional<Said> ArithmeticOperandWarning(TextView line, Statement statement,
                                             const LineCutOnce& line_cut) {
  if (statement != Statement::kArithmetic) return std::nullopt;
  const LineCut& cut = line_cut.Get();
  const Operand* op = cut.Find(OperandRole::kOperator);
  // A character that is no operator is left to WarnOther, which reports that the line stores
  // nothing. The length test keeps the substr below in range.
  if (op->read_as != ReadAs::kOperator || line.size() < cut::kOperator) return std::nullopt;
  // kOperator counts from 1, so as an offset it points just past the operator: in 'C = C + 1' the
  // plus is character 7 and offset 7 is the blank after it.
  const TextView written = TrimBlanks(line.substr(cut::kOperator));
  std::string read;
  if (const Operand* literal = cut.Find(OperandRole::kLiteral)) {
    if (!literal->reads) return std::nullopt;
    if (written == TextOfNumber(literal->number)) return std::nullopt;
    // Another spelling of the same number is no mismatch. A RunError means that the written text
    // is no number at all, so it is dropped here and the warning below follows.
    try {
      if (StrictNumberOf(written) == literal->number) return std::nullopt;
    } catch (const RunError&) {
    }
    read = Format(Tr("the number {1}, read from character {2} on"),
                  VisibleText(TextOfNumber(literal->number)), cut::kLiteralHead + 1);
  } else {
    // Without a literal the runner takes one character as the operand, so anything longer after
    // the operator, such as 'AB', differs from it and is reported.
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
  // `start` is set even when there is no digit: it then equals the line's length and the result is
  // empty. `from` must not lie past the end of the line, or substr throws.
  start = from;
  while (start < line.size() && !IsDigit(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && (IsDigit(line[end]) || line[end] == U'.')) ++end;
  return line.substr(start, end - start);
}

std::optional<Said> RandomBoundWarning(TextView line, Statement statement, const LineCutOnce&) {
  if (statement != Statement::kRandomNumber) return std::nullopt;
  const TextView bound = CharacterAt(line, cut::kRandomBound);
  size_t start = 0;
  // Sets the number as written against the single character the runner uses: a bound of 20 whose
  // first digit stands at kRandomBound draws from 1 to 2.
  const TextView named = NumberAt(line, cut::kSecondTagEnd, start);
  const size_t plus = line.rfind(U'+');
  size_t added_at = 0;
  const TextView added = plus == TextView::npos ? TextView() : NumberAt(line, plus, added_at);
  const bool bound_differs = named != bound;
  // Compares text, not value, so '1.0' counts as different. With no plus sign `added` is empty,
  // which differs too and gives the 'none is written' wording.
  const bool addend_differs = added != U"1"sv;
  if (!bound_differs && !addend_differs) return std::nullopt;
  std::string message =
      Format(Tr("draws a whole number from 1 to {1}: the bound is character {2} alone, {3}"),
             VisibleText(bound), cut::kRandomBound, Quote(bound));
  if (bound_differs) message += Format(Tr(", not {1}"), Quote(named));
  message += Tr(", and 1 is always added");
  if (addend_differs)
    message +=
        added.empty() ? Tr(", though none is written") : Format(Tr(", not {1}"), Quote(added));
  // Points at the bound first if both parts differ. The offsets count from 0 and columns from 1,
  // hence the + 1; without a plus sign the line's last character is marked.
  return Said(message, bound_differs            ? start + 1
                       : plus == TextView::npos ? line.size()
                                                : added_at + 1);
}

bool WarnLooks(CheckContext& c, int index, TextView line) {
  const Statement statement = c.StatementAt(index);
  // Shared by all the rules below, so the line is cut once at most, and not at all if no rule asks
  // for it.
  const LineCutOnce cut(c.trial.list(), index);
  static constexpr std::pair<std::string_view, LineWarning> kRules[] = {
      {"looks-like-no-statement", LooksLikeNoStatementWarning},
      {"looks-like-another-statement", LooksLikeAnotherStatement},
      {"arithmetic-stored-as-text", StoresArithmeticAsText},
      {"arithmetic-operand", ArithmeticOperandWarning},
      {"random-bound", RandomBoundWarning},
      {"dialog-text", DialogTextWarning},
      {"message-letter", MessageLetterWarning},
      {"message-end-letter", MessageEndLetterWarning},
      {"empty-message", EmptyMessageWarning},
  };
  for (const auto& [family, warning] : kRules) {
    if (std::optional<Said> said = warning(line, statement, cut)) {
      // Replaces the general family that WarnLine has set with the rule's own, and has to come
      // before Add for the finding to carry it.
      c.family = family;
      c.Add(index, Severity::kWarning, std::move(*said));
      return true;
    }
  }
  return false;
}

bool WarnTrailingBlanks(CheckContext& c, int index, TextView line) {
  if (line.empty() || line.back() != U' ') return false;
  // The operands that a tail cut takes from the line's end.
  const LineCut cut = c.trial.list().CutAt(index);
  const OperandRole role =
      cut.Find(OperandRole::kGoToTarget) ? OperandRole::kGoToTarget : OperandRole::kAssignedValue;
  // Stays null when the line has neither of the two operands, which ends the check.
  const OperandRow* tail_cut = cut.Find(role) ? OperandRowOf(c.RowAt(index), role) : nullptr;
  if (!tail_cut) return false;
  const size_t tail = tail_cut->count;
  const std::optional<Text> read = TailCut(line, tail),
                            meant = TailCut(TrimTrailingBlanks(line), tail);
  // Blanks at the end matter only if they change what is read, so the same cut is made with and
  // without them and the two texts are compared.
  if (!read || !meant || *read == *meant) return false;
  // The column of the first blank at the end: 'A = 5  ' has 5 characters without its blanks, so
  // this is 6.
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

bool WarnOperand(CheckContext& c, int index, TextView line) {
  const Statement statement = c.StatementAt(index);
  // The cut drops a fixed number of characters at the end, whatever they are. The test is exact,
  // so ' then' or a blank after 'Then' is reported as well.
  if (statement == Statement::kIf && !line.ends_with(U" Then"sv)) {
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

bool WarnOther(CheckContext& c, int index, TextView line) {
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
    // Counts on a target that can be read; FindWarnings passes no line with an error to the rules.
    const double target = *GoToTarget(c, index);
    if (target != std::floor(target)) {
      // The column is where the target starts: for 'Go to 2.5', 9 - 3 + 1 = 7.
      c.Add(index, Severity::kWarning,
            Format(Tr("the Go to target {1} is no whole number: the counter keeps the fraction "
                      "from here on"),
                   VisibleText(TextOfNumber(target))),
            line.size() - TailCut(line, cut::kGoToTail)->size() + 1);
      return true;
    }
  }
  // From here on only a line whose statement should store a value, but which was not marked as
  // storing one, is of interest.
  if (c.KindAt(index) != StatementKind::kStores || c.stored[size_t(index)]) return false;
  // With a valid target letter the operator must be to blame; otherwise the letter itself is.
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
  bool (*warn)(CheckContext& c, int index, TextView line);
};

// The order decides which warning a line gets. 'MsgBox Hi' is reported for its letter case and so
// never reaches WarnLooks, where LooksLikeAnotherStatement would match it too.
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
  const WideLine line = c.Line(index);  // read once, for every rule
  for (const LineRule& rule : kLineRules) {
    // Set anew for each rule, since WarnLooks may have changed it. A rule must return true exactly
    // when it has added a finding, as that ends the search.
    c.family = rule.family;
    if (rule.warn(c, index, line)) return;
  }
}

}  // namespace

// Reads c.error and c.stored, so the errors have to be found first. The two block checks run once
// over the whole program, outside the limit of one warning per line.
void FindWarnings(CheckContext& c) {
  for (int i = 0; i < c.Count(); ++i) {
    if (!c.error[size_t(i)]) WarnLine(c, i);
  }
  WarnIfBlocks(c);
  WarnElseLines(c);
}

}  // namespace lns
