// The errors pass of lns check: what is certain to stop the run whenever the
// line runs, found by the program's scans and by trial runs of the line.
#include <cmath>

#include "base/visible_text.h"
#include "lang/variables.h"
#include "tools/check_context.h"
#include "tools/fixes.h"

namespace lns {

namespace {

// The fix of a line too short for a plain assignment: a keyword line written
// in another letter case or with blanks after it, or an assignment without
// blanks around its equals sign ("A=5").
Remedy ShortLineRemedy(TextView line) {
  for (const Keyword& k : kKeywords) {
    if (line == k.text) continue;
    if (TrimTrailingBlanks(line) == k.text) return Remedy::kTrailingBlanks;
    if (SameIgnoringAsciiCase(line, k.text)) return Remedy::kKeywordCase;
  }
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) >= 0 &&
      WithBlanksAroundEquals(line) != line) {
    return Remedy::kBlanksAroundEquals;
  }
  return Remedy::kNone;
}

// Why a line that looks like a keyword runs as a plain assignment.
std::string PlainAssignmentHint(TextView line) {
  const TextView trimmed = TrimBlanks(line);
  if (trimmed.empty()) return Tr(" (a line of blanks is not an empty line)");
  for (const Keyword& k : kKeywords) {
    if (line == k.text) continue;
    if (trimmed == k.text) {
      return Format(Tr(" (the blanks around {1} make it no {2} line)"), Quote(k.text),
                    VisibleText(k.text));
    }
    if (SameIgnoringAsciiCase(line, k.text)) {
      return Format(Tr(" ({1} is not {2}: letter case counts)"), Quote(line), VisibleText(k.text));
    }
  }
  return {};
}

std::optional<Said> IfError(const CheckContext& c, int index) {
  if (c.trial.ConditionFailure(index)) {
    return Said(Format(Tr("an If line needs an operand after character {1}: the operand cut finds "
                          "nothing (invalid position)"),
                       cut::kIfHead),
                cut::kIfHead + 1);
  }
  if (c.scans.IfEnd(index) == kNone) {
    return Tr(
        "no line below starts with 'En' to end this If block: its scan runs off the end "
        "of the program (invalid selection)");
  }
  return std::nullopt;
}

std::optional<Said> ElseError(const CheckContext& c, int index) {
  const int if_line = c.scans.ElseIfLine(index);
  // The Else of an If that the scans do not see ("if" in lower case) runs
  // only when a block in that If's then-branch took its pending jump over, or
  // a jump leads to it; otherwise a warning says so.
  const int owner = c.if_of_else[size_t(index)];
  const int inner = owner == kNone ? kNone : c.next_if_with_else[size_t(owner) + 1];
  if (if_line == kNone && owner != kNone && (inner == kNone || inner > index) &&
      !c.jumped_to[size_t(index)]) {
    return std::nullopt;
  }
  if (if_line == kNone) {
    return Tr(
        "no If line above this Else: its backward scan runs off the start of the program "
        "(invalid selection)");
  }
  if (c.trial.ConditionFailure(if_line)) {
    return Format(Tr("the If line {1} that this Else evaluates has no operand after character {2} "
                     "(invalid position)"),
                  LineNumber(if_line), cut::kIfHead);
  }
  return std::nullopt;
}

std::optional<Said> ScanError(const CheckContext& c, int index) {
  switch (c.StatementAt(index)) {
    case Statement::kIf:
      return IfError(c, index);
    case Statement::kElse:
      return ElseError(c, index);
    case Statement::kExitDo:
      if (c.scans.ExitDoTarget(index) != kNone) return std::nullopt;
      return Tr(
          "no Loop line below closes this Exit Do: its scan runs off the end of the program "
          "(invalid selection)");
    default:
      if (c.scans.LoopTarget(index) != kNone) return std::nullopt;
      return Tr(
          "no Do line above opens this Loop: its scan runs off the start of the program "
          "(invalid selection)");
  }
}

Said StatementFailure(const CheckContext& c, int index, const RunError& e) {
  const Text line = c.Line(index);
  const Statement statement = c.StatementAt(index);
  const Failure failure = e.failure();
  const std::string name = FailureSuffix(e);
  if (statement == Statement::kPlainAssignment && failure == Failure::kInvalidArgument) {
    return Said(Format(Tr("runs as a plain assignment, and its text without blanks at the ends "
                          "is shorter than {1} characters"),
                       cut::kAssignmentTail) +
                    name + PlainAssignmentHint(line),
                0, ShortLineRemedy(line));
  }
  if (statement == Statement::kInput) {
    return Format(
               Tr("an input line needs more than {1} characters: nothing is left for the prompt"),
               cut::kInputHead) +
           name;
  }
  if (statement == Statement::kQuestion) {
    return Format(Tr("a question line needs more than {1} characters: nothing is left for the "
                     "prompt"),
                  cut::kQuestionHead) +
           name;
  }
  if (statement == Statement::kRandomNumber && failure == Failure::kTypeMismatch) {
    return Said(Format(Tr("the random-number bound {1} at character {2} is not a digit"),
                       Quote(CharacterAt(line, cut::kRandomBound)), cut::kRandomBound) +
                    name,
                cut::kRandomBound);
  }
  if (statement == Statement::kArithmetic && failure == Failure::kTypeMismatch) {
    return Said(Format(Tr("the second operand {1} at character {2} is neither a variable A to D "
                          "nor a digit"),
                       Quote(CharacterAt(line, cut::kSecondOperand)), cut::kSecondOperand) +
                    name,
                cut::kSecondOperand);
  }
  if (statement == Statement::kArithmetic && failure == Failure::kDivisionByZero) {
    return Said(Tr("division by a second operand that is always 0 (division by zero, or overflow "
                   "when the first operand is 0 too)"),
                cut::kSecondOperand);
  }
  return Format(Tr("runs as {1} and always stops the run"), RunsAs(statement)) + name;
}

Said GoToFailure(const CheckContext& c, int index, const RunError& e) {
  const Text line = c.Line(index);
  const std::optional<Text> target = TailCut(line, cut::kGoToTail);
  if (!target) return Tr("a Go to line needs a target after 'Go to'") + FailureSuffix(e);
  std::string message;
  if (e.failure() == Failure::kTypeMismatch) {
    message = Format(Tr("the Go to target {1} is not a number (type mismatch)"), Quote(*target));
  } else {
    message =
        Format(Tr("the Go to target {1} is outside 1 to {2}"), Quote(*target), c.Count() + 1) +
        FailureSuffix(e);
  }
  const std::optional<Text> without = TailCut(TrimTrailingBlanks(line), cut::kGoToTail);
  const bool blanks_shift = without && *without != *target;
  if (blanks_shift) {
    message += Format(Tr("; the blanks after the target shift it: without them it would be {1}"),
                      Quote(*without));
  }
  return Said(message, line.size() - target->size() + 1,
              blanks_shift ? Remedy::kTrailingBlanks : Remedy::kNone);
}

std::optional<Said> ErrorOf(CheckContext& c, int index) {
  switch (c.KindAt(index)) {
    case StatementKind::kScans:
      c.family = "scan-runs-off";
      return ScanError(c, index);
    case StatementKind::kNothing:
      return std::nullopt;
    case StatementKind::kMoves: {
      if (c.StatementAt(index) == Statement::kEnd) return std::nullopt;
      c.family = "go-to-target";
      // The Go to target alone decides; the variables play no part.
      const LineTrial::Result r = c.trial.Run(index, 1);
      if (r.failure) return GoToFailure(c, index, *r.failure);
      return std::nullopt;
    }
    case StatementKind::kStores:
    case StatementKind::kShows:
      break;
  }
  c.family = "always-stops";
  // Certain only when it fails whatever the variables hold: tried with all
  // of them 1 and all of them 0 (a division by a variable fails for one).
  const LineTrial::Result one = c.trial.Run(index, 1);
  c.stored[size_t(index)] = one.stored;
  if (!one.failure || !c.trial.Run(index, 0).failure) return std::nullopt;
  return StatementFailure(c, index, *one.failure);
}

}  // namespace

void FindErrors(CheckContext& c) {
  for (int i = 0; i < c.Count(); ++i) {
    if (std::optional<Said> error = ErrorOf(c, i)) {
      c.error[size_t(i)] = true;
      c.Add(i, Severity::kError, std::move(*error));
    }
  }
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) == Statement::kGoTo && !c.error[size_t(i)]) {
      const double target = GoToTarget(c.Line(i));
      c.fractional_goto |= target != std::floor(target);
    }
  }
}

}  // namespace lns
