// The warnings of lns check about If blocks as the If scans find them: lines
// they count that run as no block line, blocks nested two deep, End lines
// taken for End If, Else lines whose fallback stops early or whose scan
// back finds no If.
#include "tools/check_warnings.h"

namespace lns {

bool WarnBlockLine(CheckContext& c, int index, TextView line) {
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

namespace {

// A block nested two deep in the block of the If at `index`, whose scans
// take the Else and End If lines after it for their own; told once per block.
void WarnTwoDeep(CheckContext& c, int index, std::vector<bool>& told) {
  const int deep = c.PartnerOf(index, Partner::kIfTwoDeep);
  if (deep == kNone || told[size_t(deep)]) return;
  told[size_t(deep)] = true;
  const int end = c.PartnerOf(index, Partner::kIfEnd),
            else_line = c.PartnerOf(index, Partner::kIfElse);
  Said said(Format(Tr("this If block is nested two levels deep in the block of line {1}, whose If "
                      "scans do not pass over it: they take the Else and End If lines after its "
                      "End If for their own"),
                   LineNumber(index)));
  if (else_line != kNone && else_line > deep) {
    said.related.push_back(
        NoteAt(else_line,
               Format(Tr("the If scan of line {1} takes this line for the Else of its own block"),
                      LineNumber(index))));
  }
  if (end != kNone) {
    said.related.push_back(NoteAt(
        end, Format(Tr("the If scan of line {1} takes this line for the end of its own block"),
                    LineNumber(index))));
  }
  c.Add(deep, Severity::kWarning, std::move(said));
}

// An End line that the scans of the If at `index` take for its End If: "If …
// / End / End If" is no mistake, since the run goes on after the End If all
// the same. Told once per End line.
void WarnEndForEndIf(CheckContext& c, int index, std::vector<bool>& told) {
  const int end = c.PartnerOf(index, Partner::kIfEnd);
  const bool end_if_follows = end + 1 < c.Count() && c.StatementAt(end + 1) == Statement::kEndIf &&
                              c.OperationAt(end + 1).block == BlockLine::kEnd;
  if (c.StatementAt(end) != Statement::kEnd || told[size_t(end)] || end_if_follows) return;
  told[size_t(end)] = true;
  Said said(Format(Tr("the If scans take this End line for the End If line of the block of line "
                      "{1}: they count every line that starts with 'En'"),
                   LineNumber(index)));
  said.related.push_back(
      NoteAt(index, Format(Tr("the block of this If line ends at the End line {1} for its scans"),
                           LineNumber(end))));
  c.Add(end, Severity::kWarning, std::move(said));
}

// The Else line of the block of the If at `index`, whose fallback (run after
// a block nested in the then-branch took the pending jump over) stops at a
// line starting with "En" inside the else-branch.
void WarnFallbackStopsEarly(CheckContext& c, int index) {
  const int else_line = c.PartnerOf(index, Partner::kIfElse);
  if (else_line == kNone) return;
  // A line that runs as another statement than Else has no fallback.
  const int fallback_end = c.PartnerOf(else_line, Partner::kElseEnd);
  const int inner = c.next_if_with_else[size_t(index) + 1];
  if (fallback_end == kNone || fallback_end >= c.PartnerOf(index, Partner::kIfEnd) ||
      inner == kNone || inner >= else_line) {
    return;
  }
  Said said(Format(Tr("after the block nested in the then-branch at line {1} has run, this Else "
                      "line runs its fallback, which stops at line {2} in the else-branch, so the "
                      "lines after it run too"),
                   LineNumber(inner), LineNumber(fallback_end)));
  said.related.push_back(
      NoteAt(fallback_end, Format(Tr("the fallback of the Else at line {1} stops at this line, the "
                                     "first below it that starts with 'En'"),
                                  LineNumber(else_line))));
  c.Add(else_line, Severity::kWarning, std::move(said));
}

}  // namespace

void WarnIfBlocks(CheckContext& c) {
  c.family = "if-block";
  std::vector<bool> two_deep_told(size_t(c.Count()), false), end_told(size_t(c.Count()), false);
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) != Statement::kIf || c.error[size_t(i)]) continue;
    WarnTwoDeep(c, i, two_deep_told);
    WarnEndForEndIf(c, i, end_told);
    WarnFallbackStopsEarly(c, i);
  }
}

void WarnElseLines(CheckContext& c) {
  c.family = "else-line";
  for (int i = 0; i < c.Count(); ++i) {
    if (c.StatementAt(i) != Statement::kElse || c.error[size_t(i)]) continue;
    const int if_line = c.PartnerOf(i, Partner::kIfLine);
    if (if_line == kNone) {
      const int owner = c.if_of_else[size_t(i)];
      Said said(Format(Tr("the If of line {1} passes over this Else line, so it does not run; "
                          "were it to run, its scan back would not count line {1} ({2} is not "
                          "'If') and would stop the run (invalid selection)"),
                       LineNumber(owner), Quote(Left(c.Line(owner).view(), cut::kBlockHead))));
      said.related.push_back(NoteAt(
          owner, Format(Tr("the If scan of this line takes the Else at line {1} for its block's"),
                        LineNumber(i))));
      c.Add(i, Severity::kWarning, std::move(said));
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

}  // namespace lns
