// Code pages from tables compiled in: single bytes, two-byte sequences and
// the bytes of each character, with one U+FFFD per invalid byte.
#include "base/codec_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace lns {

namespace {

struct PairEntry {
  uint16_t bytes;  // lead byte << 8 | trail byte
  char32_t character;
};

struct EncodeEntry {
  char32_t character;
  uint16_t bytes;  // the bytes, the first one high
  uint8_t length;  // 0, 1 or 2
};

struct CodePageTable {
  const char* names;  // separated by commas
  const char32_t* single;
  const PairEntry* pairs;
  size_t pair_count;
  const EncodeEntry* encodes;
  size_t encode_count;
};

#include "code_page_tables.inc"

class TableCodec : public Codec {
 public:
  explicit TableCodec(const CodePageTable& table) : table_(table) {}

  Text Decode(std::string_view bytes) override {
    Text out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (i + 1 < bytes.size()) {
        const uint16_t pair = uint16_t(lead << 8 | static_cast<unsigned char>(bytes[i + 1]));
        if (const PairEntry* found = FindPair(pair)) {
          out.push_back(found->character);
          ++i;
          continue;
        }
      }
      out.push_back(table_.single[lead]);
    }
    return out;
  }

  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    out.clear();
    const EncodeEntry* end = table_.encodes + table_.encode_count;
    for (size_t i = 0; i < text.size(); ++i) {
      const EncodeEntry* found =
          std::lower_bound(table_.encodes, end, text[i],
                           [](const EncodeEntry& e, char32_t c) { return e.character < c; });
      if (found == end || found->character != text[i]) {
        bad_index = i;
        return false;
      }
      if (found->length == 2) out.push_back(char(found->bytes >> 8));
      if (found->length >= 1) out.push_back(char(found->bytes & 0xFF));
    }
    return true;
  }

 private:
  const PairEntry* FindPair(uint16_t pair) const {
    const PairEntry* end = table_.pairs + table_.pair_count;
    const PairEntry* found = std::lower_bound(
        table_.pairs, end, pair, [](const PairEntry& e, uint16_t p) { return e.bytes < p; });
    return found != end && found->bytes == pair ? found : nullptr;
  }

  const CodePageTable& table_;
};

// UTF-8: every code point but the surrogates.
class Utf8Codec : public Codec {
 public:
  Text Decode(std::string_view bytes) override { return FromUtf8(bytes); }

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
};

bool HasName(std::string_view names, std::string_view name) {
  for (size_t start = 0; start <= names.size();) {
    const size_t comma = std::min(names.find(',', start), names.size());
    const std::string_view one = names.substr(start, comma - start);
    if (SameIgnoringAsciiCase(one, name)) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

std::unique_ptr<Codec> OpenTableCodec(const std::string& name) {
  if (HasName("UTF-8,UTF8", name)) return std::make_unique<Utf8Codec>();
  for (const CodePageTable& table : kTables) {
    if (HasName(table.names, name)) return std::make_unique<TableCodec>(table);
  }
  return nullptr;
}

}  // namespace lns
