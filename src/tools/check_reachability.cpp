// The reachability pass of lns check: the lines that no run can reach, from
// where each line may lead according to the program's scans.
#include "tools/check_context.h"

namespace lns {

namespace {

// The lines that may run right after the line at `index`, a superset of what
// any run can do; a line past the last stands for the end of the run. A line
// with an error counts as going on to the next line, so that the lines after
// a mistake are not reported as well.
std::vector<int> Successors(const CheckContext& c, int index) {
  if (c.error[size_t(index)]) return {index + 1};
  // The line after it, unless the statement always moves the run; where the
  // run goes on from each partner that it follows (for an If: its
  // then-branch, after its Else line or End If when the condition fails,
  // its End If line when the pending jump fires).
  const StatementRow& row = c.RowAt(index);
  std::vector<int> next;
  if (row.falls_through) next.push_back(index + 1);
  for (const PartnerRow& p : row.partners) {
    if (p.reverse || p.followed == PartnerRow::kNotFollowed) continue;
    if (const int to = c.PartnerOf(index, p.partner); to != kNone) next.push_back(to + p.followed);
  }
  return next;
}

std::vector<bool> Reached(const CheckContext& c) {
  std::vector<bool> reached(size_t(c.Count()), false);
  std::vector<int> todo = {0};
  reached[0] = true;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    for (int next : Successors(c, at)) {
      if (next < 0 || next >= c.Count() || reached[size_t(next)]) continue;
      reached[size_t(next)] = true;
      todo.push_back(next);
    }
  }
  return reached;
}

// Why the lines from `first` on can never run: the nearest line above them
// that can runs a statement that never goes on to the line after it.
std::string WhyNeverRun(const CheckContext& c, const std::vector<bool>& reached, int first) {
  int above = first - 1;
  while (above > 0 && !reached[size_t(above)]) --above;
  const std::string line = LineNumber(above);
  switch (c.StatementAt(above)) {
    case Statement::kEnd:
      return Format(Tr("the End at line {1} ends the run before it"), line);
    case Statement::kGoTo:
      if (const int to = c.PartnerOf(above, Partner::kGoToLine); to != kNone) {
        return Format(Tr("the Go to at line {1} goes to line {2} instead"), line, LineNumber(to));
      }
      return Format(
          Tr("the Go to at line {1} ends the run (its target is the line after the last)"), line);
    case Statement::kExitDo:
      return Format(Tr("the Exit Do at line {1} leaves the loop first, for the line after the Loop "
                       "at line {2}"),
                    line, LineNumber(c.PartnerOf(above, Partner::kLoopEnd)));
    case Statement::kLoop:
      return Format(Tr("the Loop at line {1} goes back to the Do at line {2} first"), line,
                    LineNumber(c.PartnerOf(above, Partner::kLoopHead)));
    default:
      return {};
  }
}

}  // namespace

namespace {

constexpr std::string_view kUnreachable = "unreachable";

}  // namespace

void FindUnreachable(CheckContext& c) {
  // A counter with a fraction can select lines out of order.
  if (c.fractional_goto || c.Count() == 0) return;
  const std::vector<bool> reached = Reached(c);
  // One warning for each stretch of unreached lines, empty lines aside.
  for (int i = 0; i < c.Count();) {
    if (reached[size_t(i)] || c.StatementAt(i) == Statement::kEmpty) {
      ++i;
      continue;
    }
    int last = i;
    for (int j = i; j < c.Count() && !reached[size_t(j)]; ++j) {
      if (c.StatementAt(j) != Statement::kEmpty) last = j;
    }
    c.family = kUnreachable;
    const std::string why = WhyNeverRun(c, reached, i);
    if (why.empty()) {
      c.Add(i, Severity::kWarning,
            last == i ? Tr("this line can never run")
                      : Format(Tr("this line and the lines down to line {1} can never run"),
                               LineNumber(last)));
    } else {
      c.Add(i, Severity::kWarning,
            last == i ? Format(Tr("this line can never run: {1}"), why)
                      : Format(Tr("this line and the lines down to line {1} can never run: {2}"),
                               LineNumber(last), why));
    }
    i = last + 1;
  }
}

std::vector<std::optional<Finding>> NeverRunLines(ProgramList program) {
  CheckContext c(std::move(program));
  FindErrors(c);
  FindUnreachable(c);
  std::vector<std::optional<Finding>> never(size_t(c.Count()));
  if (c.fractional_goto || c.Count() == 0) return never;
  std::vector<const Finding*> said(size_t(c.Count()), nullptr);
  for (const Finding& f : c.findings) {
    if (f.family == kUnreachable) said[size_t(f.line - 1)] = &f;
  }
  // Each stretch of unreached lines has one finding, at its first line that
  // is not empty; a stretch of empty lines alone has none of its own.
  const std::vector<bool> reached = Reached(c);
  for (int i = 0; i < c.Count();) {
    if (reached[size_t(i)]) {
      ++i;
      continue;
    }
    int end = i;
    const Finding* finding = nullptr;
    for (; end < c.Count() && !reached[size_t(end)]; ++end) {
      if (!finding) finding = said[size_t(end)];
    }
    const Finding alone{i + 1, Severity::kWarning, Tr("this line can never run"), 0, kUnreachable};
    for (; i < end; ++i) never[size_t(i)] = finding ? *finding : alone;
  }
  return never;
}

}  // namespace lns
