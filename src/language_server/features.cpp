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

TextView DocumentLine(const OpenDocument& d, int line) {
  const std::vector<Text>& lines = d.text.lines();
  return line >= 0 && size_t(line) < lines.size() ? TextView(lines[size_t(line)]) : TextView();
}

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
  const int line = PositionOf(params.at("position")).line;
  return line >= 0 && line < CountLines(d) ? line : kNone;
}

std::string Excerpt(TextView line) {
  return VisibleText(Left(line, kHintCharacters)) + (line.size() > kHintCharacters ? "…" : "");
}

// What the scans of the runner find from the line at `index`, for its hover.
std::string ScanText(const OpenDocument& d, int i) {
  const ScriptAnalysis& a = d.analysis;
  const auto line = [](int index) {
    return index == kNone ? std::string("none: the scan runs off the program")
                          : "line " + LineNumber(index);
  };
  switch (a.program.KindsAt(i).statement) {
    case Statement::kIf: {
      std::string text = "Its block ends at " + line(a.scans.IfEnd(i));
      if (a.scans.IfElse(i) != kNone) text += ", its Else is line " + LineNumber(a.scans.IfElse(i));
      if (a.scans.IfFailsTo(i) != kNone) {
        text += "; when the condition fails, the run goes on after line " +
                LineNumber(a.scans.IfFailsTo(i));
      }
      return text + ".";
    }
    case Statement::kElse:
      return "Its If line (the scan back): " + line(a.scans.ElseIfLine(i)) +
             "; when its condition holds the run goes on after " + line(a.scans.NextEnd(i)) + ".";
    case Statement::kEndIf:
      return a.if_of_end[size_t(i)] == kNone
                 ? ""
                 : "Ends the block of the If at line " + LineNumber(a.if_of_end[size_t(i)]) + ".";
    case Statement::kDo:
      return a.loop_of_do[size_t(i)] == kNone
                 ? "No Loop line's scan comes back to it."
                 : "Its loop ends at line " + LineNumber(a.loop_of_do[size_t(i)]) + ".";
    case Statement::kLoop:
      return "Goes back to the Do at " + line(a.scans.LoopTarget(i)) +
             "; the run goes on with the line after it.";
    case Statement::kExitDo:
      return "Goes on after the Loop at " + line(a.scans.ExitDoTarget(i)) + ".";
    default:
      return "";
  }
}

// The line that the run goes to, or whose scan the line ends, from `index`.
int DefinitionOf(const OpenDocument& d, int i) {
  const ScriptAnalysis& a = d.analysis;
  switch (a.program.KindsAt(i).statement) {
    case Statement::kGoTo:
      return GoToLineOf(a.program, i);
    case Statement::kLoop:
      return a.scans.LoopTarget(i);
    case Statement::kExitDo:
      return a.scans.ExitDoTarget(i);
    case Statement::kElse:
      return a.scans.ElseIfLine(i);
    case Statement::kEndIf:
      return a.if_of_end[size_t(i)];
    default:
      return kNone;
  }
}

}  // namespace

json Diagnostics(const OpenDocument& d) {
  json out = json::array();
  for (const PackProblem& p : d.analysis.problems) {
    const int line = std::max(p.problem.line - 1, 0);
    json range = p.problem.line == 0 ? RangeJson(d, 0, 0, 0) : LineRange(d, line);
    if (p.column > 0) range = RangeJson(d, line, p.column - 1, p.column);
    out.push_back({{"range", range},
                   {"severity", 1},
                   {"source", "lns"},
                   {"code", d.read_only ? "load" : "pack"},
                   {"message", p.problem.message.shown}});
  }
  for (const Finding& f : d.analysis.findings) {
    static constexpr int kSeverity[] = {1, 2, 3};  // error, warning, information
    const int line = f.line - 1;
    json range = LineRange(d, line);
    if (f.column > 0) range["start"] = PositionJson(d, line, size_t(f.column - 1));
    out.push_back({{"range", range},
                   {"severity", kSeverity[int(f.severity)]},
                   {"source", "lns"},
                   {"code", f.family},
                   {"message", f.message}});
  }
  return out;
}

json Hover(const OpenDocument& d, const json& params) {
  const int i = LineAt(d, params);
  if (i == kNone) return nullptr;
  std::string value = DescribeLine(d.analysis.program, i);
  for (const std::string& more : {ScanText(d, i), MovedTargetNote(d, i)}) {
    if (!more.empty()) value += "\n\n" + more;
  }
  return {{"contents", {{"kind", "markdown"}, {"value", value}}}, {"range", LineRange(d, i)}};
}

json InlayHints(const OpenDocument& d, const json& params) {
  const json& range = params.at("range");
  const int first = std::max(PositionOf(range.at("start")).line, 0);
  const int last = std::min(PositionOf(range.at("end")).line, CountLines(d) - 1);
  json hints = json::array();
  for (int i = first; i <= last; ++i) {
    if (d.settings->line_number_hints) {
      hints.push_back(
          {{"position", PositionJson(d, i, 0)}, {"label", LineNumber(i)}, {"paddingRight", true}});
    }
    if (d.analysis.program.KindsAt(i).statement != Statement::kGoTo) continue;
    const int to = DefinitionOf(d, i);
    if (to == kNone) continue;
    hints.push_back({{"position", LineRange(d, i)["end"]},
                     {"label", "→ " + Excerpt(d.analysis.program.LineAt(to))},
                     {"paddingLeft", true}});
  }
  return hints;
}

json Definition(const OpenDocument& d, const json& params) {
  const int i = LineAt(d, params);
  const int to = i == kNone ? kNone : DefinitionOf(d, i);
  if (to == kNone) return nullptr;
  return {{"uri", params.at("textDocument").at("uri")}, {"range", LineRange(d, to)}};
}

}  // namespace lns
