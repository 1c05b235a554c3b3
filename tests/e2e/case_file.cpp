// Reading end-to-end case files.
#include "e2e/case_file.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

#include "base/codec.h"
#include "base/text.h"
#include "lang/script_file.h"
#include "support/subprocess.h"

namespace lns::testing {

namespace {

// Blank lines are kept, but a final line feed adds no empty line after it: "a\n\nb\n" gives "a",
// "" and "b", and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::runtime_error(std::string("bad hex digit '") + c + "'");
}

// Blanks and line breaks may fall anywhere, even inside a pair, since they are dropped before
// pairing: "1A 2b" gives the two bytes 0x1A and 0x2B. An odd digit count or any other character
// throws.
std::string HexBytes(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') digits.push_back(c);
  }
  if (digits.size() % 2) throw std::runtime_error("odd number of hex digits");
  std::string bytes;
  for (size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(char(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
  }
  return bytes;
}

// One escaped line: encoded text pieces and raw bytes, as CP932 record text.
std::string EscapedLineBytes(const std::string& line, Codec& codec) {
  std::string bytes, pending;
  // Text gathers as UTF-8 in pending and is encoded in one go, so a multi-byte character is never
  // split between calls.
  auto flush = [&] {
    std::string encoded;
    size_t bad = 0;
    if (!codec.Encode(FromUtf8(pending), encoded, bad)) {
      throw std::runtime_error("cannot encode: " + pending);
    }
    bytes += encoded;
    pending.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    // A backslash that ends the line has nothing to escape and stands for itself. Scanning byte by
    // byte is sound because no byte of a multi-byte UTF-8 character equals a backslash.
    if (line[i] != '\\' || i + 1 == line.size()) {
      pending.push_back(line[i]);
      continue;
    }
    const char e = line[++i];
    if (e == 's') {
      pending.push_back(' ');
    } else if (e == 't') {
      pending.push_back('\t');
    } else if (e == '\\') {
      pending.push_back('\\');
    } else if (e == 'x') {
      // The text before the raw bytes must be encoded first, or the bytes would land ahead of it.
      // They bypass the codec, so they need not be valid CP932.
      flush();
      bytes += HexBytes(line.substr(i + 1, 2));
      i += 2;
    } else if (e == 'u') {
      const size_t close = line.find('}', i);
      const char32_t c = char32_t(std::stoul(line.substr(i + 2, close - i - 2), nullptr, 16));
      pending += ToUtf8(Text(1, c));
      i = close;
    } else {
      throw std::runtime_error(std::string("unknown escape \\") + e);
    }
  }
  flush();
  return bytes;
}

std::string PackRecords(const std::vector<std::string>& record_texts) {
  std::string file;
  for (const std::string& t : record_texts) file += TextRecord(t);
  // The closing End! record is added here, so callers pass only their own lines; an empty list
  // still gives that one record.
  return file + TextRecord("End!");
}

}  // namespace

// Backslashes are ordinary text here, unlike in EscapedLineBytes. A line that CP932 cannot hold
// throws.
std::string PackLines(const std::vector<std::string>& utf8_lines) {
  auto codec = OpenCodec("CP932");
  std::vector<std::string> records;
  for (const std::string& line : utf8_lines) {
    std::string encoded;
    size_t bad = 0;
    if (!codec->Encode(FromUtf8(line), encoded, bad)) {
      throw std::runtime_error("cannot encode: " + line);
    }
    records.push_back(encoded);
  }
  return PackRecords(records);
}

CaseFile ReadCaseFile(const std::string& path) {
  CaseFile c;
  c.name = std::filesystem::path(path).stem().string();
  std::map<std::string, std::string> sections;
  std::string current;
  for (const std::string& line : SplitLines(ReadFile(path))) {
    if (line.rfind("--- ", 0) == 0) {
      current = line.substr(4);
      if (sections.count(current)) throw std::runtime_error("section twice: " + current);
      // Creates the entry even if no lines follow, so an empty section counts as present: empty
      // answers differ from none.
      sections[current];
      continue;
    }
    // Lines ahead of the first header are dropped.
    if (!current.empty()) sections[current] += line + "\n";
  }
  // Sections come in name order, whatever their order in the file.
  for (const auto& [name, body] : sections) {
    if (name == "args") {
      std::istringstream words(body);
      for (std::string w; words >> w;) c.args.push_back(w);
    } else if (name == "script") {
      c.script_bytes = PackLines(SplitLines(body));
    } else if (name == "script escaped") {
      auto codec = OpenCodec("CP932");
      std::vector<std::string> records;
      for (const std::string& line : SplitLines(body)) {
        records.push_back(EscapedLineBytes(line, *codec));
      }
      c.script_bytes = PackRecords(records);
    } else if (name == "bytes") {
      c.script_bytes = HexBytes(body);
    } else if (name == "answers") {
      c.answers = body;
    } else if (name == "transcript") {
      c.transcript = body;
    } else if (name == "stderr") {
      c.stderr_text = body;
    } else if (name == "status") {
      c.status = std::stoi(body);
    } else {
      throw std::runtime_error("unknown section: " + name);
    }
  }
  if (!sections.count("status")) throw std::runtime_error("no status section");
  return c;
}

}  // namespace lns::testing
