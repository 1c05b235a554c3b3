// The checker: its three passes in order, the wording they share, and the
// form of a finding.
#include "tools/check.h"

#include <iterator>

#include <algorithm>

#include "base/visible_text.h"
#include "lang/operand_cuts.h"
#include "tools/check_context.h"

namespace lns {

CheckContext::CheckContext(ProgramList program)
    : trial(std::move(program)),
      error(size_t(Count()), false),
      stored(size_t(Count()), true),
      if_of_else(size_t(Count()), kNone),
      next_if_with_else(size_t(Count()) + 1, kNone),
      jumped_to(size_t(Count()) + 1, false) {
  for (int i = Count(); i-- > 0;) {
    const int else_line = PartnerOf(i, Partner::kIfElse);
    const bool takes_jump = StatementAt(i) == Statement::kIf && else_line != kNone;
    if (takes_jump) if_of_else[size_t(else_line)] = i;
    next_if_with_else[size_t(i)] = takes_jump ? i : next_if_with_else[size_t(i) + 1];
  }
  // The lines a jump may lead to: where the run goes on after a statement
  // that moves it (Exit Do, Loop, Go to), by its partners; a Go to target
  // with a fraction counts for the line it rounds down to.
  for (int i = 0; i < Count(); ++i) {
    if (RowAt(i).falls_through) continue;
    for (const PartnerRow& p : RowAt(i).partners) {
      if (p.reverse || p.followed == PartnerRow::kNotFollowed) continue;
      int to = PartnerOf(i, p.partner);
      if (p.partner == Partner::kGoToLine) {
        const std::optional<double> target = GoToTarget(*this, i);
        to = target && *target >= 1 && *target <= Count() ? int(*target) - 1 : kNone;
      } else if (to != kNone) {
        to += p.followed;
      }
      if (to >= 0 && to < Count()) jumped_to[size_t(to)] = true;
    }
  }
}

std::string Quote(TextView text) {
  return "'" + VisibleText(text) + "'";
}

std::string RunsAs(Statement statement) {
  // The names are literals of the table, each ended by its NUL.
  return Tr(StatementName(statement).data());
}

std::string LineNumber(int index) {
  return std::to_string(index + 1);
}

RelatedLine NoteAt(int index, std::string message) {
  return {index + 1, std::move(message)};
}

std::string FailureSuffix(const RunError& e) {
  return FailureSuffix(e.failure());
}

std::string FailureSuffix(Failure failure) {
  return " (" + std::string(NameOf(failure)) + ")";
}

std::optional<Text> TailCut(TextView line, size_t n) {
  TextSpan kept;
  if (!TrimmedTail(kept, line, n)) return std::nullopt;
  return HeldText(line, kept);
}

std::optional<double> GoToTarget(const CheckContext& c, int index) {
  // A Go to line fails exactly when its target's cut or reading fails.
  const Operation& op = c.OperationAt(index);
  if (op.statement != Statement::kGoTo || op.fails) return std::nullopt;
  return op.number;
}

std::vector<Finding> CheckProgram(ProgramList program, bool list) {
  return CheckLentProgram(program, list);
}

std::vector<Finding> CheckLentProgram(ProgramList& program, bool list) {
  CheckContext c(std::move(program));
  FindErrors(c);
  FindWarnings(c);
  FindUnreachable(c);
  if (list) {
    for (int i = 0; i < c.Count(); ++i) {
      c.Add(i, Severity::kNote, Format(Tr("runs as {1}"), RunsAs(c.StatementAt(i))));
    }
  }
  std::stable_sort(c.findings.begin(), c.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.severity < b.severity;
  });
  program = c.trial.TakeList();
  return std::move(c.findings);
}

std::vector<Finding> CheckProgram(const std::vector<Text>& lines, bool list) {
  ProgramList program;
  for (const Text& line : lines) program.AddLine(line, program.CountLines());
  return CheckProgram(std::move(program), list);
}

const char* SeverityName(Severity severity) {
  static constexpr const char* kSeverity[] = {"error", "warning", "note"};
  static_assert(std::size(kSeverity) == size_t(Severity::kNote) + 1, "a name per severity");
  return kSeverity[static_cast<int>(severity)];
}

std::string FindingPlace(const std::string& file, int line, int column) {
  if (line <= 0) return file + ":";
  return file + ":" + std::to_string(line) + (column > 0 ? ":" + std::to_string(column) : "") + ":";
}

std::string FormatFinding(const std::string& file, const Finding& finding) {
  return FindingPlace(file, finding.line, finding.column) + " " + SeverityName(finding.severity) +
         ": " + finding.message;
}

}  // namespace lns
