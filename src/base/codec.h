// Conversion between a script file's code page and decoded text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/messages.h"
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

/// The codec of a code page that can be a script file's: one that writes
/// the end record's text "End!" as those four ASCII bytes, which every
/// script file ends with. nullptr, with the reason in `why`, for any other.
inline std::unique_ptr<Codec> OpenScriptCodec(const std::string& name, std::string& why) {
  std::unique_ptr<Codec> codec = OpenCodec(name);
  if (!codec) {
    why = Format(Tr("unknown encoding '{1}'"), name);
    return nullptr;
  }
  std::string end;
  size_t bad = 0;
  if (!codec->Encode(U"End!", end, bad) || end != "End!" || codec->Decode("End!") != U"End!") {
    why = Format(Tr("the encoding '{1}' does not write ASCII characters as single bytes, as a "
                    "script file's end record (End!) needs"),
                 name);
    return nullptr;
  }
  return codec;
}

/// The code page used when none is named.
inline constexpr const char* kDefaultEncoding = "CP932";

}  // namespace lns
