// Fuzz target: the language server. Flag byte bit 0 set: the rest is what a
// client writes to `lns lsp`; the server must answer with framed JSON-RPC
// messages only. Bit 0 clear: the rest is a text up to a 0 byte, then edits
// (four bytes: start line, start column, end line, end column; then the
// inserted text up to the next 0 byte); after the edits, the analysis kept
// from change to change must be the analysis of the edited text read afresh.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"
#include "language_server/language_server.h"

namespace {

using lns::fuzz::Check;

const std::string kEncoding = "CP932";

// The next text of the input, up to a 0 byte or the end.
std::string_view NextText(std::string_view& in) {
  const size_t end = std::min(in.find('\0'), in.size());
  const std::string_view text = in.substr(0, end);
  in.remove_prefix(std::min(end + 1, in.size()));
  return text;
}

void CheckReplies(const std::string& out) {
  for (size_t at = 0; at < out.size();) {
    const std::string head = "Content-Length: ";
    const size_t end = out.find("\r\n\r\n", at);
    Check(out.compare(at, head.size(), head) == 0 && end != std::string::npos,
          "the server wrote something other than a message header");
    const size_t length = std::stoul(out.substr(at + head.size(), end - at - head.size()));
    Check(end + 4 + length <= out.size(), "a message cut short");
    const auto message = nlohmann::json::parse(out.substr(end + 4, length), nullptr, false);
    Check(message.is_object() && message.value("jsonrpc", "") == "2.0",
          "a message that is no JSON-RPC");
    at = end + 4 + length;
  }
}

void Protocol(std::string_view in) {
  std::string out;
  lns::ServeLanguage(
      [&](char* to, size_t n) {
        const size_t take = std::min(n, in.size());
        std::memcpy(to, in.data(), take);
        in.remove_prefix(take);
        return take;
      },
      [&](std::string_view framed) { out += framed; });
  CheckReplies(out);
}

void Edits(std::string_view in, lns::Codec& codec) {
  lns::Document document(NextText(in));
  lns::PackedLines packed;
  lns::ScriptAnalysis kept = lns::AnalyzeTextSource(document, packed, codec, kEncoding);
  while (in.size() >= 4) {
    const auto at = [&](size_t i) { return int(uint8_t(in[i])) - 8; };  // a few out of range
    const lns::Range range{{at(0), at(1)}, {at(2), at(3)}};
    in.remove_prefix(4);
    packed.Splice(document.Replace(range, NextText(in)));
    kept = lns::AnalyzeTextSource(document, packed, codec, kEncoding);
  }
  lns::PackedLines fresh_lines;
  const lns::Document fresh_document(document.Utf8());
  const lns::ScriptAnalysis fresh =
      lns::AnalyzeTextSource(fresh_document, fresh_lines, codec, kEncoding);
  Check(fresh_document.lines() == document.lines(), "the text read back differs from the edited");
  Check(kept.program.CountLines() == fresh.program.CountLines(), "line counts differ");
  for (int i = 0; i < fresh.program.CountLines(); ++i) {
    Check(kept.program.LineAt(i) == fresh.program.LineAt(i), "line " + std::to_string(i + 1));
  }
  Check(kept.problems.size() == fresh.problems.size(), "packing's problems differ");
  for (size_t i = 0; i < fresh.problems.size(); ++i) {
    const lns::PackProblem &k = kept.problems[i], &f = fresh.problems[i];
    Check(k.problem.line == f.problem.line && k.problem.message == f.problem.message &&
              k.column == f.column && k.meant == f.meant,
          "problem " + f.problem.message.english);
  }
  Check(kept.whole == fresh.whole, "the program is whole in one and not in the other");
  Check(kept.findings.size() == fresh.findings.size(), "the findings differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::unique_ptr<lns::Codec> codec = lns::OpenCodec(kEncoding);
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    Protocol(in);
  } else {
    Edits(in, *codec);
  }
  return 0;
}
