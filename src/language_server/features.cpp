// Diagnostics, hover, inlay hints and definition.
#include "language_server/features.h"

#include <algorithm>

#include "base/visible_text.h"
#include "language_server/code_actions.h"
#include "language_server/line_reading.h"
#include "tools/check_context.h"

namespace lns {

using nlohmann::json;

namespace {

// The number of characters of a hint that shows the start of another line.
constexpr size_t kHintCharacters = 24;

int CountLines(const OpenDocument& d) {
  return d.analysis.program.CountLines();
}

}  // namespace

// The view points into the document's own text, so it must not be kept across an edit. A line
// outside the document gives an empty view.
TextView DocumentLine(const OpenDocument& d, int line) {
  const std::vector<Text>& lines = d.text.lines();
  return line >= 0 && size_t(line) < lines.size() ? TextView(lines[size_t(line)]) : TextView();
}

// Takes a character index and converts it to the UTF-16 column that the protocol counts.
json PositionJson(const OpenDocument& d, int line, size_t index) {
  return {{"line", line}, {"character", Utf16Column(DocumentLine(d, line), index)}};
}

json RangeJson(const OpenDocument& d, int line, size_t from, size_t to) {
  return {{"start", PositionJson(d, line, from)}, {"end", PositionJson(d, line, to)}};
}

namespace {

// The whole of a line, without the carriage return that ends it.
json LineRange(const OpenDocument& d, int line) {
  const TextView text = DocumentLine(d, line);
  return RangeJson(d, line, 0, text.size() - (text.ends_with(U'\r') ? 1 : 0));
}

// The program line under a request's position, or kNone.
int LineAt(const OpenDocument& d, const json& params) {
  // Checked against the analyzed program's line count, so that the callers can index the analysis
  // with the result.
  const int line = PositionOf(params.at("position")).line;
  return line >= 0 && line < CountLines(d) ? line : kNone;
}

std::string Excerpt(TextView line) {
  return VisibleText(Left(line, kHintCharacters)) + (line.size() > kHintCharacters ? "…" : "");
}

}  // namespace

json Diagnostics(const OpenDocument& d) {
  json out = json::array();
  for (const PackProblem& p : d.analysis.problems) {
    // Problem lines count from 1, and 0 marks a problem that belongs to no line: it is shown as an
    // empty range at the start of the document.
    const int line = std::max(p.problem.line - 1, 0);
    json range = p.problem.line == 0 ? RangeJson(d, 0, 0, 0) : LineRange(d, line);
    // A column, counted from 1, narrows the range to that one character: column 3 covers indexes 2
    // to 3. Without one the whole line stays marked.
    if (p.column > 0) range = RangeJson(d, line, p.column - 1, p.column);
    out.push_back({{"range", range},
                   {"severity", 1},
                   {"source", "lns"},
                   {"code", d.read_only ? "load" : "pack"},
                   {"message", p.problem.message.shown}});
  }
  for (const Finding& f : d.analysis.findings) {
    // Indexed by the severity's integer value, so the order here must match the order of the
    // enumeration.
    static constexpr int kSeverity[] = {1, 2, 3};  // error, warning, information
    const int line = f.line - 1;
    json range = LineRange(d, line);
    // Only the start moves: a finding with a column is marked from there to the end of its line.
    if (f.column > 0) range["start"] = PositionJson(d, line, size_t(f.column - 1));
    out.push_back({{"range", range},
                   {"severity", kSeverity[int(f.severity)]},
                   {"source", "lns"},
                   {"code", f.family},
                   {"message", f.message}});
  }
  return out;
}

std::string HoverText(const ScriptAnalysis& a, int i) {
  return DescribeLine(a, i);
}

json Hover(const OpenDocument& d, const json& params) {
  const int i = LineAt(d, params);
  // A null result tells the editor that there is nothing to show here.
  if (i == kNone) return nullptr;
  std::string value = HoverText(d.analysis, i);
  // The empty line makes the note a Markdown paragraph of its own.
  if (const std::string moved = MovedTargetNote(d, i); !moved.empty()) value += "\n\n" + moved;
  return {{"contents", {{"kind", "markdown"}, {"value", value}}}, {"range", LineRange(d, i)}};
}

json InlayHints(const OpenDocument& d, const json& params) {
  // The editor asks for a range of lines, which is cut to the lines of the program; if nothing is
  // left, the loop does not run and the result is an empty array.
  const json& range = params.at("range");
  const int first = std::max(PositionOf(range.at("start")).line, 0);
  const int last = std::min(PositionOf(range.at("end")).line, CountLines(d) - 1);
  json hints = json::array();
  for (int i = first; i <= last; ++i) {
    if (d.settings->line_number_hints) {
      hints.push_back(
          {{"position", PositionJson(d, i, 0)}, {"label", LineNumber(i)}, {"paddingRight", true}});
    }
    // Where a line that moves the run without a scan (a Go to) leads.
    const StatementRow& row = RowOf(d.analysis.program.OperationAt(i).statement);
    // The row's kind decides, so a statement of another kind gets no arrow even if a definition
    // could be found for it.
    if (row.kind != StatementKind::kMoves) continue;
    const int to = DefinitionOf(d.analysis, i);
    if (to == kNone) continue;
    // Placed at the end that LineRange gives, which is before a carriage return, with the start of
    // the target line as its label.
    hints.push_back({{"position", LineRange(d, i)["end"]},
                     {"label", "→ " + Excerpt(d.analysis.program.Line(to))},
                     {"paddingLeft", true}});
  }
  return hints;
}

json Definition(const OpenDocument& d, const json& params) {
  const int i = LineAt(d, params);
  // The lookup is the one the arrow hints use, so both lead to the same line.
  const int to = i == kNone ? kNone : DefinitionOf(d.analysis, i);
  if (to == kNone) return nullptr;
  // The target is in the same document, so the request's own URI is sent back.
  return {{"uri", params.at("textDocument").at("uri")}, {"range", LineRange(d, to)}};
}

}  // namespace lns
