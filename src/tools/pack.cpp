// Packing and unpacking script files.
#include "tools/pack.h"

#include <algorithm>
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

// How a text's bytes are read as characters; kUndecided while no line has
// needed the choice (plain ASCII reads the same in all of them).
enum class TextForm { kUtf8, kUtf16Le, kUtf16Be, kCodePage, kUndecided };

// The form that --from names: "" leaves it to the text; a name outside the
// table of names is a code page of the platform's converter.
TextForm FormNamed(const std::string& name) {
  if (name.empty()) return TextForm::kUndecided;
  const EncodingName* known = FindEncoding(name);
  switch (known ? known->form : EncodingForm::kCodePage) {
    case EncodingForm::kUtf8:
      return TextForm::kUtf8;
    case EncodingForm::kUtf16Le:
      return TextForm::kUtf16Le;
    case EncodingForm::kUtf16Be:
      return TextForm::kUtf16Be;
    case EncodingForm::kCodePage:
      break;
  }
  return TextForm::kCodePage;
}

// Whether every byte is an ASCII character other than NUL: such a line reads
// the same in UTF-8 and in any code page that keeps ASCII.
bool IsPlainAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (c <= 0) return false;  // NUL, or a byte from 0x80 on where char is signed
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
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

// The bytes of a text as UTF-8 (or, for a code page or a form not yet
// decided, as they are), after the byte-order mark at its start, which
// decides the form over the name given: UTF-16 is converted as it streams
// by, a surrogate without its other half and an odd last byte each becoming
// the byte 0xFF, which no UTF-8 holds, so that the line's check finds it at
// its column. Holds one chunk of the text. `at_start` is false for a reader
// that goes on from the middle of a text, where no mark is looked for.
class DecodedSource {
 public:
  DecodedSource(const TextSource& source, TextForm named, bool at_start)
      : source_(source), form_(named), started_(!at_start) {}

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
      const size_t got = source_.read(first.data() + have, first.size() - have);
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
    raw_.resize(source_.read(raw_.data(), raw_.size()));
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
  bool started_, had_mark_ = false, at_end_ = false;
  std::string raw_, ready_;
  size_t next_ = 0;
  std::optional<uint8_t> odd_;
  char16_t high_ = 0;
};

// The lines of a text that a source gives, one at a time, holding at most
// one line and one chunk of the text: split at line feeds (the line feed
// dropped, a carriage return before it kept); a last line without a line feed
// still counts. Knows where each line starts in the bytes it read.
class TextLineReader {
 public:
  enum class Got { kLine, kEnd, kTooLong };

  explicit TextLineReader(DecodedSource& source) : source_(source) {}

  Got Next(std::string& line) {
    line.clear();
    line_start_ = chunk_start_ + next_;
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

  /// The offset of the line that Next gave last, from where the reader began.
  uint64_t LineStart() const { return line_start_; }

 private:
  bool Refill() {
    chunk_start_ += chunk_.size();
    chunk_.resize(1 << 16);
    chunk_.resize(source_.Read(chunk_.data(), chunk_.size()));
    next_ = 0;
    return !chunk_.empty();
  }

  DecodedSource& source_;
  std::string chunk_;
  size_t next_ = 0;
  uint64_t chunk_start_ = 0, line_start_ = 0;
};

// A text's source, a reader of its bytes and a reader of its lines together,
// from the text's start or from an offset in it.
struct TextLines {
  TextLines(const TextSource& source, TextForm form, bool at_start)
      : bytes(source, form, at_start), lines(bytes) {}
  DecodedSource bytes;
  TextLineReader lines;
};

// What reading a whole text in UTF-8 and in the script's code page shows.
struct FormChoice {
  TextForm form = TextForm::kUtf8;
  bool not_text = false;
};

// The number of bytes that start no valid sequence.
size_t InvalidUtf8Bytes(std::string_view bytes) {
  size_t invalid = 0;
  for (size_t at; (at = InvalidUtf8At(bytes)) != std::string_view::npos; ++invalid) {
    bytes.remove_prefix(at + 1);
  }
  return invalid;
}
size_t InvalidBytes(Codec& code_page, std::string_view bytes) {
  const Text text = code_page.Decode(bytes);
  return size_t(std::count(text.begin(), text.end(), U'\uFFFD'));
}

// Chooses the form of a text that no byte-order mark and no --from named, as
// editors do, from `line` (the first that is not plain ASCII, as `got` read
// it, `start` bytes into the text, line `number`) and every line after it:
// UTF-8 when all are UTF-8, else the code page when all read in it, else
// UTF-8 with its faults, unless it is no text at all: a NUL byte in it, or
// most of its bytes invalid in both. Reads UTF-8 alone first, which most
// texts are; at the first line that is not, reads them all again from
// `start` in both (from `source` when it can go back there, else from what
// it kept). Each line read goes into `kept`, when there is one, to be read
// again from there. Stops where packing will stop (a line too long, one line
// past what a program holds, which tells "more than" them).
FormChoice ChooseForm(const TextSource& source, TextLineReader& reader, std::string line,
                      TextLineReader::Got got, int number, uint64_t start, Codec& code_page,
                      std::string* kept) {
  const auto keep = [&] {
    if (!kept) return;
    kept->append(line);
    if (got == TextLineReader::Got::kLine) kept->push_back('\n');
  };
  for (int lines = number; InvalidUtf8At(line) == std::string::npos; ++lines) {
    keep();
    if (got != TextLineReader::Got::kLine || lines > kMaxLines + 1) return {};
    got = reader.Next(line);
    if (got == TextLineReader::Got::kEnd) return {};
  }
  keep();
  // All of it again: a copy of what was kept, then what is left; or the
  // source from `start`.
  const std::string kept_so_far = kept ? *kept : std::string();
  const TextSource again_source = kept ? SourceOfBytes(kept_so_far) : source;
  if (!kept) source.rewind(start);
  TextLines again(again_source, TextForm::kUndecided, false);
  bool reading_again = true;
  const auto next = [&] {
    if (reading_again) {
      got = again.lines.Next(line);
      if (!kept || got != TextLineReader::Got::kEnd || !kept_so_far.ends_with('\n')) return;
      reading_again = false;  // what was kept is read again: on with what is left
    }
    got = reader.Next(line);
    if (got != TextLineReader::Got::kEnd) keep();
  };
  bool in_code_page = true, nul = false;
  uint64_t bytes = start, invalid_utf8 = 0, invalid_in_code_page = 0;
  for (int lines = number;; ++lines) {
    next();
    if (got == TextLineReader::Got::kEnd) break;
    bytes += line.size() + 1;
    invalid_utf8 += InvalidUtf8Bytes(line);
    if (!code_page.Reads(line)) {
      in_code_page = false;
      invalid_in_code_page += InvalidBytes(code_page, line);
    }
    nul = nul || line.find('\0') != std::string::npos;
    if (nul && !in_code_page) return {TextForm::kUtf8, true};
    if (got != TextLineReader::Got::kLine || lines > kMaxLines + 1) break;
  }
  if (in_code_page) return {TextForm::kCodePage, false};
  return {TextForm::kUtf8, invalid_utf8 * 2 > bytes && invalid_in_code_page * 2 > bytes};
}

// The characters of one line of a text source, or why it has none: strict
// UTF-8 (and UTF-16, converted on the way), or a code page's characters.
class LineDecoder {
 public:
  LineDecoder(Codec* code_page, const std::string& from, bool cp932_hint)
      : code_page_(code_page), from_(from), cp932_hint_(cp932_hint) {}

  void Use(TextForm form, Codec* code_page, const std::string& from) {
    form_ = form;
    code_page_ = code_page;
    from_ = from;
  }
  void NoHint() { cp932_hint_ = false; }
  TextForm form() const { return form_; }

  // Whether a line of plain ASCII is its own characters in this form.
  bool KeepsAscii() const { return form_ != TextForm::kCodePage || code_page_->KeepsAscii(); }

  bool Decode(std::string_view line, Text& text, Bilingual& why) {
    size_t bad = 0;
    if (form_ == TextForm::kCodePage) {
      text = code_page_->Decode(line);
      bad = text.find(U'\uFFFD');
      if (bad == Text::npos) return true;
      why = Translated("invalid {1} at column {2}", from_, bad + 1);
      return false;
    }
    if (FromUtf8Strict(line, text, bad)) return true;
    const bool utf16 = form_ != TextForm::kUtf8;
    why = Translated("invalid {1} at column {2}", utf16 ? "UTF-16" : "UTF-8",
                     FromUtf8(line.substr(0, bad)).size() + 1);
    if (!utf16 && cp932_hint_ && ReadsAsCp932(line)) {
      why += Translated(" (the file reads as CP932: try --from=CP932)");
    }
    return false;
  }

 private:
  // Whether the bytes are all characters in CP932, as the texts of older
  // Windows editors are.
  bool ReadsAsCp932(std::string_view line) {
    if (!cp932_) cp932_ = OpenCodec("CP932");
    return cp932_ && cp932_->Reads(line);
  }

  TextForm form_ = TextForm::kUndecided;
  Codec* code_page_;
  std::string from_;
  bool cp932_hint_;
  std::unique_ptr<Codec> cp932_;
};

// What keeps a line's characters from being a record whatever the code page.
template <class Char>
std::optional<Bilingual> LineRefusal(std::basic_string_view<Char> line) {
  if (!line.empty() && line.back() == Char('\r')) {
    // Left over when the line ended in two carriage returns: unpack writes it
    // back before the line feed, where reading the text again drops it.
    return Translated("the line ends in a carriage return, which unpacking would not give back");
  }
  if (line.size() == kEndRecordText.size() &&
      std::equal(line.begin(), line.end(), kEndRecordText.begin())) {
    return Translated("a line that is exactly End! would end the script here");
  }
  return std::nullopt;
}

// The record text of one line, or why there can be none: a line of plain
// ASCII, where both sides keep it, as it stands.
bool EncodeLine(std::string_view line, LineDecoder& decoder, Text& text, Codec& codec,
                const std::string& encoding, std::string& encoded, Bilingual& why) {
  if (IsPlainAscii(line) && codec.KeepsAscii() && decoder.KeepsAscii()) {
    if (std::optional<Bilingual> refusal = LineRefusal(line)) {
      why = *refusal;
      return false;
    }
    encoded.assign(line);
  } else {
    if (!decoder.Decode(line, text, why)) return false;
    if (std::optional<Bilingual> refusal = LineRefusal(TextView(text))) {
      why = *refusal;
      return false;
    }
    size_t bad = 0;
    switch (codec.EncodeExact(text, encoded, bad)) {
      case Codec::Encoded::kExactly:
        break;
      case Codec::Encoded::kNoBytes:
        why = Translated("{1} at column {2} cannot be encoded in {3}", CodePoint(text[bad]),
                         bad + 1, encoding);
        return false;
      case Codec::Encoded::kReadsBackAsOther:
        why = Translated("{1} at column {2} does not read back from {3} as itself",
                         CodePoint(text[bad]), bad + 1, encoding);
        return false;
    }
  }
  if (encoded.size() > 0xFFFF) {
    why = Translated("the line takes {1} bytes in {2}, more than a record holds (65535)",
                     encoded.size(), encoding);
    return false;
  }
  return true;
}

LineProblem NotTextProblem() {
  return {0, Translated("not a script file or a text source"), true};
}

}  // namespace

std::optional<Bilingual> TextReadingNote(const TextReading& reading) {
  if (!reading.not_utf8) return std::nullopt;
  return Translated(
      "read as {1}, the script's code page: the text is not UTF-8 (--from names "
      "its encoding)",
      reading.encoding);
}

TextSource SourceOfBytes(std::string_view bytes) {
  auto next = std::make_shared<size_t>(0);
  return {[bytes, next](char* out, size_t n) {
            const size_t got = std::min(n, bytes.size() - *next);
            if (got > 0)
              std::memcpy(out, bytes.data() + *next, got);  // an empty view may have no data
            *next += got;
            return got;
          },
          [bytes, next](uint64_t offset) {
            *next = size_t(std::min<uint64_t>(offset, bytes.size()));
            return true;
          }};
}

std::vector<LineProblem> PackStream(const TextSource& source, Codec& codec,
                                    const std::string& encoding, const RecordSink& sink,
                                    const std::string& from, TextReading* reading) {
  std::vector<LineProblem> problems;
  std::unique_ptr<Codec> named_code_page;
  if (FormNamed(from) == TextForm::kCodePage) {
    std::string why;
    named_code_page = OpenScriptCodec(from, why);
    if (!named_code_page) {
      return {{0, {"--from=" + from + ": " + why, "--from=" + from + ": " + why}}};
    }
  }
  std::string kept;  // a text that cannot be read again, from the line where its form was chosen
  TextSource kept_source;
  auto text = std::make_unique<TextLines>(source, FormNamed(from), true);
  // The hint names CP932 where the rule has not already tried it.
  const bool rule_tries_cp932 = ShownEncodingName(encoding) == "CP932";
  LineDecoder decoder(named_code_page.get(), from, true);
  Text characters;
  std::string line, encoded;
  Bilingual why;
  for (int number = 1;; ++number) {
    TextLineReader::Got got = text->lines.Next(line);
    if (decoder.form() == TextForm::kUndecided) {
      decoder.Use(text->bytes.form(), named_code_page.get(), from);
      if (text->bytes.had_byte_order_mark()) decoder.NoHint();
    }
    if (got == TextLineReader::Got::kEnd) break;
    if (decoder.form() == TextForm::kUndecided &&
        (got == TextLineReader::Got::kTooLong || !(IsPlainAscii(line) && codec.KeepsAscii()))) {
      const uint64_t start = text->lines.LineStart();
      const bool again = bool(source.rewind);
      const FormChoice choice =
          ChooseForm(source, text->lines, line, got, number, start, codec, again ? nullptr : &kept);
      if (choice.not_text) return {NotTextProblem()};
      const bool code_page = choice.form == TextForm::kCodePage;
      decoder.Use(choice.form, code_page ? &codec : nullptr, ShownEncodingName(encoding));
      if (code_page || rule_tries_cp932) decoder.NoHint();
      if (reading && code_page) *reading = {ShownEncodingName(encoding), true};
      if (again) {
        source.rewind(start);  // when it cannot, the text ends here and the caller says why
        text = std::make_unique<TextLines>(source, choice.form, false);
      } else {
        kept_source = SourceOfBytes(kept);
        text = std::make_unique<TextLines>(kept_source, choice.form, false);
      }
      got = text->lines.Next(line);  // the same line again
      if (got == TextLineReader::Got::kEnd) break;
    }
    if (got == TextLineReader::Got::kTooLong) {
      problems.push_back(
          {number, Translated("the line is longer than {1} bytes, more than a record holds in any "
                              "code page",
                              kMaxTextLineBytes)});
      return problems;
    }
    if (number > kMaxLines) {
      const bool more = text->lines.Next(line) != TextLineReader::Got::kEnd;
      problems.push_back(
          {number, more ? Translated("the text has more than {1} lines, more than a script holds "
                                     "({2})",
                                     number, kMaxLines)
                        : Translated("the text has {1} lines, more than a script holds ({2})",
                                     number, kMaxLines)});
      return problems;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!EncodeLine(line, decoder, characters, codec, encoding, encoded, why)) {
      problems.push_back({number, why});
    } else if (problems.empty()) {
      sink(TextRecord(encoded));
    }
  }
  if (problems.empty()) sink(TextRecord("End!"));
  if (reading && !reading->not_utf8) {
    switch (decoder.form()) {
      case TextForm::kUtf16Le:
        reading->encoding = "UTF-16LE";
        break;
      case TextForm::kUtf16Be:
        reading->encoding = "UTF-16BE";
        break;
      case TextForm::kCodePage:
        reading->encoding = ShownEncodingName(from);
        break;
      default:
        reading->encoding = "UTF-8";
    }
  }
  return problems;
}

PackResult PackText(std::string_view utf8, Codec& codec, const std::string& encoding) {
  PackResult result;
  result.problems = PackStream(
      SourceOfBytes(utf8), codec, encoding, [&](std::string_view r) { result.bytes += r; },
      "UTF-8");
  return result;
}

namespace {

// Why packing the unpacked line would not give back its record; empty when
// it would. A line `as_it_stands` (ASCII in a code page that keeps it) is its
// bytes both ways.
Bilingual RoundTripProblem(const Text& line, const std::optional<std::string>& bytes, Codec& codec,
                           const std::string& encoding, bool as_it_stands) {
  if (!bytes) {
    return Translated("the record is not a text record; packing writes its text form as text");
  }
  if (line.find(U'\n') != Text::npos) return Translated("the line contains a line feed");
  if (!line.empty() && line.back() == U'\r') {
    return Translated("the line ends in a carriage return");
  }
  if (as_it_stands) return {};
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
  const bool as_it_stands =
      bytes &&
      std::all_of(bytes->begin(), bytes->end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
      codec.KeepsAscii();
  Bilingual why = RoundTripProblem(line, bytes, codec, encoding, as_it_stands);
  if (!why.english.empty()) problems.push_back({number, std::move(why)});
  return (numbered ? std::to_string(number) + ": " : std::string()) +
         (as_it_stands ? *bytes : ToUtf8(line)) + "\n";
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
