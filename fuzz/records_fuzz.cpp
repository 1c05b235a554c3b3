// Fuzz target: a round trip of records. The input, as UTF-8 lines, is encoded
// in CP932 into text records closed by the end record; reading the file back
// must give the same lines in the same order.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "host/script_file.h"

namespace {

using lns::fuzz::Check;

std::vector<lns::Text> LinesOf(std::string_view bytes) {
  std::vector<lns::Text> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find('\n', start);
    lines.push_back(lns::FromUtf8(
        bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = lns::OpenCodec("CP932");
  std::vector<lns::Text> want;
  std::vector<std::string> bytes;  // each line's encoded bytes
  std::string file;
  for (lns::Text& line : LinesOf(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (line == lns::kEndRecordText) continue;  // would end the file early
    std::string encoded;
    size_t bad = 0;
    if (!codec->Encode(line, encoded, bad)) {
      Check(bad < line.size(), "an encoding failure outside the text");
      line.resize(bad);  // keep what can be encoded
      encoded.clear();
      Check(codec->Encode(line, encoded, bad), "the part before a bad character fails too");
      if (line == lns::kEndRecordText) continue;
    }
    if (encoded.size() > 0xFFFF) continue;
    want.push_back(line);
    bytes.push_back(encoded);
    file += lns::TextRecord(encoded);
  }
  file += lns::TextRecord("End!");
  std::vector<lns::Text> got;
  lns::ReadScriptBytes(file, *codec, [&](lns::Text t) { got.push_back(std::move(t)); });
  Check(got.size() == want.size(), "a different number of lines read back");
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    // A character that shares its code with another one (the code page's
    // duplicates) reads back as the other: same bytes, not a fault of the records.
    std::string again;
    size_t bad = 0;
    Check(codec->Encode(got[i], again, bad) && again == bytes[i],
          "line " + std::to_string(i + 1) + " read back differs from the line written");
  }
  return 0;
}
