// Semantic tokens, whole, by range and as a delta.
#include "language_server/semantic_tokens.h"

#include <algorithm>
#include <string>

#include "language_server/line_reading.h"

namespace lns {

using nlohmann::json;

namespace {

// The tokens of lines `first` to `last`, as the protocol encodes them: five
// numbers each (line and start relative to the token before, length, type,
// modifiers), columns in UTF-16 code units.
std::vector<uint32_t> Tokens(const OpenDocument& d, int first, int last) {
  std::vector<uint32_t> data;
  int previous_line = 0, previous_start = 0;
  for (int i = std::max(first, 0); i <= std::min(last, d.analysis.program.CountLines() - 1); ++i) {
    const TextView line = DocumentLine(d, i);
    for (const Span& s : ReadCharacters(d.analysis.program, i)) {
      const int start = Utf16Column(line, s.from);
      const int length = Utf16Column(line, s.to) - start;
      data.push_back(uint32_t(i - previous_line));
      data.push_back(uint32_t(i == previous_line ? start - previous_start : start));
      data.push_back(uint32_t(length));
      data.push_back(uint32_t(int(s.as) - int(ReadAs::kTag)));
      data.push_back(0);
      previous_line = i;
      previous_start = start;
    }
  }
  return data;
}

void WriteData(JsonWriter& w, const uint32_t* from, const uint32_t* to) {
  w.Key("data").OpenList();
  for (const uint32_t* n = from; n != to; ++n) w.Number(*n);
  w.CloseList();
}

// The answer to a full request, remembered for the next delta request.
JsonText Whole(const OpenDocument& d, std::vector<uint32_t> data) {
  d.sent_tokens = std::move(data);
  ++d.sent_tokens_id;
  JsonWriter w;
  w.OpenObject().Key("resultId").String(std::to_string(d.sent_tokens_id));
  WriteData(w, d.sent_tokens.data(), d.sent_tokens.data() + d.sent_tokens.size());
  return w.CloseObject().Take();
}

}  // namespace

const json& SemanticTokenTypes() {
  // By ReadAs, from kTag on.
  static const json types = {"keyword", "variable", "operator", "number", "string"};
  return types;
}

JsonText SemanticTokensFull(const OpenDocument& d, const json&) {
  return Whole(d, Tokens(d, 0, d.analysis.program.CountLines() - 1));
}

JsonText SemanticTokensDelta(const OpenDocument& d, const json& params) {
  std::vector<uint32_t> now = Tokens(d, 0, d.analysis.program.CountLines() - 1);
  if (TextMember(params, "previousResultId") != std::to_string(d.sent_tokens_id)) {
    return Whole(d, std::move(now));
  }
  // One edit: what lies between the tokens both have at their start and at their end.
  const std::vector<uint32_t>& sent = d.sent_tokens;
  size_t head = 0;
  while (head < sent.size() && head < now.size() && sent[head] == now[head]) ++head;
  size_t tail = 0;
  while (tail < sent.size() - head && tail < now.size() - head &&
         sent[sent.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  JsonWriter w;
  w.OpenObject().Key("resultId").String(std::to_string(d.sent_tokens_id + 1));
  w.Key("edits").OpenList();
  if (head + tail < std::max(sent.size(), now.size())) {
    w.OpenObject().Key("start").Number(int64_t(head));
    w.Key("deleteCount").Number(int64_t(sent.size() - head - tail));
    WriteData(w, now.data() + head, now.data() + now.size() - tail);
    w.CloseObject();
  }
  w.CloseList().CloseObject();
  d.sent_tokens = std::move(now);
  ++d.sent_tokens_id;
  return w.Take();
}

JsonText SemanticTokensRange(const OpenDocument& d, const json& params) {
  const Range range = RangeMember(params, "range");
  const std::vector<uint32_t> data = Tokens(d, range.start.line, range.end.line);
  JsonWriter w;
  w.OpenObject();
  WriteData(w, data.data(), data.data() + data.size());
  return w.CloseObject().Take();
}

}  // namespace lns
