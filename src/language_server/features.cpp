// Diagnostics, hover, inlay hints, definition, semantic tokens, folding
// ranges and document symbols.
#include "language_server/features.h"

#include <algorithm>

#include "base/visible_text.h"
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

struct Block {
  int first, last;
  PartnerRow::Block kind;
};

// The If blocks and Do loops as the scans match them, by first line.
std::vector<Block> Blocks(const OpenDocument& d) {
  std::vector<Block> blocks;
  const ScriptAnalysis& a = d.analysis;
  for (int i = 0; i < CountLines(d); ++i) {
    for (const PartnerRow& p : RowOf(a.program.OperationAt(i).statement).partners) {
      if (p.block == PartnerRow::kNoBlock) continue;
      if (const int last = PartnerLine(a, i, p); last > i) blocks.push_back({i, last, p.block});
    }
  }
  return blocks;
}

json Symbol(const OpenDocument& d, const Block& b) {
  constexpr int kNamespace = 3, kBoolean = 17;  // the protocol's symbol kinds
  const bool loop = b.kind == PartnerRow::kDoLoop;
  json range = {{"start", PositionJson(d, b.first, 0)}, {"end", LineRange(d, b.last)["end"]}};
  return {{"name", VisibleText(d.analysis.program.Line(b.first))},
          {"detail", (loop ? "Do loop, lines " : "If block, lines ") + LineNumber(b.first) + "-" +
                         LineNumber(b.last)},
          {"kind", loop ? kNamespace : kBoolean},
          {"range", range},
          {"selectionRange", LineRange(d, b.first)},
          {"children", json::array()}};
}

}  // namespace

int IntegerOf(const json& number) {
  if (number.is_number_unsigned() && number.get<uint64_t>() <= uint64_t(INT32_MAX)) {
    return int(number.get<uint64_t>());
  }
  if (number.is_number_integer() && !number.is_number_unsigned() &&
      number.get<int64_t>() >= INT32_MIN && number.get<int64_t>() <= INT32_MAX) {
    return int(number.get<int64_t>());
  }
  throw BadParams("expected a whole number that fits 32 bits, got " + number.dump());
}

Position PositionOf(const json& position) {
  return {IntegerOf(position.at("line")), IntegerOf(position.at("character"))};
}

const json& SemanticTokenTypes() {
  // By ReadAs, from kTag on.
  static const json types = {"keyword", "variable", "operator", "number", "string"};
  return types;
}

json Diagnostics(const OpenDocument& d) {
  json out = json::array();
  for (const LineProblem& p : d.analysis.problems) {
    const int line = std::max(p.line - 1, 0);
    out.push_back({{"range", p.line == 0 ? RangeJson(d, 0, 0, 0) : LineRange(d, line)},
                   {"severity", 1},
                   {"source", "lns"},
                   {"code", d.read_only ? "load" : "pack"},
                   {"message", p.message.shown}});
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

std::string HoverText(const ScriptAnalysis& a, int i) {
  return DescribeLine(a, i);
}

json Hover(const OpenDocument& d, const json& params) {
  const int i = LineAt(d, params);
  if (i == kNone) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", HoverText(d.analysis, i)}}},
          {"range", LineRange(d, i)}};
}

json InlayHints(const OpenDocument& d, const json& params) {
  const json& range = params.at("range");
  const int first = std::max(PositionOf(range.at("start")).line, 0);
  const int last = std::min(PositionOf(range.at("end")).line, CountLines(d) - 1);
  json hints = json::array();
  for (int i = first; i <= last; ++i) {
    hints.push_back(
        {{"position", PositionJson(d, i, 0)}, {"label", LineNumber(i)}, {"paddingRight", true}});
    // Where a line that moves the run without a scan (a Go to) leads.
    const StatementRow& row = RowOf(d.analysis.program.OperationAt(i).statement);
    if (row.kind != StatementKind::kMoves) continue;
    const int to = DefinitionOf(d.analysis, i);
    if (to == kNone) continue;
    hints.push_back({{"position", LineRange(d, i)["end"]},
                     {"label", "→ " + Excerpt(d.analysis.program.Line(to))},
                     {"paddingLeft", true}});
  }
  return hints;
}

json Definition(const OpenDocument& d, const json& params) {
  const int i = LineAt(d, params);
  const int to = i == kNone ? kNone : DefinitionOf(d.analysis, i);
  if (to == kNone) return nullptr;
  return {{"uri", params.at("textDocument").at("uri")}, {"range", LineRange(d, to)}};
}

json SemanticTokens(const OpenDocument& d, const json&) {
  json data = json::array();
  int previous_line = 0, previous_start = 0;
  for (int i = 0; i < CountLines(d); ++i) {
    const TextView line = DocumentLine(d, i);
    for (const Span& s : ReadCharacters(d.analysis.program, i)) {
      const int start = Utf16Column(line, s.from);
      const int length = Utf16Column(line, s.to) - start;
      data.push_back(i - previous_line);
      data.push_back(i == previous_line ? start - previous_start : start);
      data.push_back(length);
      data.push_back(int(s.as) - int(ReadAs::kTag));
      data.push_back(0);
      previous_line = i;
      previous_start = start;
    }
  }
  return {{"data", std::move(data)}};
}

json FoldingRanges(const OpenDocument& d, const json&) {
  json ranges = json::array();
  for (const Block& b : Blocks(d)) {
    ranges.push_back({{"startLine", b.first}, {"endLine", b.last}, {"kind", "region"}});
  }
  return ranges;
}

json DocumentSymbols(const OpenDocument& d, const json&) {
  // Each block under the innermost one that holds it whole; a block that the
  // scans let overlap another goes beside it.
  json roots = json::array();
  std::vector<std::pair<int, json*>> open;  // last line, symbol
  for (const Block& b : Blocks(d)) {
    while (!open.empty() && b.last > open.back().first) open.pop_back();
    json& siblings = open.empty() ? roots : (*open.back().second)["children"];
    siblings.push_back(Symbol(d, b));
    open.push_back({b.last, &siblings.back()});
  }
  return roots;
}

}  // namespace lns
