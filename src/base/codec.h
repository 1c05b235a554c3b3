// Conversion between bytes in an encoding and decoded text, and the one table
// of the encodings' names that every build reads the same.
#pragma once

#include <memory>
#include <optional>
#include <span>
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

  /// How EncodeExact ended.
  enum class Encoded { kExactly, kNoBytes, kReadsBackAsOther };

  /// Encodes text into bytes that decode to the same text: kNoBytes when a
  /// character cannot be encoded, kReadsBackAsOther when the bytes decode to
  /// another text, with the index of the first character concerned.
  virtual Encoded EncodeExact(TextView text, std::string& out, size_t& bad_index);

  /// Whether every byte is part of a valid sequence.
  virtual bool Reads(std::string_view bytes);

  /// Whether each ASCII byte decodes to the character of the same number,
  /// and each ASCII character encodes to that one byte and reads back: a line
  /// of ASCII is then its own bytes, both ways.
  virtual bool KeepsAscii();

 private:
  std::optional<bool> keeps_ascii_;
};

/// How the bytes of an encoding in the table of names are read.
enum class EncodingForm {
  kCodePage,  // single bytes and pairs of bytes, from the tables compiled in
  kUtf8,
  kUtf16Le,  // a text's form only (--from, --answers-encoding), never a script file's
  kUtf16Be,
};

/// One encoding of the table of names: what every build knows by the same
/// names and converts to the same bytes.
struct EncodingName {
  std::string_view name;     // as lns writes it ("CP932"), and as iconv knows it
  std::string_view aliases;  // its other names, separated by commas
  const char* description;   // what it is for, in English (TrLater)
  EncodingForm form;
};

/// The table of names, in the order `lns help encodings` lists them.
std::span<const EncodingName> EncodingNames();

/// The encoding that `name` names, by its name or an alias in any letter
/// case; nullptr when the table has no such name.
const EncodingName* FindEncoding(std::string_view name);

/// The codec of a code page or UTF-8: the table's when it names one there
/// (the same bytes on every system), else the platform converter's (iconv
/// on Linux, Windows' own code pages on Windows, none on the web); nullptr
/// when neither knows it, and for UTF-16, which has no codec of bytes.
std::unique_ptr<Codec> OpenCodec(const std::string& name);

/// The codec of an entry of the table of names (a code page or UTF-8).
std::unique_ptr<Codec> OpenTableCodec(const EncodingName& encoding);

/// The platform converter's codec of a name, past the table (tests compare
/// the two); nullptr when the platform has no converter or does not know it.
std::unique_ptr<Codec> OpenPlatformCodec(const std::string& name);

/// What the platform converter adds to the table of names, for `lns help
/// encodings`, in the user's language.
std::string PlatformEncodingsNote();

/// Why `name` is no encoding lns knows, listing the names it knows on every
/// system (the code pages and UTF-8, and with `text_encodings` also UTF-16).
std::string UnknownEncodingText(std::string_view name, bool text_encodings);

/// The codec of a code page that can be a script file's: one that writes
/// the end record's text "End!" as those four ASCII bytes, which every
/// script file ends with. nullptr, with the reason in `why`, for any other.
std::unique_ptr<Codec> OpenScriptCodec(const std::string& name, std::string& why);

/// Why `name` cannot be the encoding of a text or of answers (given by
/// `option`, which the reason names): UTF-8, UTF-16 (taken as UTF-16LE),
/// UTF-16LE, UTF-16BE, or a code page that writes ASCII as single bytes
/// (CP932); nothing when it can, and for "" (none named).
std::optional<std::string> TextEncodingProblem(const std::string& name,
                                               std::string_view option = "--from");

/// The name that messages give an encoding: the table's own spelling when it
/// has the name ("Shift_JIS" is "CP932"), else the name as it stands.
std::string ShownEncodingName(const std::string& name);

/// The code page used when none is named.
inline constexpr const char* kDefaultEncoding = "CP932";

}  // namespace lns
