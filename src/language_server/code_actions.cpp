// Code actions, made by the tools' fixes and renumbering.
#include "language_server/code_actions.h"

#include <algorithm>

#include "base/visible_text.h"
#include "tools/check_context.h"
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

// One fix of a line: its edits (columns from 1, none overlapping), what it
// does, and the diagnostic it answers (its line and message).
struct LineFix {
  int line;
  std::vector<LineEdit> edits;
  std::string title;
  std::string message;
};

// The fixes of the lines from `first` to `last`: the one right edit of each
// finding that has one, and the character the code page holds for one it
// cannot hold.
std::vector<LineFix> FixesOf(const OpenDocument& d, int first, int last) {
  std::vector<LineFix> fixes;
  for (const PackProblem& p : d.analysis.problems) {
    const int line = p.problem.line - 1;
    if (!p.meant || line < first || line > last) continue;
    const Text& program_line = d.text.lines()[size_t(line)];
    const char32_t typed = program_line[p.column - 1];
    LineFix fix{
        line,
        {},
        Format(Tr("Write {1} ({2}), which {3} holds, for {4} ({5})"), Quote(Text(1, *p.meant)),
               CodePoint(*p.meant), d.settings->encoding, Quote(Text(1, typed)), CodePoint(typed)),
        p.problem.message.shown};
    for (size_t i = 0; i < program_line.size(); ++i) {
      if (program_line[i] == typed) fix.edits.push_back({i + 1, 1, Text(1, *p.meant)});
    }
    fixes.push_back(std::move(fix));
  }
  for (const Finding& f : d.analysis.findings) {
    const int line = f.line - 1;
    if (line < first || line > last) continue;
    const Text program_line(d.analysis.program.LineAt(line));
    // A line the code page changes is not the editor's line: no fix then.
    if (WithoutReturn(DocumentLine(d, line)) != program_line) continue;
    const std::optional<LineEdit> edit = FixOf(f, program_line);
    if (!edit) continue;
    fixes.push_back({line, {*edit}, FixTitle(f, program_line, *edit), f.message});
  }
  std::stable_sort(fixes.begin(), fixes.end(),
                   [](const LineFix& a, const LineFix& b) { return a.line < b.line; });
  return fixes;
}

json TextEdits(const OpenDocument& d, const LineFix& fix) {
  json edits = json::array();
  for (const LineEdit& e : fix.edits) {
    edits.push_back(TextEdit(d, fix.line, e.column, e.length, e.text));
  }
  return edits;
}

// The diagnostics of the request's context that a fix answers.
json DiagnosticsOf(const LineFix& fix, const json& params) {
  json sent = json::array();
  const json* given = FindMember(params, "context.diagnostics");
  if (!given || !given->is_array()) return sent;
  for (const json& diagnostic : *given) {
    const json* line = FindMember(diagnostic, "range.start.line");
    const json* message = FindMember(diagnostic, "message");
    if (line && *line == fix.line && message && *message == fix.message) {
      sent.push_back(diagnostic);
    }
  }
  return sent;
}

// Whether the request asks for actions of `kind`: it names one that is the
// kind or holds it ("source" holds "source.fixAll.lns"), or, unless the kind
// must be asked for by name, it names none.
bool Wanted(const json& params, std::string_view kind, bool by_name = false) {
  const json* only = FindMember(params, "context.only");
  if (!only || !only->is_array()) return !by_name;
  for (const json& k : *only) {
    if (!k.is_string()) continue;
    const std::string& wanted = k.get_ref<const std::string&>();
    if (kind == wanted || (kind.starts_with(wanted) && kind[wanted.size()] == '.')) return true;
  }
  return false;
}

void AddQuickFixes(const OpenDocument& d, const std::string& uri, const json& params,
                   json& actions) {
  const Range range = RangeMember(params, "range");
  for (const LineFix& fix : FixesOf(d, range.start.line, range.end.line)) {
    actions.push_back({{"title", fix.title},
                       {"kind", "quickfix"},
                       {"isPreferred", true},
                       {"diagnostics", DiagnosticsOf(fix, params)},
                       {"edit", WorkspaceEdit(uri, TextEdits(d, fix))}});
  }
}

// Every fix of the document at once, a line's fixes after its first kept
// where their edits do not overlap.
void AddFixAll(const OpenDocument& d, const std::string& uri, json& actions) {
  json edits = json::array();
  int line = -1;
  size_t fixed_to = 0;  // the column after the last edit kept on the line
  size_t count = 0;
  for (const LineFix& fix : FixesOf(d, 0, d.analysis.program.CountLines() - 1)) {
    if (fix.line != line) line = fix.line, fixed_to = 0;
    const bool overlaps = std::any_of(fix.edits.begin(), fix.edits.end(),
                                      [&](const LineEdit& e) { return e.column < fixed_to; });
    if (overlaps) continue;
    for (const LineEdit& e : fix.edits) fixed_to = std::max(fixed_to, e.column + e.length);
    for (json& e : TextEdits(d, fix)) edits.push_back(std::move(e));
    ++count;
  }
  if (count == 0) return;
  actions.push_back({{"title", count == 1 ? std::string(Tr("Fix the one fixable finding"))
                                          : Format(Tr("Fix all {1} fixable findings"), count)},
                     {"kind", kFixAllKind},
                     {"edit", WorkspaceEdit(uri, std::move(edits))}});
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
  if (d.read_only || !d.analysis.whole) return;
  const std::vector<Text>& text = d.text.lines();
  const std::vector<int> moved = d.followed.TargetLinesNow(text);
  // Most of the time no target moved, and the program's lines need no copy.
  bool any = false;
  for (size_t i = 0; i < moved.size() && !any; ++i) {
    if (moved[i] == FollowedLines::kNotFollowed) continue;
    any = moved[i] == FollowedLines::kDeleted ||
          WholeTarget(WithoutReturn(text[i])) != std::optional<int>(moved[i] + 1);
  }
  if (!any) return;
  std::vector<Text> lines;
  const int count = d.analysis.program.CountLines();
  lines.reserve(size_t(count));
  for (int i = 0; i < count; ++i) lines.emplace_back(d.analysis.program.LineAt(i));
  // Each Go to line's target follows the line it named when it was written.
  const Renumbering r =
      Renumber(lines, [&](double number, int i) -> std::optional<std::variant<int, LostReason>> {
        const int now = moved[size_t(i)];
        if (now == FollowedLines::kNotFollowed) return std::nullopt;
        if (now == FollowedLines::kDeleted) return LostReason::kDeleted;
        if (number == now + 1) return std::nullopt;
        return now + 1;
      });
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

std::string MovedTargetNote(const OpenDocument& d, int index) {
  if (d.read_only) return {};
  const std::vector<int> moved = d.followed.TargetLinesNow(d.text.lines());
  const int now = moved[size_t(index)];
  if (now == FollowedLines::kNotFollowed) return {};
  const std::optional<int> written = WholeTarget(WithoutReturn(d.text.lines()[size_t(index)]));
  if (!written || now + 1 == *written) return {};
  if (now == FollowedLines::kDeleted) {
    return Format(Tr("It was written for a line that has been deleted since: line {1} is "
                     "another line now."),
                  *written);
  }
  return Format(Tr("It was written for the line that is line {1} now: renumbering the Go to "
                   "targets (a code action) makes it Go to {1}."),
                now + 1);
}

json CodeActions(const OpenDocument& d, const json& params) {
  const std::string uri = TextMember(params, "textDocument.uri");
  json actions = json::array();
  if (Wanted(params, "quickfix")) AddQuickFixes(d, uri, params, actions);
  if (Wanted(params, "refactor.rewrite")) AddRenumbering(d, uri, actions);
  if (Wanted(params, kFixAllKind, true)) AddFixAll(d, uri, actions);
  return actions;
}

}  // namespace lns
