// A compiled message catalogue (the .mo file that msgfmt writes) read in
// place, for the builds that carry their catalogue inside the program.
#pragma once

#include <cstdint>
#include <string_view>

namespace lns {

class MoCatalogue {
 public:
  /// `bytes` stays owned by the caller; a file that is no little-endian .mo
  /// file gives an empty catalogue.
  explicit MoCatalogue(std::string_view bytes);

  /// The translation of `english`, or nullptr when there is none (and for "").
  const char* Find(std::string_view english) const;

 private:
  std::string_view Entry(uint32_t table, uint32_t index) const;

  std::string_view bytes_;
  uint32_t count_ = 0;
  uint32_t originals_ = 0;
  uint32_t translations_ = 0;
};

}  // namespace lns
