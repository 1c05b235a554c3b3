// Packing and unpacking script files.
#include "tools/pack.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "lang/program_list.h"
#include "lang/script_file.h"

namespace lns {

std::string CodePoint(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
  return buffer;
}

namespace {

// How a text's bytes are read as characters.
enum class TextForm { kUtf8, kUtf16Le, kUtf16Be, kCodePage };

std::string UpperCase(std::string name) {
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::optional<TextForm> UnicodeFormNamed(const std::string& name) {
  const std::string upper = UpperCase(name);
  if (upper == "UTF-8" || upper == "UTF8") return TextForm::kUtf8;
  if (upper == "UTF-16" || upper == "UTF16" || upper == "UTF-16LE") return TextForm::kUtf16Le;
  if (upper == "UTF-16BE") return TextForm::kUtf16Be;
  return std::nullopt;
}

// Appends the UTF-8 of one character (below U+110000, no surrogate).
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    out += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
  } else {
    out += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
            char(0x80 | (c & 0x3F))};
  }
}

// The bytes of a text as UTF-8 (or, for a code page, as they are), after the
// byte-order mark at its start, which decides the form over the name given:
// UTF-16 is converted as it streams by, a surrogate without its other half
// and an odd last byte each becoming the byte 0xFF, which no UTF-8 holds, so
// that the line's check finds it at its column. Holds one chunk of the text.
class DecodedSource {
 public:
  DecodedSource(const TextSource& source, TextForm named) : source_(source), form_(named) {}

  TextForm form() const { return form_; }
  bool had_byte_order_mark() const { return had_mark_; }

  size_t Read(char* out, size_t n) {
    if (!started_) Start();
    while (next_ == ready_.size()) {
      if (!Refill()) return 0;
    }
    const size_t got = std::min(n, ready_.size() - next_);
    std::memcpy(out, ready_.data() + next_, got);
    next_ += got;
    return got;
  }

 private:
  static constexpr size_t kChunk = 1 << 16;

  // Reads the first bytes (at least three, when the text has them) and
  // passes over a byte-order mark.
  void Start() {
    started_ = true;
    std::string first(kChunk, '\0');
    size_t have = 0;
    while (have < 3) {
      const size_t got = source_(first.data() + have, first.size() - have);
      if (got == 0) break;
      have += got;
    }
    first.resize(have);
    struct Mark {
      std::string_view bytes;
      TextForm form;
    };
    for (const Mark& m :
         {Mark{"\xEF\xBB\xBF", TextForm::kUtf8}, Mark{"\xFF\xFE", TextForm::kUtf16Le},
          Mark{"\xFE\xFF", TextForm::kUtf16Be}}) {
      if (first.starts_with(m.bytes)) {
        form_ = m.form;
        had_mark_ = true;
        first.erase(0, m.bytes.size());
        break;
      }
    }
    Convert(first);
  }

  bool Refill() {
    raw_.resize(kChunk);
    raw_.resize(source_(raw_.data(), raw_.size()));
    if (raw_.empty()) {
      if (at_end_) return false;
      at_end_ = true;
      ready_.clear();
      next_ = 0;
      if (odd_ || high_) ready_ += '\xFF';  // an unfinished character at the end
      odd_ = std::nullopt;
      high_ = 0;
      return !ready_.empty();
    }
    Convert(raw_);
    return true;
  }

  void Convert(const std::string& bytes) {
    ready_.clear();
    next_ = 0;
    if (form_ != TextForm::kUtf16Le && form_ != TextForm::kUtf16Be) {
      ready_ = bytes;
      return;
    }
    for (const char byte : bytes) {
      if (!odd_) {
        odd_ = uint8_t(byte);
        continue;
      }
      const uint8_t first = *odd_, second = uint8_t(byte);
      odd_ = std::nullopt;
      Unit(form_ == TextForm::kUtf16Le ? char16_t(first | second << 8)
                                       : char16_t(first << 8 | second));
    }
  }

  void Unit(char16_t u) {
    const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
    if (high_ && low) {
      AppendUtf8(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (char32_t(u) - 0xDC00), ready_);
      high_ = 0;
      return;
    }
    if (high_) ready_ += '\xFF';
    high_ = 0;
    if (high) {
      high_ = u;
    } else if (low) {
      ready_ += '\xFF';
    } else {
      AppendUtf8(u, ready_);
    }
  }

  const TextSource& source_;
  TextForm form_;
  bool started_ = false, had_mark_ = false, at_end_ = false;
  std::string raw_, ready_;
  size_t next_ = 0;
  std::optional<uint8_t> odd_;
  char16_t high_ = 0;
};

// The lines of a text that a source gives, one at a time, holding at most
// one line and one chunk of the text: split at line feeds (the line feed
// dropped, a carriage return before it kept); a last line without a line feed
// still counts.
class TextLineReader {
 public:
  enum class Got { kLine, kEnd, kTooLong };

  explicit TextLineReader(DecodedSource& source) : source_(source) {}

  Got Next(std::string& line) {
    line.clear();
    for (;;) {
      const size_t end = chunk_.find('\n', next_);
      line.append(chunk_, next_, end == std::string::npos ? std::string::npos : end - next_);
      if (line.size() > kMaxTextLineBytes) return Got::kTooLong;
      if (end != std::string::npos) {
        next_ = end + 1;
        return Got::kLine;
      }
      if (!Refill()) return line.empty() ? Got::kEnd : Got::kLine;
    }
  }

 private:
  bool Refill() {
    chunk_.resize(1 << 16);
    chunk_.resize(source_.Read(chunk_.data(), chunk_.size()));
    next_ = 0;
    return !chunk_.empty();
  }

  DecodedSource& source_;
  std::string chunk_;
  size_t next_ = 0;
};

// The characters of one line of a text source, or why it has none: strict
// UTF-8 (and UTF-16, converted on the way), or a code page's characters.
class LineDecoder {
 public:
  LineDecoder(const DecodedSource& source, Codec* code_page, const std::string& from)
      : source_(source), code_page_(code_page), from_(from) {}

  bool Decode(std::string_view line, Text& text, Bilingual& why) {
    size_t bad = 0;
    if (source_.form() == TextForm::kCodePage) {
      text = code_page_->Decode(line);
      bad = text.find(U'\uFFFD');
      if (bad == Text::npos) return true;
      why = Translated("invalid {1} at column {2}", from_, bad + 1);
      return false;
    }
    if (FromUtf8Strict(line, text, bad)) return true;
    const bool utf16 = source_.form() != TextForm::kUtf8;
    why = Translated("invalid {1} at column {2}", utf16 ? "UTF-16" : "UTF-8",
                     FromUtf8(line.substr(0, bad)).size() + 1);
    if (!utf16 && !source_.had_byte_order_mark() && ReadsAsCp932(line)) {
      why += Translated(" (the file reads as CP932: try --from=CP932)");
    }
    return false;
  }

 private:
  // Whether the bytes are all characters in CP932, as the texts of older
  // Windows editors are.
  bool ReadsAsCp932(std::string_view line) {
    if (!cp932_) cp932_ = OpenCodec("CP932");
    return cp932_ && cp932_->Decode(line).find(U'\uFFFD') == Text::npos;
  }

  const DecodedSource& source_;
  Codec* code_page_;
  const std::string& from_;
  std::unique_ptr<Codec> cp932_;
};

// The record text of one line, or why there can be none.
bool EncodeLine(const Text& text, Codec& codec, const std::string& encoding, std::string& encoded,
                Bilingual& why) {
  size_t bad = 0;
  if (!text.empty() && text.back() == U'\r') {
    // Left over when the line ended in two carriage returns: unpack writes it
    // back before the line feed, where reading the text again drops it.
    why = Translated("the line ends in a carriage return, which unpacking would not give back");
    return false;
  }
  if (text == kEndRecordText) {
    why = Translated("a line that is exactly End! would end the script here");
    return false;
  }
  if (!codec.Encode(text, encoded, bad)) {
    why = Translated("{1} at column {2} cannot be encoded in {3}", CodePoint(text[bad]), bad + 1,
                     encoding);
    return false;
  }
  const Text back = codec.Decode(encoded);
  if (back != text) {
    size_t k = 0;
    while (k < text.size() && k < back.size() && text[k] == back[k]) ++k;
    why = Translated("{1} at column {2} does not read back from {3} as itself",
                     CodePoint(text[k < text.size() ? k : text.size() - 1]), k + 1, encoding);
    return false;
  }
  if (encoded.size() > 0xFFFF) {
    why = Translated("the line takes {1} bytes in {2}, more than a record holds (65535)",
                     encoded.size(), encoding);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> TextEncodingProblem(const std::string& name) {
  if (UnicodeFormNamed(name)) return std::nullopt;
  std::string why;
  if (OpenScriptCodec(name, why)) return std::nullopt;
  return "--from=" + name + ": " + why;
}

std::vector<LineProblem> PackStream(const TextSource& source, Codec& codec,
                                    const std::string& encoding, const RecordSink& sink,
                                    const std::string& from) {
  std::vector<LineProblem> problems;
  std::unique_ptr<Codec> code_page;
  const std::optional<TextForm> unicode = UnicodeFormNamed(from);
  if (!unicode) {
    std::string why;
    code_page = OpenScriptCodec(from, why);
    if (!code_page) return {{0, {"--from=" + from + ": " + why, "--from=" + from + ": " + why}}};
  }
  DecodedSource decoded(source, unicode.value_or(TextForm::kCodePage));
  TextLineReader reader(decoded);
  LineDecoder decoder(decoded, code_page.get(), from);
  Text text;
  std::string line, encoded;
  Bilingual why;
  for (int number = 1;; ++number) {
    const TextLineReader::Got got = reader.Next(line);
    if (got == TextLineReader::Got::kEnd) break;
    if (got == TextLineReader::Got::kTooLong) {
      problems.push_back(
          {number, Translated("the line is longer than {1} bytes, more than a record holds in any "
                              "code page",
                              kMaxTextLineBytes)});
      return problems;
    }
    if (number > kMaxLines) {
      const bool more = reader.Next(line) != TextLineReader::Got::kEnd;
      problems.push_back(
          {number, more ? Translated("the text has more than {1} lines, more than a script holds "
                                     "({2})",
                                     number, kMaxLines)
                        : Translated("the text has {1} lines, more than a script holds ({2})",
                                     number, kMaxLines)});
      return problems;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!decoder.Decode(line, text, why) || !EncodeLine(text, codec, encoding, encoded, why)) {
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
Bilingual RoundTripProblem(const Text& line, const std::optional<std::string>& bytes, Codec& codec,
                           const std::string& encoding) {
  if (!bytes) {
    return Translated("the record is not a text record; packing writes its text form as text");
  }
  if (line.find(U'\n') != Text::npos) return Translated("the line contains a line feed");
  if (!line.empty() && line.back() == U'\r') {
    return Translated("the line ends in a carriage return");
  }
  std::string encoded;
  size_t bad = 0;
  if (codec.Encode(line, encoded, bad) && encoded == *bytes) return {};
  const size_t invalid = line.find(U'\uFFFD');
  if (invalid != Text::npos) {
    return Translated("invalid byte sequence in {1} at column {2}", encoding, invalid + 1);
  }
  return Translated("the text does not encode back to the same bytes in {1}", encoding);
}

}  // namespace

std::string UnpackLine(int number, const Text& line, const std::optional<std::string>& bytes,
                       Codec& codec, const std::string& encoding, bool numbered,
                       std::vector<LineProblem>& problems) {
  Bilingual why = RoundTripProblem(line, bytes, codec, encoding);
  if (!why.english.empty()) problems.push_back({number, std::move(why)});
  return (numbered ? std::to_string(number) + ": " : std::string()) + ToUtf8(line) + "\n";
}

std::optional<LineProblem> BytesAfterEndProblem(uint64_t end_offset, uint64_t file_size) {
  if (end_offset >= file_size) return std::nullopt;
  return LineProblem{
      0, Translated("{1} bytes after the end record are not kept", file_size - end_offset)};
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
