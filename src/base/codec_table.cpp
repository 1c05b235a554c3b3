// Code pages from tables compiled into every build, written at build time
// from the build machine's iconv (code_page_tables_gen.cpp), so that they
// decode and encode exactly as iconv does there, on every system: what each
// byte and each pair of bytes decodes to, with one U+FFFD per invalid byte,
// and the bytes of each character. And UTF-8.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/codec.h"

namespace lns {

namespace {

// The bytes of a character beyond U+FFFF.
struct WideEntry {
  char32_t character;
  uint16_t bytes;  // the bytes, the first one high
  uint8_t length;  // 0 (it is written as nothing), 1 or 2
  bool exact;      // the bytes read back as the character
};

struct CodePageTable {
  const char* name;                      // as iconv knows it
  const char16_t* single;                // [256]: what each byte alone decodes to
  const uint8_t* lead_row;               // [256]: 0, or 1 + the row of pairs that the byte starts
  const char16_t (*pairs)[256];          // per row, what each second byte makes (0: no pair)
  const uint16_t* encode_page;           // [256]: the block of each 256 code points of U+0000...
  const uint16_t (*encode_blocks)[256];  // the bytes (one when below 0x100) or a marker below
  const uint32_t (*exact_bits)[8];       // per block, a bit for each character that reads back
  const WideEntry* wide;                 // sorted by character
  size_t wide_count;
};

// The markers of an encoding block: no bytes at all, and no character.
constexpr uint16_t kEncodesToNothing = 0xFFFE;
constexpr uint16_t kNoBytes = 0xFFFF;

#include "code_page_tables.inc"

class TableCodec : public Codec {
 public:
  explicit TableCodec(const CodePageTable& table) : table_(table) {}

  Text Decode(std::string_view bytes) override {
    Text out(bytes.size(), U'\0');  // at most one character a byte
    size_t n = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (const char16_t pair = PairAt(b, i, bytes.size())) {
        out[n++] = pair;
        ++i;
      } else {
        out[n++] = table_.single[b[i]];
      }
    }
    out.resize(n);
    return out;
  }

  bool Reads(std::string_view bytes) override {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (PairAt(b, i, bytes.size())) {
        ++i;
      } else if (table_.single[b[i]] == u'\uFFFD') {
        return false;
      }
    }
    return true;
  }

  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    size_t inexact = 0;
    return EncodeAll(text, out, bad_index, inexact);
  }

  Encoded EncodeExact(TextView text, std::string& out, size_t& bad_index) override {
    size_t inexact = Text::npos;
    if (!EncodeAll(text, out, bad_index, inexact)) return Encoded::kNoBytes;
    if (inexact == Text::npos) return Encoded::kExactly;
    bad_index = inexact;
    return Encoded::kReadsBackAsOther;
  }

 private:
  // The character of the pair that starts at b[i], or 0 when there is none.
  char16_t PairAt(const unsigned char* b, size_t i, size_t size) const {
    const uint8_t row = table_.lead_row[b[i]];
    return row != 0 && i + 1 < size ? table_.pairs[row - 1][b[i + 1]] : char16_t(0);
  }

  // Encodes every character; false at the first that has no bytes. The first
  // character whose bytes read back as another goes into `inexact`.
  bool EncodeAll(TextView text, std::string& out, size_t& bad_index, size_t& inexact) const {
    out.clear();
    out.resize(text.size() * 2);  // at most two bytes a character
    char* end = out.data();
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      uint16_t code;
      size_t length;
      bool exact;
      if (c <= 0xFFFF) {
        const uint16_t block = table_.encode_page[c >> 8];
        code = table_.encode_blocks[block][c & 0xFF];
        length = code == kNoBytes ? 3 : code == kEncodesToNothing ? 0 : code > 0xFF ? 2 : 1;
        exact = (table_.exact_bits[block][(c & 0xFF) >> 5] >> (c & 31) & 1) != 0;
      } else {
        const WideEntry* end = table_.wide + table_.wide_count;
        const WideEntry* found = std::lower_bound(
            table_.wide, end, c, [](const WideEntry& e, char32_t w) { return e.character < w; });
        const bool known = found != end && found->character == c;
        code = known ? found->bytes : 0;
        length = known ? found->length : 3;
        exact = known && found->exact;
      }
      if (length == 3) {
        bad_index = i;
        out.resize(size_t(end - out.data()));
        return false;
      }
      if (!exact && inexact == Text::npos) inexact = i;
      if (length == 2) *end++ = char(code >> 8);
      if (length >= 1) *end++ = char(code & 0xFF);
    }
    out.resize(size_t(end - out.data()));
    return true;
  }

  const CodePageTable& table_;
};

// UTF-8: every code point but the surrogates, and each one reads back.
class Utf8Codec : public Codec {
 public:
  Text Decode(std::string_view bytes) override { return FromUtf8(bytes); }

  bool Reads(std::string_view bytes) override {
    return InvalidUtf8At(bytes) == std::string_view::npos;
  }

  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    for (size_t i = 0; i < text.size(); ++i) {
      if ((text[i] >= 0xD800 && text[i] <= 0xDFFF) || text[i] > 0x10FFFF) {
        bad_index = i;
        return false;
      }
    }
    out = ToUtf8(text);
    return true;
  }

  Encoded EncodeExact(TextView text, std::string& out, size_t& bad_index) override {
    return Encode(text, out, bad_index) ? Encoded::kExactly : Encoded::kNoBytes;
  }
};

}  // namespace

std::unique_ptr<Codec> OpenTableCodec(const EncodingName& encoding) {
  if (encoding.form == EncodingForm::kUtf8) return std::make_unique<Utf8Codec>();
  for (const CodePageTable& table : kTables) {
    if (encoding.name == table.name) return std::make_unique<TableCodec>(table);
  }
  return nullptr;
}

}  // namespace lns
