// Reading a .mo file: a header, then two tables of (length, offset) pairs, the
// English texts in byte order and their translations in the same order; every
// text is followed by a NUL byte.
#include "base/mo_catalogue.h"

#include <algorithm>

namespace lns {

namespace {

constexpr uint32_t kMagic = 0x950412de;

uint32_t Word(std::string_view bytes, uint64_t at) {
  if (at + 4 > bytes.size()) return 0;
  uint32_t w = 0;
  for (int i = 3; i >= 0; --i) w = (w << 8) | uint8_t(bytes[size_t(at) + size_t(i)]);
  return w;
}

}  // namespace

MoCatalogue::MoCatalogue(std::string_view bytes) : bytes_(bytes) {
  if (Word(bytes, 0) != kMagic) return;
  const uint32_t count = Word(bytes, 8);
  originals_ = Word(bytes, 12);
  translations_ = Word(bytes, 16);
  const uint64_t end = uint64_t(std::max(originals_, translations_)) + uint64_t(count) * 8;
  if (end <= bytes.size()) count_ = count;
}

std::string_view MoCatalogue::Entry(uint32_t table, uint32_t index) const {
  const uint64_t at = uint64_t(table) + uint64_t(index) * 8;
  const uint32_t length = Word(bytes_, at);
  const uint32_t offset = Word(bytes_, at + 4);
  if (uint64_t(offset) + length >= bytes_.size()) return {};
  return bytes_.substr(offset, length);
}

const char* MoCatalogue::Find(std::string_view english) const {
  if (english.empty()) return nullptr;  // the catalogue's header, not a message
  uint32_t low = 0;
  uint32_t high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const std::string_view original = Entry(originals_, middle);
    if (original == english) {
      const std::string_view translation = Entry(translations_, middle);
      return translation.empty() ? nullptr : translation.data();
    }
    if (original < english) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

}  // namespace lns
