// The errors pass of lns check: what is certain to stop the run whenever the
// line runs, found by the statements' partners and cuts and by trial runs of
// the line, in the words of the statement's row.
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
  for (const StatementRow& k : Rows()) {
    if (k.keyword.empty() || line == k.keyword) continue;
    if (TrimTrailingBlanks(line) == k.keyword) return Remedy::kTrailingBlanks;
    if (SameIgnoringAsciiCase(line, k.keyword)) return Remedy::kKeywordCase;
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
  for (const StatementRow& k : Rows()) {
    if (k.keyword.empty() || line == k.keyword) continue;
    if (trimmed == k.keyword) {
      return Format(Tr(" (the blanks around {1} make it no {2} line)"), Quote(k.keyword),
                    VisibleText(k.keyword));
    }
    if (SameIgnoringAsciiCase(line, k.keyword)) {
      return Format(Tr(" ({1} is not {2}: letter case counts)"), Quote(line),
                    VisibleText(k.keyword));
    }
  }
  return {};
}

// A Go to target that the blanks after it shift: the note, and its fix.
void NoteShiftedTarget(TextView line, TextView target, Said& said) {
  const std::optional<Text> without = TailCut(TrimTrailingBlanks(line), cut::kGoToTail);
  if (!without || *without == target) return;
  said.message += Format(Tr("; the blanks after the target shift it: without them it would be {1}"),
                         Quote(*without));
  said.remedy = Remedy::kTrailingBlanks;
}

// What the statement's row says of the line failing with `failure`: the
// first of its failures that names it and whose operand the line has.
std::optional<Said> RowFailure(CheckContext& c, int index, Failure failure) {
  const StatementRow& row = c.RowAt(index);
  const WideLine line = c.Line(index);
  const LineCut cut = c.trial.list().CutAt(index);
  for (const FailureRow& f : row.failures) {
    if (!f.any_failure && f.failure != failure) continue;
    const Operand* operand = cut.Find(f.operand);
    if (!operand) continue;
    const OperandRow* described = OperandRowOf(row, f.operand);
    const Text text = operand->TextIn(line);
    Said said(Format(Tr(f.says), Quote(text), described ? described->count : 0, c.Count() + 1));
    if (!f.names_failure) said.message += FailureSuffix(failure);
    said.column = f.column == FailureRow::kOperandColumn ? operand->from + 1 : f.column;
    c.family = f.family;
    if (f.operand == OperandRole::kAssignedValue && failure == Failure::kInvalidArgument) {
      said.message += PlainAssignmentHint(line);
      said.remedy = ShortLineRemedy(line);
    }
    if (f.operand == OperandRole::kGoToTarget && failure != Failure::kInvalidArgument) {
      NoteShiftedTarget(line, text, said);
    }
    return said;
  }
  return std::nullopt;
}

// An Else whose If line the scans do not see ("if" in lower case) runs only
// when a block in that If's then-branch took its pending jump over, or a
// jump leads to it; otherwise a warning says so.
bool ElseIsPassedOver(const CheckContext& c, int index) {
  const int owner = c.if_of_else[size_t(index)];
  const int inner = owner == kNone ? kNone : c.next_if_with_else[size_t(owner) + 1];
  return c.PartnerOf(index, Partner::kIfLine) == kNone && owner != kNone &&
         (inner == kNone || inner > index) && !c.jumped_to[size_t(index)];
}

// What check says of the blocks or loops that a scan running off the
// program passed over: a note at the line where it left each ({1} the
// scanning line, {2} the line where it entered), or at the line where it
// entered one that it never left ({1}).
struct PassedOverWords {
  Scan scan;
  const char* left;
  const char* never_left;
};
constexpr PassedOverWords kPassedOverWords[] = {
    {Scan::kIfBlock,
     TrLater("the If scan of line {1} takes this line for the end of the block of line {2}, "
             "nested in its own"),
     TrLater("the If scan of line {1} takes this If line for a block nested in its own, which no "
             "line below ends")},
    {Scan::kBackToIf,
     TrLater("the scan back from the Else at line {1} takes this If line for the start of a block "
             "nested in its own, which line {2} ends"),
     TrLater("the scan back from the Else at line {1} takes this line for the end of a block "
             "nested in its own, which no If line above starts")},
    {Scan::kLoopEnd,
     TrLater("the scan of the Exit Do at line {1} takes this Loop line for the end of the loop of "
             "line {2}, nested in its own"),
     TrLater("the scan of the Exit Do at line {1} takes this Do line for a loop nested in its own, "
             "which no Loop line below closes")},
    {Scan::kLoopHead,
     TrLater("the scan of the Loop at line {1} takes this Do line for the start of the loop that "
             "line {2} closes, nested in its own"),
     TrLater("the scan of the Loop at line {1} takes this Loop line for the end of a loop nested "
             "in its own, which no Do line above opens")},
};

// The notes check makes beside the finding that a scan runs off the
// program: the lines it paired on its way, at most a few.
std::vector<RelatedLine> PassedOverNotes(const CheckContext& c, Partner partner, int index) {
  constexpr size_t kAtMost = 8;
  std::vector<RelatedLine> notes;
  for (const PassedOverWords& words : kPassedOverWords) {
    if (PartnerOfScan(words.scan) != partner) continue;
    for (const PassedOver& p : c.Pairs().Of(words.scan, index, kAtMost)) {
      notes.push_back(
          p.leaves == kNone
              ? NoteAt(p.enters, Format(Tr(words.never_left), LineNumber(index)))
              : NoteAt(p.leaves, Format(Tr(words.left), LineNumber(index), LineNumber(p.enters))));
    }
  }
  return notes;
}

std::optional<Said> ScanError(CheckContext& c, int index) {
  const bool is_else = c.StatementAt(index) == Statement::kElse;
  if (is_else && ElseIsPassedOver(c, index)) return std::nullopt;
  const Operation& op = c.OperationAt(index);
  if (op.fails) return RowFailure(c, index, op.failure);
  for (const PartnerRow& p : c.RowAt(index).partners) {
    if (!p.reverse && p.runs_off && c.PartnerOf(index, p.partner) == kNone) {
      Said said(Tr(p.runs_off));
      said.related = PassedOverNotes(c, p.partner, index);
      return said;
    }
  }
  if (!is_else) return std::nullopt;
  // The condition the Else evaluates is that of its If line.
  const int if_line = c.PartnerOf(index, Partner::kIfLine);
  if (c.trial.list().ConditionAt(c.OperationAt(if_line).condition).fails) {
    return Format(Tr("the If line {1} that this Else evaluates has no operand after character {2} "
                     "(invalid position)"),
                  LineNumber(if_line), cut::kIfHead);
  }
  return std::nullopt;
}

std::optional<Said> ErrorOf(CheckContext& c, int index) {
  const StatementRow& row = c.RowAt(index);
  if (row.kind == StatementKind::kScans) {
    c.family = "scan-runs-off";
    return ScanError(c, index);
  }
  // Nothing of a line that runs nothing, or of End, can fail.
  if (row.kind == StatementKind::kNothing || (row.failures.empty() && row.operands.empty())) {
    return std::nullopt;
  }
  c.family = "always-stops";
  // Certain only when it fails whatever the variables hold: tried with all
  // of them 1 and all of them 0 (a division by a variable fails for one); a
  // statement that moves the run (Go to) reads no variable.
  const bool reads_variables = row.kind != StatementKind::kMoves;
  const LineTrial::Result one = c.trial.Run(index, 1);
  if (reads_variables) c.stored[size_t(index)] = one.stored;
  if (!one.failure || (reads_variables && !c.trial.Run(index, 0).failure)) return std::nullopt;
  if (std::optional<Said> said = RowFailure(c, index, one.failure->failure())) return said;
  return Format(Tr("runs as {1} and always stops the run"), RunsAs(c.StatementAt(index))) +
         FailureSuffix(*one.failure);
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
    if (c.StatementAt(i) != Statement::kGoTo || c.error[size_t(i)]) continue;
    const double target = *GoToTarget(c, i);
    c.fractional_goto |= target != std::floor(target);
  }
}

}  // namespace lns
