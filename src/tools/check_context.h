// What the three passes of lns check share: the program as the runner holds
// it, where its scans end, trial runs of single lines, what the earlier
// passes found, and the wording every pass uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "lang/statements.h"
#include "tools/check.h"
#include "tools/line_trial.h"
#include "tools/scan_pairs.h"

namespace lns {

/// What a finding says, and the column (from 1) it is about; 0 for the whole line.
struct Said {
  Said(std::string text, size_t at = 0, Remedy fix = Remedy::kNone)
      : message(std::move(text)), column(at), remedy(fix) {}
  Said(const char* text) : Said(std::string(text)) {}
  std::string message;
  size_t column;
  Remedy remedy;
  std::vector<RelatedLine> related;  // the other lines it names, as notes of their own
};

struct CheckContext {
  explicit CheckContext(ProgramList program);

  int Count() const { return trial.list().CountLines(); }
  WideLine Line(int index) const { return trial.list().Line(index); }
  const Operation& OperationAt(int index) const { return trial.list().OperationAt(index); }
  Statement StatementAt(int index) const { return OperationAt(index).statement; }
  const StatementRow& RowAt(int index) const { return RowOf(StatementAt(index)); }
  StatementKind KindAt(int index) const { return RowAt(index).kind; }
  /// The line a partner of the line at `index` names; kNone for none.
  int PartnerOf(int index, Partner partner) const { return trial.list().PartnerOf(index, partner); }
  /// A finding about the line at `index`; `column` (from 1) when it is about
  /// a position in the line.
  void Add(int index, Severity severity, std::string message, size_t column = 0,
           Remedy remedy = Remedy::kNone) {
    findings.push_back({index + 1, severity, std::move(message), int(column), family, remedy, {}});
  }
  void Add(int index, Severity severity, Said said) {
    Add(index, severity, std::move(said.message), said.column, said.remedy);
    findings.back().related = std::move(said.related);
  }
  /// What the scans of the program pass over (worked out when first asked).
  const ScanPairs& Pairs() const {
    if (!pairs) pairs.emplace(trial.list());
    return *pairs;
  }

  LineTrial trial;              // holds the program as the runner does; runs single lines
  std::vector<bool> error;      // by line: the errors pass found one
  std::vector<bool> stored;     // by line: its trial run stored a value
  std::vector<int> if_of_else;  // by line: an If whose first scan keeps it as its Else, or kNone
  /// By line: the first If at or below it whose block has an Else line (such
  /// an If takes over the pending jump of a block around it), or kNone.
  std::vector<int> next_if_with_else;
  /// By line: a Go to, Exit Do or Loop may lead to it.
  std::vector<bool> jumped_to;
  bool fractional_goto = false;  // some Go to target has a fraction
  std::vector<Finding> findings;
  /// The family of the rule whose findings are being added.
  std::string_view family;
  mutable std::optional<ScanPairs> pairs;  // Pairs(), once asked for
};

/// The errors: what stops the run whenever the line runs. Fills `error`,
/// `stored` and `fractional_goto` for the passes after it.
void FindErrors(CheckContext& c);

/// The warnings: lines and blocks that run other than they look.
void FindWarnings(CheckContext& c);

/// The lines that no run can reach.
void FindUnreachable(CheckContext& c);

// ---- Shared by the passes ------------------------------------------------------

/// A text as the findings quote it, control characters made visible.
std::string Quote(TextView text);

/// A statement's name in the user's language, as in "runs as message".
std::string RunsAs(Statement statement);

/// The number (from 1) of the line at an index.
std::string LineNumber(int index);

/// A note about the line at `index`, for a finding that names it.
RelatedLine NoteAt(int index, std::string message);

/// " (type mismatch)": the failure's name after a message.
std::string FailureSuffix(Failure failure);
std::string FailureSuffix(const RunError& e);

/// What the operand cell keeps of a line after the tail cut of n characters
/// (the Go to target, the plain assignment's value); nothing when it fails.
std::optional<Text> TailCut(TextView line, size_t n);

/// The target of the Go to line at `index`, read as a number; nothing when
/// its cut or reading fails.
std::optional<double> GoToTarget(const CheckContext& c, int index);

/// The rows of the statements written as a keyword alone ("Do", "End If").
template <class Each>
void ForEachKeyword(Each&& each) {
  for (const StatementRow& row : Rows()) {
    if (!row.keyword.empty()) each(row);
  }
}

}  // namespace lns
