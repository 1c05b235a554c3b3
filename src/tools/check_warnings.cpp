// The warnings pass of lns check: lines and blocks that run other than they
// look. Each line gets at most one line warning, the first that applies.
#include <cmath>

#include "base/visible_text.h"
#include "lang/assignment.h"
#include "lang/variables.h"
#include "tools/check_context.h"

namespace lns {

namespace {

// "characters 4-6": the positions of the characters that end at `last`.
std::string CharactersEndingAt(size_t last, size_t count = cut::kTagLength) {
  return "characters " + std::to_string(last - count + 1) + "-" + std::to_string(last);
}

// Keywords at the start of a line, in another letter case.
bool WarnKeywordHead(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  const TextView go_to = Left(line, cut::kGoToWord);
  if (SameIgnoringAsciiCase(go_to, TextView(U"go to")) && go_to != U"Go to") {
    c.Add(
        index, Severity::kWarning,
        Quote(go_to) + " is not Go to: letter case counts; the line runs as " + RunsAs(statement));
    return true;
  }
  const TextView msgbox = Left(line, cut::kTagEnd);  // "Msgbox": its tag "box" ends it
  if (SameIgnoringAsciiCase(msgbox, TextView(U"msgbox")) && statement != Statement::kMessage) {
    c.Add(index, Severity::kWarning,
          Quote(msgbox) + " shows no message: only 'box' in lower case at " +
              CharactersEndingAt(cut::kTagEnd) + " does; the line runs as " + RunsAs(statement));
    return true;
  }
  const TextView if_word = Left(line, cut::kBlockHead);
  const bool word_ends = line.size() == cut::kBlockHead || line[cut::kBlockHead] == U' ';
  if (SameIgnoringAsciiCase(if_word, TextView(U"if")) && if_word != U"If" && word_ends) {
    if (statement == Statement::kIf) {
      c.Add(index, Severity::kWarning,
            Quote(if_word) + " runs as If, but the If scans count only lines that start with 'If'");
    } else {
      c.Add(
          index, Severity::kWarning,
          Quote(if_word) + " is not If: letter case counts; the line runs as " + RunsAs(statement));
    }
    return true;
  }
  return false;
}

bool WarnKeywordCase(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  for (const Keyword& k : kKeywords) {
    if (line == k.text || !SameIgnoringAsciiCase(TextView(line), k.text)) continue;
    if (statement == k.runs) {
      if (!k.scan_rule) return false;
      c.Add(index, Severity::kWarning,
            Quote(line) + " runs as " + VisibleText(k.text) + ", but " + k.scan_rule);
    } else {
      c.Add(index, Severity::kWarning,
            Quote(line) + " is not " + VisibleText(k.text) + ": letter case counts; it runs as " +
                RunsAs(statement));
    }
    return true;
  }
  return WarnKeywordHead(c, index);
}

bool WarnBlockLine(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  const char* counted = nullptr;
  switch (c.trial.list().KindsAt(index).block) {
    case BlockLine::kIf:
      if (statement != Statement::kIf) counted = "'If', so the If scans count it as an If line";
      break;
    case BlockLine::kElse:
      if (statement != Statement::kElse) {
        counted = "'El', so the If scans count it as an Else line";
      }
      break;
    case BlockLine::kEnd:
      if (statement != Statement::kEndIf && statement != Statement::kEnd) {
        counted = "'En', so the If scans count it as an End If line";
      }
      break;
    case BlockLine::kOther:
      break;
  }
  if (!counted) return false;
  c.Add(index, Severity::kWarning,
        Quote(line) + " starts with " + counted + ", but it runs as " + RunsAs(statement));
  return true;
}

bool WarnTrailingBlanks(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  if (line.empty() || line.back() != U' ') return false;
  const size_t tail = statement == Statement::kGoTo              ? cut::kGoToTail
                      : statement == Statement::kPlainAssignment ? cut::kAssignmentTail
                                                                 : 0;
  if (tail == 0) return false;
  const std::optional<Text> read = TailCut(line, tail),
                            meant = TailCut(TrimTrailingBlanks(line), tail);
  if (!read || !meant || *read == *meant) return false;
  if (statement == Statement::kGoTo) {
    c.Add(index, Severity::kWarning,
          "the blanks after the Go to target shift it: the runner reads " + Quote(*read) +
              " and goes to line " + VisibleText(TextOfNumber(StrictNumberOf(*read))) + ", not " +
              Quote(*meant));
  } else {
    c.Add(index, Severity::kWarning,
          "the blanks after the value shift it: the runner reads " + Quote(*read) + ", not " +
              Quote(*meant));
  }
  return true;
}

bool WarnLoopLine(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  if (c.trial.list().KindsAt(index).loop != LoopLine::kOther) return false;
  const TextView trimmed = TrimBlanks(line);
  const char* word = nullptr;
  if (trimmed == U"Do" || line.starts_with(U"Do ")) word = "Do";
  if (trimmed == U"Loop" || line.starts_with(U"Loop ") || statement == Statement::kLoop) {
    word = "Loop";
  }
  if (!word) return false;
  c.Add(index, Severity::kWarning,
        Quote(line) + " is no " + word + " line for the loop scans, which count only a line that " +
            "is exactly '" + word + "'; it runs as " + RunsAs(statement));
  return true;
}

bool WarnOperand(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  if (statement == Statement::kIf && !line.ends_with(U" Then")) {
    EditBuffer operand(line);
    operand.CutHead(cut::kIfHead);
    operand.CutTailMark(cut::kIfTail);
    c.Add(index, Severity::kWarning,
          "the If line does not end in ' Then': its operand is what is left without the first " +
              std::to_string(cut::kIfHead) + " characters and its own last " +
              std::to_string(cut::kIfTail) + ", here " + Quote(operand.text()));
    return true;
  }
  if (statement == Statement::kMessage) {
    EditBuffer message(line);
    message.CutHead(cut::kMessageHead);
    const TextView trimmed = TrimBlanks(message.text());
    if (trimmed != message.text() && VariableIndexOf(trimmed) >= 0) {
      c.Add(index, Severity::kWarning,
            "the message " + Quote(message.text()) +
                " is shown as it stands: only a text that is exactly one of the letters A to D "
                "shows the value of a variable");
      return true;
    }
  }
  return false;
}

bool WarnOther(CheckContext& c, int index) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  if (statement == Statement::kInputOther) {
    c.Add(index, Severity::kWarning,
          "the line does nothing: " + CharactersEndingAt(cut::kTagEnd) + " are ' In', and " +
              CharactersEndingAt(cut::kSecondTagEnd) + " " +
              Quote(Right(Left(line, cut::kSecondTagEnd), cut::kTagLength)) +
              " are neither 'Inp' nor 'Int'");
    return true;
  }
  if (statement == Statement::kGoTo) {
    const double target = GoToTarget(line);
    if (target != std::floor(target)) {
      c.Add(index, Severity::kWarning,
            "the Go to target " + VisibleText(TextOfNumber(target)) +
                " is no whole number: the counter keeps the fraction from here on");
      return true;
    }
  }
  if (c.KindAt(index) != StatementKind::kStores || c.stored[size_t(index)]) return false;
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) >= 0) {
    c.Add(index, Severity::kWarning,
          "runs as arithmetic and stores nothing: character " + std::to_string(cut::kOperator) +
              " " + Quote(CharacterAt(line, cut::kOperator)) + " is none of the operators + - * /");
  } else {
    c.Add(index, Severity::kWarning,
          "runs as " + RunsAs(statement) + " and stores nothing: character " +
              std::to_string(cut::kTargetLetter) + " " + Quote(Left(line, cut::kTargetLetter)) +
              " names no variable A to D");
  }
  return true;
}

void WarnLine(CheckContext& c, int index) {
  if (WarnKeywordCase(c, index)) return;
  if (WarnBlockLine(c, index)) return;
  if (WarnTrailingBlanks(c, index)) return;
  if (WarnLoopLine(c, index)) return;
  if (WarnOperand(c, index)) return;
  WarnOther(c, index);
}

// For each line, the first If at or below it whose block has an Else line
// (such an If takes over the pending jump of a block around it).
std::vector<int> NextIfWithElse(const CheckContext& c) {
  std::vector<int> next(size_t(c.Count()) + 1, kNone);
  for (int i = c.Count(); i-- > 0;) {
    const bool takes_jump = c.StatementAt(i) == Statement::kIf && c.scans.IfElse(i) != kNone;
    next[size_t(i)] = takes_jump ? i : next[size_t(i) + 1];
  }
  return next;
}

void WarnIfBlocks(CheckContext& c) {
  const std::vector<int> next_if_with_else = NextIfWithElse(c);
  std::vector<bool> two_deep_told(size_t(c.Count()), false), end_told(size_t(c.Count()), false);
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) != Statement::kIf || c.error[size_t(i)]) continue;
    const int end = c.scans.IfEnd(i), else_line = c.scans.IfElse(i), deep = c.scans.IfTwoDeep(i);
    if (deep != kNone && !two_deep_told[size_t(deep)]) {
      two_deep_told[size_t(deep)] = true;
      c.Add(deep, Severity::kWarning,
            "this If block is nested two levels deep in the block of line " + LineNumber(i) +
                ", whose If scans do not pass over it: they take the Else and End If lines after "
                "its End If for their own");
    }
    if (c.StatementAt(end) == Statement::kEnd && !end_told[size_t(end)]) {
      end_told[size_t(end)] = true;
      c.Add(end, Severity::kWarning,
            "the If scans take this End line for the End If line of the block of line " +
                LineNumber(i) + ": they count every line that starts with 'En'");
    }
    if (else_line == kNone) continue;
    const int fallback_end = c.scans.NextEnd(else_line);
    const int inner = next_if_with_else[size_t(i) + 1];
    if (fallback_end < end && inner != kNone && inner < else_line) {
      c.Add(else_line, Severity::kWarning,
            "after the block nested in the then-branch at line " + LineNumber(inner) +
                " has run, this Else line runs its fallback, which stops at line " +
                LineNumber(fallback_end) + " in the else-branch, so the lines after it run too");
    }
  }
}

void WarnElseLines(CheckContext& c) {
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) != Statement::kElse || c.error[size_t(i)]) continue;
    if (c.scans.NextEnd(i) != kNone) continue;
    c.Add(i, Severity::kWarning,
          "no line at or below this Else starts with 'En': when the condition of line " +
              LineNumber(c.scans.ElseIfLine(i)) +
              " holds here, the Else scan runs off the end of the program (invalid selection)");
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
