// Fuzz target: pack and unpack round trips, through the tools' own library.
// Flag byte bit 0 clear: the rest is a UTF-8 text; when pack takes it, the
// script it writes loads, unpacks to the text's lines and packs again to the
// same bytes. Bit 0 set: the rest is a script file; when unpack reports no
// line that would not come back, packing its text gives the file's bytes.
#include <cstdint>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = lns::OpenCodec(kEncoding);
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    FileRoundTrip(rest, *codec);
  } else {
    TextRoundTrip(rest, *codec);
  }
  return 0;
}
