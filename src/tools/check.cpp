// The checker: errors, warnings and notes for every line of a program.
#include "tools/check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flow/if_block.h"
#include "flow/jumps.h"
#include "interp/recognize.h"
#include "interp/variables.h"
#include "tools/block_scans.h"
#include "tools/probe.h"
#include "ui/visible_text.h"

namespace lns {

namespace {

std::string Quote(TextView text) {
  return "'" + VisibleText(text) + "'";
}

std::string KindOf(Statement s) {
  return std::string(StatementName(s));
}

std::string LineNumber(int index) {
  return std::to_string(index + 1);
}

std::string FailureName(const RunError& e) {
  return std::string(NameOf(e.failure()));
}

// Whether two texts are equal when ASCII letters are taken without their case.
bool SameFolded(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

TextView TrimBlanks(TextView text) {
  while (!text.empty() && text.front() == U' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
  return text;
}

TextView TrimTrailingBlanks(TextView text) {
  while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
  return text;
}

bool StartsWith(TextView text, TextView head) {
  return text.substr(0, head.size()) == head;
}

// What the operand cell keeps of a line after the tail cut of n characters
// (the Go to target for 6, the plain assignment's value for 4).
std::optional<Text> TailCut(TextView line, size_t n) {
  OperandCell cell;
  cell.SetText(line);
  try {
    cell.TrimmedTail(n);
  } catch (const RunError&) {
    return std::nullopt;
  }
  return cell.text();
}

// The keyword lines, with what the scans count of a line that runs as the
// keyword in another letter case.
struct Keyword {
  TextView text;
  Statement runs;
  const char* scan_rule;  // nullptr: no scan counts the line
};
constexpr Keyword kKeywords[] = {
    {U"Do", Statement::kDo, "the loop scans count only a line that is exactly 'Do'"},
    {U"Loop", Statement::kLoop, "the loop scans count only a line that is exactly 'Loop'"},
    {U"Exit Do", Statement::kExitDo, nullptr},
    {U"Else", Statement::kElse, "the If scans count only lines that start with 'El'"},
    {U"End If", Statement::kEndIf, "the If scans count only lines that start with 'En'"},
    {U"End", Statement::kEnd, "the If scans count only lines that start with 'En'"},
};

// Why a line that looks like a keyword runs as a plain assignment.
std::string PlainAssignmentHint(TextView line) {
  const TextView trimmed = TrimBlanks(line);
  if (trimmed.empty()) return " (a line of blanks is not an empty line)";
  for (const Keyword& k : kKeywords) {
    if (line == k.text) continue;
    if (trimmed == k.text) {
      return " (the blanks around " + Quote(k.text) + " make it no " + VisibleText(k.text) +
             " line)";
    }
    if (SameFolded(line, k.text)) {
      return " (" + Quote(line) + " is not " + VisibleText(k.text) + ": letter case counts)";
    }
  }
  return {};
}

class Checker {
 public:
  Checker(ProgramList lines, bool list)
      : probe_(std::move(lines)), lines_(probe_.lines()), list_(list), scans_(lines_) {
    for (int i = 0; i < Count(); ++i) kinds_.push_back(lines_.FactsAt(i).statement);
  }

  std::vector<Finding> Run();

 private:
  int Count() const { return lines_.CountLines(); }
  // Each line is widened where it is looked at: the list holds it compactly.
  Text Line(int index) const { return lines_.LineAt(index); }
  void Add(int index, Severity severity, std::string message) {
    findings_.push_back({index + 1, severity, std::move(message)});
  }

  std::optional<std::string> ErrorOf(int index);
  std::optional<std::string> ScanError(int index);
  std::string StatementFailure(int index, const RunError& e) const;
  std::string GoToFailure(int index, const RunError& e) const;

  void WarnLine(int index);
  bool WarnKeywordCase(int index);
  bool WarnBlockLine(int index);
  bool WarnTrailingBlanks(int index);
  bool WarnLoopLine(int index);
  bool WarnOperand(int index);
  bool WarnOther(int index);
  void WarnBlocks();
  void WarnUnreachable();
  std::vector<int> Successors(int index) const;

  LineProbe probe_;
  const ProgramList& lines_;
  bool list_;
  std::vector<Statement> kinds_;
  BlockScans scans_;
  std::vector<bool> error_;
  std::vector<bool> stored_;
  bool fractional_goto_ = false;
  std::vector<Finding> findings_;
};

std::vector<Finding> Checker::Run() {
  error_.assign(size_t(Count()), false);
  stored_.assign(size_t(Count()), true);
  for (int i = 0; i < Count(); ++i) {
    if (std::optional<std::string> error = ErrorOf(i)) {
      error_[size_t(i)] = true;
      Add(i, Severity::kError, *error);
    }
  }
  for (int i = 0; i < Count(); ++i) {
    if (kinds_[size_t(i)] == Statement::kGoTo && !error_[size_t(i)]) {
      const double target = StrictNumberOf(*TailCut(Line(i), 6));
      fractional_goto_ |= target != std::floor(target);
    }
  }
  for (int i = 0; i < Count(); ++i) {
    if (!error_[size_t(i)]) WarnLine(i);
  }
  WarnBlocks();
  WarnUnreachable();
  if (list_) {
    for (int i = 0; i < Count(); ++i)
      Add(i, Severity::kNote, "runs as " + KindOf(kinds_[size_t(i)]));
  }
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.severity < b.severity;
  });
  return std::move(findings_);
}

// ---- Errors: what stops the run whenever the line runs --------------------

std::optional<std::string> Checker::ErrorOf(int index) {
  switch (kinds_[size_t(index)]) {
    case Statement::kIf:
    case Statement::kElse:
    case Statement::kExitDo:
    case Statement::kLoop:
      return ScanError(index);
    case Statement::kGoTo: {
      // The target alone decides; the variables play no part.
      const LineProbe::Result r = probe_.Run(index, 1);
      if (r.failure) return GoToFailure(index, *r.failure);
      return std::nullopt;
    }
    case Statement::kEnd:
    case Statement::kDo:
    case Statement::kEndIf:
    case Statement::kEmpty:
    case Statement::kInputOther:
      return std::nullopt;
    default: {
      // Certain only when it fails whatever the variables hold: tried with
      // all of them 1 and all of them 0 (a division by a variable fails for one).
      const LineProbe::Result one = probe_.Run(index, 1);
      stored_[size_t(index)] = one.stored;
      if (!one.failure || !probe_.Run(index, 0).failure) return std::nullopt;
      return StatementFailure(index, *one.failure);
    }
  }
}

std::optional<std::string> Checker::ScanError(int index) {
  const Text& line = Line(index);
  switch (kinds_[size_t(index)]) {
    case Statement::kIf:
      if (probe_.ConditionFailure(line)) {
        return "an If line needs an operand after character 7: the operand cut finds nothing "
               "(invalid position)";
      }
      if (scans_.IfEnd(index) == kNone) {
        return "no line below starts with 'En' to end this If block: its scan runs off the end "
               "of the program (invalid selection)";
      }
      return std::nullopt;
    case Statement::kElse: {
      const int if_line = scans_.ElseIfLine(index);
      if (if_line == kNone) {
        return "no If line above this Else: its backward scan runs off the start of the program "
               "(invalid selection)";
      }
      if (probe_.ConditionFailure(Line(if_line))) {
        return "the If line " + LineNumber(if_line) +
               " that this Else evaluates has no operand after character 7 (invalid position)";
      }
      return std::nullopt;
    }
    case Statement::kExitDo:
      if (scans_.ExitDoTarget(index) != kNone) return std::nullopt;
      return "no Loop line below closes this Exit Do: its scan runs off the end of the program "
             "(invalid selection)";
    default:
      if (scans_.LoopTarget(index) != kNone) return std::nullopt;
      return "no Do line above opens this Loop: its scan runs off the start of the program "
             "(invalid selection)";
  }
}

std::string Checker::StatementFailure(int index, const RunError& e) const {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  const std::string name = " (" + FailureName(e) + ")";
  if (kind == Statement::kPlainAssignment && e.failure() == Failure::kInvalidArgument) {
    return "runs as a plain assignment, and its text without blanks at the ends is shorter "
           "than 4 characters" +
           name + PlainAssignmentHint(line);
  }
  if (kind == Statement::kInput) {
    return "an input line needs more than 13 characters: nothing is left for the prompt" + name;
  }
  if (kind == Statement::kQuestion) {
    return "a question line needs more than 11 characters: nothing is left for the prompt" + name;
  }
  if (kind == Statement::kRandomNumber && e.failure() == Failure::kTypeMismatch) {
    return "the random-number bound " + Quote(CharacterAt(line, 10)) +
           " at character 10 is not a digit" + name;
  }
  if (kind == Statement::kArithmetic && e.failure() == Failure::kTypeMismatch) {
    return "the second operand " + Quote(CharacterAt(line, 9)) +
           " at character 9 is neither a variable A to D nor a digit" + name;
  }
  if (kind == Statement::kArithmetic && e.failure() == Failure::kDivisionByZero) {
    return "division by a second operand that is always 0" + name;
  }
  return "runs as " + KindOf(kind) + " and always stops the run" + name;
}

std::string Checker::GoToFailure(int index, const RunError& e) const {
  const Text& line = Line(index);
  const std::optional<Text> target = TailCut(line, 6);
  if (!target) return "a Go to line needs a target after 'Go to'" + (" (" + FailureName(e) + ")");
  std::string message;
  if (e.failure() == Failure::kTypeMismatch) {
    message = "the Go to target " + Quote(*target) + " is not a number (type mismatch)";
  } else {
    message = "the Go to target " + Quote(*target) + " is outside 1 to " +
              std::to_string(Count() + 1) + " (" + FailureName(e) + ")";
  }
  const std::optional<Text> without = TailCut(TrimTrailingBlanks(line), 6);
  if (without && *without != *target) {
    message +=
        "; the blanks after the target shift it: without them it would be " + Quote(*without);
  }
  return message;
}

// ---- Warnings: lines that run other than they look -------------------------

void Checker::WarnLine(int index) {
  if (WarnKeywordCase(index)) return;
  if (WarnBlockLine(index)) return;
  if (WarnTrailingBlanks(index)) return;
  if (WarnLoopLine(index)) return;
  if (WarnOperand(index)) return;
  WarnOther(index);
}

bool Checker::WarnKeywordCase(int index) {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  for (const Keyword& k : kKeywords) {
    if (line == k.text || !SameFolded(line, k.text)) continue;
    if (kind == k.runs) {
      if (!k.scan_rule) return false;
      Add(index, Severity::kWarning,
          Quote(line) + " runs as " + VisibleText(k.text) + ", but " + k.scan_rule);
    } else {
      Add(index, Severity::kWarning,
          Quote(line) + " is not " + VisibleText(k.text) + ": letter case counts; it runs as " +
              KindOf(kind));
    }
    return true;
  }
  // Keywords at the start of a line.
  const TextView go_to = Left(line, 5);
  if (SameFolded(go_to, U"go to") && go_to != U"Go to") {
    Add(index, Severity::kWarning,
        Quote(go_to) + " is not Go to: letter case counts; the line runs as " + KindOf(kind));
    return true;
  }
  const TextView msgbox = Left(line, 6);
  if (SameFolded(msgbox, U"msgbox") && kind != Statement::kMessage) {
    Add(index, Severity::kWarning,
        Quote(msgbox) +
            " shows no message: only 'box' in lower case at characters 4-6 does; "
            "the line runs as " +
            KindOf(kind));
    return true;
  }
  const TextView if_word = Left(line, 2);
  if (SameFolded(if_word, U"if") && if_word != U"If" && (line.size() == 2 || line[2] == U' ')) {
    if (kind == Statement::kIf) {
      Add(index, Severity::kWarning,
          Quote(if_word) + " runs as If, but the If scans count only lines that start with 'If'");
    } else {
      Add(index, Severity::kWarning,
          Quote(if_word) + " is not If: letter case counts; the line runs as " + KindOf(kind));
    }
    return true;
  }
  return false;
}

bool Checker::WarnBlockLine(int index) {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  const char* counted = nullptr;
  switch (BlockLineOf(line)) {
    case BlockLine::kIf:
      if (kind != Statement::kIf) counted = "'If', so the If scans count it as an If line";
      break;
    case BlockLine::kElse:
      if (kind != Statement::kElse) counted = "'El', so the If scans count it as an Else line";
      break;
    case BlockLine::kEnd:
      if (kind != Statement::kEndIf && kind != Statement::kEnd) {
        counted = "'En', so the If scans count it as an End If line";
      }
      break;
    case BlockLine::kOther:
      break;
  }
  if (!counted) return false;
  Add(index, Severity::kWarning,
      Quote(line) + " starts with " + counted + ", but it runs as " + KindOf(kind));
  return true;
}

bool Checker::WarnTrailingBlanks(int index) {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  if (line.empty() || line.back() != U' ') return false;
  const size_t cut = kind == Statement::kGoTo ? 6 : kind == Statement::kPlainAssignment ? 4 : 0;
  if (cut == 0) return false;
  const std::optional<Text> read = TailCut(line, cut),
                            meant = TailCut(TrimTrailingBlanks(line), cut);
  if (!read || !meant || *read == *meant) return false;
  if (kind == Statement::kGoTo) {
    Add(index, Severity::kWarning,
        "the blanks after the Go to target shift it: the runner reads " + Quote(*read) +
            " and goes to line " + VisibleText(TextOfNumber(StrictNumberOf(*read))) + ", not " +
            Quote(*meant));
  } else {
    Add(index, Severity::kWarning,
        "the blanks after the value shift it: the runner reads " + Quote(*read) + ", not " +
            Quote(*meant));
  }
  return true;
}

bool Checker::WarnLoopLine(int index) {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  if (IsLoopHead(line) || IsLoopEnd(line)) return false;
  const TextView trimmed = TrimBlanks(line);
  const char* word = nullptr;
  if (trimmed == U"Do" || StartsWith(line, U"Do ")) word = "Do";
  if (trimmed == U"Loop" || StartsWith(line, U"Loop ") || kind == Statement::kLoop) word = "Loop";
  if (!word) return false;
  Add(index, Severity::kWarning,
      Quote(line) + " is no " + word + " line for the loop scans, which count only a line that " +
          "is exactly '" + word + "'; it runs as " + KindOf(kind));
  return true;
}

bool Checker::WarnOperand(int index) {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  EditBuffer operand;
  operand.SetText(line);
  if (kind == Statement::kIf && Right(line, 5) != U" Then") {
    operand.CutHead(7);
    operand.CutTailMark(5);
    Add(index, Severity::kWarning,
        "the If line does not end in ' Then': its operand is what is left without the first 7 "
        "characters and its own last 5, here " +
            Quote(operand.text()));
    return true;
  }
  if (kind == Statement::kMessage) {
    operand.CutHead(7);
    const TextView trimmed = TrimBlanks(operand.text());
    if (trimmed.size() == 1 && trimmed != operand.text() && trimmed[0] >= U'A' &&
        trimmed[0] <= U'D') {
      Add(index, Severity::kWarning,
          "the message " + Quote(operand.text()) +
              " is shown as it stands: only a text that is exactly one of the letters A to D "
              "shows the value of a variable");
      return true;
    }
  }
  return false;
}

bool Checker::WarnOther(int index) {
  const Text& line = Line(index);
  const Statement kind = kinds_[size_t(index)];
  if (kind == Statement::kInputOther) {
    Add(index, Severity::kWarning,
        "the line does nothing: characters 4-6 are ' In', and characters 5-7 " +
            Quote(Right(Left(line, 7), 3)) + " are neither 'Inp' nor 'Int'");
    return true;
  }
  if (kind == Statement::kGoTo) {
    const double target = StrictNumberOf(*TailCut(line, 6));
    if (target != std::floor(target)) {
      Add(index, Severity::kWarning,
          "the Go to target " + VisibleText(TextOfNumber(target)) +
              " is no whole number: the counter keeps the fraction from here on");
      return true;
    }
  }
  const bool stores = kind == Statement::kPlainAssignment || kind == Statement::kArithmetic ||
                      kind == Statement::kInput || kind == Statement::kRandomNumber ||
                      kind == Statement::kQuestion;
  if (!stores || stored_[size_t(index)]) return false;
  RunState names;
  if (!line.empty() && VariableOf(names, line[0])) {
    Add(index, Severity::kWarning,
        "runs as arithmetic and stores nothing: character 7 " + Quote(CharacterAt(line, 7)) +
            " is none of the operators + - * /");
  } else {
    Add(index, Severity::kWarning,
        "runs as " + KindOf(kind) + " and stores nothing: character 1 " + Quote(Left(line, 1)) +
            " names no variable A to D");
  }
  return true;
}

void Checker::WarnBlocks() {
  // For each line, the first If at or below it whose block has an Else line
  // (such an If takes over the pending jump of a block around it).
  std::vector<int> next_if_with_else(size_t(Count()) + 1, kNone);
  for (int i = Count(); i-- > 0;) {
    const bool takes_jump = kinds_[size_t(i)] == Statement::kIf && scans_.IfElse(i) != kNone;
    next_if_with_else[size_t(i)] = takes_jump ? i : next_if_with_else[size_t(i) + 1];
  }
  std::vector<bool> two_deep_told(size_t(Count()), false), end_told(size_t(Count()), false);
  for (int i = 0; i < Count(); ++i) {
    if (kinds_[size_t(i)] != Statement::kIf || error_[size_t(i)]) continue;
    const int end = scans_.IfEnd(i), else_line = scans_.IfElse(i), deep = scans_.IfTwoDeep(i);
    if (deep != kNone && !two_deep_told[size_t(deep)]) {
      two_deep_told[size_t(deep)] = true;
      Add(deep, Severity::kWarning,
          "this If block is nested two levels deep in the block of line " + LineNumber(i) +
              ", whose If scans do not pass over it: they take the Else and End If lines after "
              "its End If for their own");
    }
    if (kinds_[size_t(end)] == Statement::kEnd && !end_told[size_t(end)]) {
      end_told[size_t(end)] = true;
      Add(end, Severity::kWarning,
          "the If scans take this End line for the End If line of the block of line " +
              LineNumber(i) + ": they count every line that starts with 'En'");
    }
    if (else_line == kNone) continue;
    const int fallback_end = scans_.NextEnd(else_line);
    const int inner = next_if_with_else[size_t(i) + 1];
    if (fallback_end < end && inner != kNone && inner < else_line) {
      Add(else_line, Severity::kWarning,
          "after the block nested in the then-branch at line " + LineNumber(inner) +
              " has run, this Else line runs its fallback, which stops at line " +
              LineNumber(fallback_end) + " in the else-branch, so the lines after it run too");
    }
  }
  for (int i = 0; i < Count(); ++i) {
    if (kinds_[size_t(i)] != Statement::kElse || error_[size_t(i)]) continue;
    if (scans_.NextEnd(i) != kNone) continue;
    Add(i, Severity::kWarning,
        "no line at or below this Else starts with 'En': when the condition of line " +
            LineNumber(scans_.ElseIfLine(i)) +
            " holds here, the Else scan runs off the end of the program (invalid selection)");
  }
}

// The lines that may run right after the line at `index`, a superset of what
// any run can do; Count() stands for the end of the run. A line with an error
// counts as going on to the next line, so that the lines after a mistake are
// not reported as well.
std::vector<int> Checker::Successors(int index) const {
  if (error_[size_t(index)]) return {index + 1};
  switch (kinds_[size_t(index)]) {
    case Statement::kEnd:
      return {};
    case Statement::kGoTo:
      return {int(StrictNumberOf(*TailCut(Line(index), 6))) - 1};
    case Statement::kExitDo:
      return {scans_.ExitDoTarget(index) + 1};
    case Statement::kLoop:
      return {scans_.LoopTarget(index) + 1};
    case Statement::kIf: {
      // Then-branch; after the Else (or End If) line on a failing condition;
      // the End If line when the pending jump fires.
      const int end = scans_.IfEnd(index), first_else = scans_.IfFirstElse(index);
      const int second_scan = first_else != kNone && first_else < end ? first_else : end;
      return {index + 1, second_scan + 1, end};
    }
    case Statement::kElse:
      return {index + 1, scans_.NextEnd(index) == kNone ? Count() : scans_.NextEnd(index)};
    default:
      return {index + 1};
  }
}

void Checker::WarnUnreachable() {
  // A counter with a fraction can select lines out of order.
  if (fractional_goto_ || Count() == 0) return;
  std::vector<bool> reached(size_t(Count()), false);
  std::vector<int> todo = {0};
  reached[0] = true;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    for (int next : Successors(at)) {
      if (next < 0 || next >= Count() || reached[size_t(next)]) continue;
      reached[size_t(next)] = true;
      todo.push_back(next);
    }
  }
  // One warning for each stretch of unreached lines, empty lines aside.
  for (int i = 0; i < Count();) {
    if (reached[size_t(i)] || Line(i).empty()) {
      ++i;
      continue;
    }
    int last = i;
    for (int j = i; j < Count() && !reached[size_t(j)]; ++j) {
      if (!Line(j).empty()) last = j;
    }
    Add(i, Severity::kWarning,
        last == i ? "this line can never run"
                  : "this line and the lines down to line " + LineNumber(last) + " can never run");
    i = last + 1;
  }
}

}  // namespace

std::vector<Finding> CheckProgram(ProgramList lines, bool list) {
  return Checker(std::move(lines), list).Run();
}

std::vector<Finding> CheckProgram(const std::vector<Text>& lines, bool list) {
  ProgramList list_of_lines;
  for (const Text& line : lines) list_of_lines.AddLine(line, list_of_lines.CountLines());
  return CheckProgram(std::move(list_of_lines), list);
}

std::string FormatFinding(const std::string& file, const Finding& finding) {
  static const char* const kSeverity[] = {"error", "warning", "note"};
  return file + ":" + std::to_string(finding.line) + ": " +
         kSeverity[static_cast<int>(finding.severity)] + ": " + finding.message;
}

}  // namespace lns
