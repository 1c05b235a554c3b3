// Fuzz target: pack and unpack round trips, through the tools' own library.
// Flag byte bit 0 clear: the rest is a UTF-8 text; when pack takes it, the
// script it writes loads, unpacks to the text's lines and packs again to the
// same bytes. Bit 0 set: the rest is a script file; when unpack reports no
// line that would not come back, packing its text gives the file's bytes.
// Bit 1 set: the rest is a text read with no encoding named; read from a
// source that can go back and from one that cannot, it gives the same
// records, problems and reading, and naming the encoding it was read in
// gives the same records again.
#include <cstdint>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "fuzz/fuzz_check.h"
#include "tools/pack.h"
#include "tools/script_load.h"

namespace {

using lns::fuzz::Check;

const std::string kEncoding = "CP932";

// A text that starts with a UTF-16 byte-order mark, as UTF-8 (pack reads such a
// text as UTF-16 of that byte order).
std::string Utf8OfUtf16(std::string_view bytes) {
  const bool big_endian = bytes.starts_with("\xFE\xFF");
  std::u16string units;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto high = uint8_t(bytes[big_endian ? i : i + 1]);
    const auto low = uint8_t(bytes[big_endian ? i + 1 : i]);
    units.push_back(char16_t(high << 8 | low));
  }
  return lns::ToUtf8(lns::FromUtf16(units));
}

// The text as unpack writes it back: UTF-8 without a byte-order mark, each
// line followed by a line feed, a carriage return before a line feed dropped.
std::string NormalText(std::string_view text) {
  std::string from_utf16;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    from_utf16 = Utf8OfUtf16(text);
    text = from_utf16;
  } else if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  std::string out;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out.append(line).push_back('\n');
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return out;
}

void TextRoundTrip(std::string_view text, lns::Codec& codec) {
  const lns::PackResult packed = lns::PackText(text, codec, kEncoding);
  for (const lns::LineProblem& p : packed.problems) {
    Check(p.line >= 1 && !p.message.english.empty(), "a pack problem without line or reason");
  }
  if (!packed.problems.empty()) return;
  const lns::LoadedScript loaded = lns::LoadScriptBytes(packed.bytes, codec);
  Check(!loaded.failure, "a packed script does not load");
  const lns::UnpackResult unpacked = lns::UnpackScript(loaded, codec, kEncoding, false);
  Check(unpacked.problems.empty(), "a packed script does not unpack cleanly");
  Check(unpacked.text == NormalText(text), "unpack does not give back the packed lines");
  const lns::PackResult again = lns::PackText(unpacked.text, codec, kEncoding);
  Check(again.problems.empty() && again.bytes == packed.bytes, "packing twice differs");
}

void FileRoundTrip(std::string_view file, lns::Codec& codec) {
  const lns::LoadedScript loaded = lns::LoadScriptBytes(file, codec);
  const lns::UnpackResult unpacked = lns::UnpackScript(loaded, codec, kEncoding, false);
  if (loaded.failure || !unpacked.problems.empty()) return;
  const lns::PackResult packed = lns::PackText(unpacked.text, codec, kEncoding);
  Check(packed.problems.empty(), "pack refuses what unpack gave without a problem");
  Check(packed.bytes == file, "pack does not give back the script that unpack read");
}

// What packing with no encoding named gives.
struct Packed {
  std::string records;
  std::vector<lns::LineProblem> problems;
  lns::TextReading reading;
};

Packed PackNamed(const lns::TextSource& source, lns::Codec& codec, const std::string& from) {
  Packed packed;
  packed.problems = lns::PackStream(
      source, codec, kEncoding, [&](std::string_view r) { packed.records += r; }, from,
      &packed.reading);
  return packed;
}

bool Same(const Packed& a, const Packed& b) {
  if (a.records != b.records || a.problems.size() != b.problems.size()) return false;
  for (size_t i = 0; i < a.problems.size(); ++i) {
    const lns::LineProblem &p = a.problems[i], &q = b.problems[i];
    if (p.line != q.line || p.message != q.message || p.not_text != q.not_text) return false;
  }
  return a.reading.encoding == b.reading.encoding && a.reading.not_utf8 == b.reading.not_utf8;
}

void RuleRoundTrip(std::string_view text, lns::Codec& codec) {
  lns::TextSource once = lns::SourceOfBytes(text);
  once.rewind = nullptr;
  const Packed kept = PackNamed(once, codec, "");
  const Packed again = PackNamed(lns::SourceOfBytes(text), codec, "");
  Check(Same(kept, again), "a text read once and read again differ");
  for (const lns::LineProblem& p : kept.problems) {
    Check(!p.not_text || (kept.problems.size() == 1 && p.line == 0),
          "no text is one problem, of the whole file");
  }
  if (!kept.problems.empty()) return;
  const Packed named = PackNamed(lns::SourceOfBytes(text), codec, kept.reading.encoding);
  Check(named.problems.empty() && named.records == kept.records,
        "naming the encoding a text was read in reads it otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = lns::OpenCodec(kEncoding);
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 2) {
    RuleRoundTrip(rest, *codec);
  } else if (data[0] & 1) {
    FileRoundTrip(rest, *codec);
  } else {
    TextRoundTrip(rest, *codec);
  }
  return 0;
}
