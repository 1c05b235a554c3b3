// Conversion between a script file's code page and decoded text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/text.h"

namespace lns {

class Codec {
 public:
  virtual ~Codec() = default;

  /// Decodes bytes; each byte that is not part of a valid sequence becomes U+FFFD.
  virtual Text Decode(std::string_view bytes) = 0;

  /// Encodes text; false when a character cannot be encoded, with its index.
  virtual bool Encode(TextView text, std::string& out, size_t& bad_index) = 0;
};

/// The codec of a code page by the platform converter's name ("CP932");
/// nullptr when the platform does not know the name.
std::unique_ptr<Codec> OpenCodec(const std::string& name);

/// The code page used when none is named.
inline constexpr const char* kDefaultEncoding = "CP932";

}  // namespace lns
