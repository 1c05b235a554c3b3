// Packing and unpacking script files.
#include "tools/pack.h"

#include <cstdio>
#include <cstring>

#include "lang/program_list.h"
#include "lang/script_file.h"

namespace lns {

namespace {

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
  return buffer;
}

// The lines of a text that a source gives, one at a time, holding at most
// one line and one chunk of the text: split at line feeds (the line feed
// dropped, a carriage return before it kept); a last line without a line feed
// still counts; a byte-order mark at the very start is passed over.
class TextLineReader {
 public:
  enum class Got { kLine, kEnd, kTooLong };

  explicit TextLineReader(const TextSource& source) : source_(source) {}

  Got Next(std::string& line) {
    line.clear();
    for (;;) {
      const size_t end = chunk_.find('\n', next_);
      line.append(chunk_, next_, end == std::string::npos ? std::string::npos : end - next_);
      if (line.size() > kMaxTextLineBytes) return Got::kTooLong;
      if (end != std::string::npos) {
        next_ = end + 1;
        PassOverByteOrderMark(line);
        return Got::kLine;
      }
      if (!Refill()) {
        PassOverByteOrderMark(line);
        return line.empty() ? Got::kEnd : Got::kLine;
      }
    }
  }

 private:
  bool Refill() {
    chunk_.resize(1 << 16);
    chunk_.resize(source_(chunk_.data(), chunk_.size()));
    next_ = 0;
    return !chunk_.empty();
  }

  // A byte-order mark that an editor put at the start is no part of the first line.
  void PassOverByteOrderMark(std::string& line) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (first_ && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    first_ = false;
  }

  const TextSource& source_;
  std::string chunk_;
  size_t next_ = 0;
  bool first_ = true;
};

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

std::vector<LineProblem> PackStream(const TextSource& source, Codec& codec,
                                    const std::string& encoding, const RecordSink& sink) {
  std::vector<LineProblem> problems;
  TextLineReader reader(source);
  std::string line, encoded, why;
  for (int number = 1;; ++number) {
    const TextLineReader::Got got = reader.Next(line);
    if (got == TextLineReader::Got::kEnd) break;
    if (got == TextLineReader::Got::kTooLong) {
      problems.push_back({number, "the line is longer than " + std::to_string(kMaxTextLineBytes) +
                                      " bytes, more than a record holds in any code page"});
      return problems;
    }
    if (number > kMaxLines) {
      const bool more = reader.Next(line) != TextLineReader::Got::kEnd;
      problems.push_back({number, "the text has " + std::string(more ? "more than " : "") +
                                      std::to_string(number) +
                                      " lines, more than a script holds (" +
                                      std::to_string(kMaxLines) + ")"});
      return problems;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!EncodeLine(line, codec, encoding, encoded, why)) {
      problems.push_back({number, why});
    } else if (problems.empty()) {
      sink(TextRecord(encoded));
    }
  }
  if (problems.empty()) sink(TextRecord("End!"));
  return problems;
}

PackResult PackText(std::string_view utf8, Codec& codec, const std::string& encoding) {
  PackResult result;
  const TextSource source = [&](char* out, size_t n) {
    const std::string_view got = utf8.substr(0, n);
    if (!got.empty()) std::memcpy(out, got.data(), got.size());  // an empty view may have no data
    utf8.remove_prefix(got.size());
    return got.size();
  };
  result.problems =
      PackStream(source, codec, encoding, [&](std::string_view r) { result.bytes += r; });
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

std::string UnpackLine(int number, const Text& line, const std::optional<std::string>& bytes,
                       Codec& codec, const std::string& encoding, bool numbered,
                       std::vector<LineProblem>& problems) {
  const std::string why = RoundTripProblem(line, bytes, codec, encoding);
  if (!why.empty()) problems.push_back({number, why});
  return (numbered ? std::to_string(number) + ": " : std::string()) + ToUtf8(line) + "\n";
}

std::optional<LineProblem> BytesAfterEndProblem(uint64_t end_offset, uint64_t file_size) {
  if (end_offset >= file_size) return std::nullopt;
  return LineProblem{
      0, std::to_string(file_size - end_offset) + " bytes after the end record are not kept"};
}

UnpackResult UnpackScript(const LoadedScript& script, Codec& codec, const std::string& encoding,
                          bool numbered) {
  UnpackResult result;
  uint64_t packed_size = 0;
  for (size_t i = 0; i < script.lines.size(); ++i) {
    result.text += UnpackLine(int(i + 1), script.lines[i], script.record_bytes[i], codec, encoding,
                              numbered, result.problems);
    if (script.record_bytes[i]) packed_size += 4 + script.record_bytes[i]->size();
  }
  packed_size += TextRecord("End!").size();
  if (!script.failure && result.problems.empty()) {
    if (auto p = BytesAfterEndProblem(packed_size, script.file_size)) result.problems.push_back(*p);
  }
  return result;
}

}  // namespace lns
