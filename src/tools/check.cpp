// The checker: its three passes in order, the wording they share, and the
// form of a finding.
#include "tools/check.h"

#include <iterator>

#include <algorithm>

#include "base/visible_text.h"
#include "tools/check_context.h"

namespace lns {

CheckContext::CheckContext(ProgramList program)
    : trial(std::move(program)),
      scans(trial.list()),
      error(size_t(Count()), false),
      stored(size_t(Count()), true),
      if_of_else(size_t(Count()), kNone),
      next_if_with_else(size_t(Count()) + 1, kNone),
      jumped_to(size_t(Count()) + 1, false) {
  for (int i = Count(); i-- > 0;) {
    const bool takes_jump = StatementAt(i) == Statement::kIf && scans.IfElse(i) != kNone;
    if (takes_jump) if_of_else[size_t(scans.IfElse(i))] = i;
    next_if_with_else[size_t(i)] = takes_jump ? i : next_if_with_else[size_t(i) + 1];
  }
  for (int i = 0; i < Count(); ++i) {
    int to = kNone;
    if (StatementAt(i) == Statement::kExitDo && scans.ExitDoTarget(i) != kNone) {
      to = scans.ExitDoTarget(i) + 1;
    } else if (StatementAt(i) == Statement::kLoop && scans.LoopTarget(i) != kNone) {
      to = scans.LoopTarget(i) + 1;
    } else if (StatementAt(i) == Statement::kGoTo) {
      to = GoToIndex(Line(i), Count());
    }
    if (to >= 0 && to < Count()) jumped_to[size_t(to)] = true;
  }
}

std::string Quote(TextView text) {
  return "'" + VisibleText(text) + "'";
}

std::string RunsAs(Statement statement) {
  return std::string(StatementName(statement));
}

std::string LineNumber(int index) {
  return std::to_string(index + 1);
}

std::string FailureSuffix(const RunError& e) {
  return " (" + std::string(NameOf(e.failure())) + ")";
}

std::optional<Text> TailCut(TextView line, size_t n) {
  OperandCell cell(line);
  try {
    cell.TrimmedTail(n);
  } catch (const RunError&) {
    return std::nullopt;
  }
  return cell.text();
}

double GoToTarget(TextView line) {
  return StrictNumberOf(*TailCut(line, cut::kGoToTail));
}

int GoToIndex(TextView line, int count) {
  try {
    if (const std::optional<Text> target = TailCut(line, cut::kGoToTail)) {
      const double n = StrictNumberOf(*target);
      if (n >= 1 && n <= count) return int(n) - 1;
    }
  } catch (const RunError&) {
  }
  return kNone;
}

std::vector<Finding> CheckProgram(ProgramList program, bool list) {
  CheckContext c(std::move(program));
  FindErrors(c);
  FindWarnings(c);
  FindUnreachable(c);
  if (list) {
    for (int i = 0; i < c.Count(); ++i) {
      c.Add(i, Severity::kNote, "runs as " + RunsAs(c.StatementAt(i)));
    }
  }
  std::stable_sort(c.findings.begin(), c.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.severity < b.severity;
  });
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
