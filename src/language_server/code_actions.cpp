// Code actions, made by the tools' fixes and renumbering.
#include "language_server/code_actions.h"

#include "tools/fixes.h"
#include "tools/renumber.h"

namespace lns {

using nlohmann::json;

namespace {

json TextEdit(const OpenDocument& d, int line, size_t column, size_t length, TextView text) {
  return {{"range", RangeJson(d, line, column - 1, column - 1 + length)},
          {"newText", ToUtf8(text)}};
}

json WorkspaceEdit(const std::string& uri, json edits) {
  return {{"changes", {{uri, std::move(edits)}}}};
}

// The line as the document has it, without the carriage return that ends it.
TextView WithoutReturn(TextView line) {
  return line.ends_with(U'\r') ? line.substr(0, line.size() - 1) : line;
}

// The diagnostics of the request's context that a finding sent.
json DiagnosticsOf(const Finding& f, const json& context) {
  json sent = json::array();
  for (const json& diagnostic : context.value("diagnostics", json::array())) {
    if (diagnostic.at("range").at("start").at("line") == f.line - 1 &&
        diagnostic.value("message", "") == f.message) {
      sent.push_back(diagnostic);
    }
  }
  return sent;
}

void AddQuickFixes(const OpenDocument& d, const std::string& uri, const json& params,
                   json& actions) {
  const int first = PositionOf(params.at("range").at("start")).line;
  const int last = PositionOf(params.at("range").at("end")).line;
  for (const Finding& f : d.analysis.findings) {
    const int line = f.line - 1;
    if (line < first || line > last) continue;
    const Text program_line(d.analysis.program.LineAt(line));
    // A line the code page changes is not the editor's line: no fix then.
    if (WithoutReturn(DocumentLine(d, line)) != program_line) continue;
    const std::optional<LineEdit> edit = FixOf(f, program_line);
    if (!edit) continue;
    actions.push_back({{"title", FixTitle(f, program_line, *edit)},
                       {"kind", "quickfix"},
                       {"isPreferred", true},
                       {"diagnostics", DiagnosticsOf(f, params.value("context", json::object()))},
                       {"edit", WorkspaceEdit(uri, {TextEdit(d, line, edit->column, edit->length,
                                                             edit->text)})}});
  }
}

std::string RenumberTitle(const Renumbering& r) {
  const size_t n = r.changes.size();
  std::string title = "Renumber " + std::to_string(n) +
                      (n == 1 ? " Go to target" : " Go to targets") +
                      " for the lines inserted or deleted above them";
  for (const LostTarget& lost : r.lost) {
    title += "; line " + std::to_string(lost.line + 1) + ": " + LostTargetMessage(lost);
  }
  return title;
}

void AddRenumbering(const OpenDocument& d, const std::string& uri, json& actions) {
  const std::optional<std::vector<Text>> now = ProgramLines(d.analysis);
  if (d.read_only || !now || !d.numbered || *now == *d.numbered) return;
  const std::vector<Text>& lines = *now;
  const std::vector<Text>& since = *d.numbered;
  const Renumbering r = Renumber(lines, MapEdit(since, lines));
  if (r.changes.empty()) return;
  json edits = json::array();
  for (const TargetChange& c : r.changes) {
    if (WithoutReturn(DocumentLine(d, c.line)) != lines[size_t(c.line)]) return;
    edits.push_back(TextEdit(d, c.line, c.column, c.length, c.digits));
  }
  actions.push_back(
      {{"title", RenumberTitle(r)},
       {"kind", "refactor.rewrite"},
       {"edit", WorkspaceEdit(uri, std::move(edits))},
       {"command",
        {{"title", "Renumbered"}, {"command", kRenumberedCommand}, {"arguments", {uri}}}}});
}

}  // namespace

std::optional<std::vector<Text>> ProgramLines(const ScriptAnalysis& analysis) {
  if (!analysis.problems.empty()) return std::nullopt;
  std::vector<Text> lines;
  const int count = analysis.program.CountLines();
  lines.reserve(size_t(count));
  for (int i = 0; i < count; ++i) lines.emplace_back(analysis.program.LineAt(i));
  return lines;
}

json CodeActions(const OpenDocument& d, const json& params) {
  const std::string uri = params.at("textDocument").at("uri");
  json actions = json::array();
  AddQuickFixes(d, uri, params, actions);
  AddRenumbering(d, uri, actions);
  return actions;
}

void KeepNumbering(OpenDocument& d) {
  if (!d.numbered) d.numbered = ProgramLines(d.analysis);
}

}  // namespace lns
