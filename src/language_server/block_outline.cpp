// Folding ranges and document symbols.
#include "language_server/block_outline.h"

#include <vector>

#include "base/visible_text.h"
#include "language_server/line_reading.h"

namespace lns {

using nlohmann::json;

namespace {

struct Block {
  int first, last;
  PartnerRow::Block kind;
};

// The If blocks and Do loops as the scans match them, by first line: each
// line and the partner with which its row bounds a block.
std::vector<Block> Blocks(const OpenDocument& d) {
  std::vector<Block> blocks;
  const ScriptAnalysis& a = d.analysis;
  for (int i = 0; i < a.program.CountLines(); ++i) {
    for (const PartnerRow& p : RowOf(a.program.OperationAt(i).statement).partners) {
      if (p.block == PartnerRow::kNoBlock) continue;
      if (const int last = PartnerLine(a, i, p); last > i) blocks.push_back({i, last, p.block});
    }
  }
  return blocks;
}

// The column (UTF-16) at the end of a line, before the carriage return that ends it.
int LineEnd(const OpenDocument& d, int line) {
  const TextView text = DocumentLine(d, line);
  return Utf16Column(text, text.size() - (text.ends_with(U'\r') ? 1 : 0));
}

}  // namespace

JsonText FoldingRanges(const OpenDocument& d, const json&) {
  JsonWriter w;
  w.OpenList();
  for (const Block& b : Blocks(d)) {
    if (b.last - 1 <= b.first) continue;  // nothing between the two lines to fold
    w.OpenObject().Key("startLine").Number(b.first).Key("endLine").Number(b.last - 1);
    w.Key("kind").String("region").CloseObject();
  }
  return w.CloseList().Take();
}

JsonText DocumentSymbols(const OpenDocument& d, const json&) {
  // Each block under the innermost one that holds it whole; a block that the
  // scans let overlap another goes beside it.
  const std::vector<Block> blocks = Blocks(d);
  std::vector<std::vector<size_t>> children(blocks.size());
  std::vector<size_t> roots, open;
  for (size_t i = 0; i < blocks.size(); ++i) {
    while (!open.empty() && blocks[i].last > blocks[open.back()].last) open.pop_back();
    (open.empty() ? roots : children[open.back()]).push_back(i);
    open.push_back(i);
  }
  constexpr int kNamespace = 3, kBoolean = 17;  // the protocol's symbol kinds
  JsonWriter w;
  const auto begin = [&](size_t i) {
    const Block& b = blocks[i];
    w.OpenObject().Key("name").String(VisibleText(d.analysis.program.Line(b.first)));
    w.Key("kind").Number(b.kind == PartnerRow::kDoLoop ? kNamespace : kBoolean);
    w.Key("range").Range(b.first, 0, b.last, LineEnd(d, b.last));
    w.Key("selectionRange").Range(b.first, 0, b.first, LineEnd(d, b.first));
    if (!children[i].empty()) w.Key("children").OpenList();
  };
  const auto end = [&](size_t i) {
    if (!children[i].empty()) w.CloseList();
    w.CloseObject();
  };
  w.OpenList();
  std::vector<std::pair<size_t, size_t>> path;  // a symbol being written, its next child
  for (const size_t root : roots) {
    begin(root);
    path.push_back({root, 0});
    while (!path.empty()) {
      const auto [i, next] = path.back();
      if (next == children[i].size()) {
        end(i);
        path.pop_back();
        continue;
      }
      ++path.back().second;
      const size_t child = children[i][next];
      begin(child);
      path.push_back({child, 0});
    }
  }
  return w.CloseList().Take();
}

}  // namespace lns
