// Packing and unpacking script files.
#include "tools/pack.h"

#include <cstdio>

#include "lang/program_list.h"
#include "lang/script_file.h"

namespace lns {

namespace {

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
  return buffer;
}

// The lines of a text file: split at line feeds, a trailing carriage return
// dropped; a last line without a line feed still counts.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// The record text of one line, or why there can be none.
bool EncodeLine(std::string_view utf8, Codec& codec, const std::string& encoding,
                std::string& encoded, std::string& why) {
  Text text;
  size_t bad = 0;
  if (!FromUtf8Strict(utf8, text, bad)) {
    why = "invalid UTF-8 at column " + std::to_string(FromUtf8(utf8.substr(0, bad)).size() + 1);
    return false;
  }
  if (!text.empty() && text.back() == U'\r') {
    // Left over when the line ended in two carriage returns: unpack writes it
    // back before the line feed, where reading the text again drops it.
    why = "the line ends in a carriage return, which unpacking would not give back";
    return false;
  }
  if (text == kEndRecordText) {
    why = "a line that is exactly End! would end the script here";
    return false;
  }
  if (!codec.Encode(text, encoded, bad)) {
    why = CodePoint(text[bad]) + " at column " + std::to_string(bad + 1) +
          " cannot be encoded in " + encoding;
    return false;
  }
  const Text back = codec.Decode(encoded);
  if (back != text) {
    size_t k = 0;
    while (k < text.size() && k < back.size() && text[k] == back[k]) ++k;
    why = CodePoint(text[k < text.size() ? k : text.size() - 1]) + " at column " +
          std::to_string(k + 1) + " does not read back from " + encoding + " as itself";
    return false;
  }
  if (encoded.size() > 0xFFFF) {
    why = "the line takes " + std::to_string(encoded.size()) + " bytes in " + encoding +
          ", more than a record holds (65535)";
    return false;
  }
  return true;
}

}  // namespace

PackResult PackText(std::string_view utf8, Codec& codec, const std::string& encoding) {
  PackResult result;
  // A byte-order mark that an editor put at the start is no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    utf8.remove_prefix(kByteOrderMark.size());
  }
  const std::vector<std::string_view> lines = TextLines(utf8);
  std::string encoded, why;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (EncodeLine(lines[i], codec, encoding, encoded, why)) {
      result.bytes += TextRecord(encoded);
    } else {
      result.problems.push_back({int(i + 1), why});
    }
  }
  if (lines.size() > size_t(kMaxLines)) {
    result.problems.push_back({kMaxLines + 1, "the text has " + std::to_string(lines.size()) +
                                                  " lines, more than a script holds (" +
                                                  std::to_string(kMaxLines) + ")"});
  }
  result.bytes += TextRecord("End!");
  return result;
}

namespace {

// Why packing the unpacked line would not give back its record; empty when it would.
std::string RoundTripProblem(const Text& line, const std::optional<std::string>& bytes,
                             Codec& codec, const std::string& encoding) {
  if (!bytes) return "the record is not a text record; packing writes its text form as text";
  if (line.find(U'\n') != Text::npos) return "the line contains a line feed";
  if (!line.empty() && line.back() == U'\r') return "the line ends in a carriage return";
  std::string encoded;
  size_t bad = 0;
  if (codec.Encode(line, encoded, bad) && encoded == *bytes) return {};
  const size_t invalid = line.find(U'\uFFFD');
  if (invalid != Text::npos) {
    return "invalid byte sequence in " + encoding + " at column " + std::to_string(invalid + 1);
  }
  return "the text does not encode back to the same bytes in " + encoding;
}

}  // namespace

UnpackResult UnpackScript(const LoadedScript& script, Codec& codec, const std::string& encoding,
                          bool numbered) {
  UnpackResult result;
  uint64_t packed_size = 0;
  for (size_t i = 0; i < script.lines.size(); ++i) {
    const Text& line = script.lines[i];
    if (numbered) result.text += std::to_string(i + 1) + ": ";
    result.text += ToUtf8(line) + "\n";
    const std::string why = RoundTripProblem(line, script.record_bytes[i], codec, encoding);
    if (!why.empty()) result.problems.push_back({int(i + 1), why});
    if (script.record_bytes[i]) packed_size += 4 + script.record_bytes[i]->size();
  }
  packed_size += TextRecord("End!").size();
  if (!script.failure && result.problems.empty() && packed_size < script.file_size) {
    result.problems.push_back({0, std::to_string(script.file_size - packed_size) +
                                      " bytes after the end record are not kept"});
  }
  return result;
}

}  // namespace lns
