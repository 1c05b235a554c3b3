// The table of the encodings' names, and what every codec does alike.
#include "base/codec.h"

#include <algorithm>

namespace lns {

namespace {

// Each code page here has its tables compiled in (cmake/build_machine_tables.cmake
// lists the same names), so that a name gives the same bytes on every system.
// Aliases are the names iconv and Windows give the same conversion.
constexpr EncodingName kEncodingNames[] = {
    {"CP932", "MS932,Windows-31J,Shift_JIS,Shift-JIS,SJIS,MS_Kanji,csShiftJIS,csWindows31J,x-sjis",
     TrLater("Japanese: Shift_JIS with the Windows extensions (the default)"),
     EncodingForm::kCodePage},
    {"CP1252", "Windows-1252,MS-ANSI", TrLater("Western European"), EncodingForm::kCodePage},
    {"CP1250", "Windows-1250,MS-EE", TrLater("Central European"), EncodingForm::kCodePage},
    {"CP1251", "Windows-1251,MS-CYRL", TrLater("Cyrillic"), EncodingForm::kCodePage},
    {"CP1253", "Windows-1253,MS-GREEK", TrLater("Greek"), EncodingForm::kCodePage},
    {"CP1254", "Windows-1254,MS-TURK", TrLater("Turkish"), EncodingForm::kCodePage},
    {"CP1256", "Windows-1256,MS-ARAB", TrLater("Arabic"), EncodingForm::kCodePage},
    {"CP1257", "Windows-1257,WINBALTRIM", TrLater("Baltic"), EncodingForm::kCodePage},
    {"CP874", "Windows-874", TrLater("Thai"), EncodingForm::kCodePage},
    {"UTF-8", "UTF8", TrLater("Unicode"), EncodingForm::kUtf8},
    {"UTF-16", "UTF16", TrLater("Unicode in 16-bit units, little-endian"), EncodingForm::kUtf16Le},
    {"UTF-16LE", "UTF16LE", TrLater("Unicode in 16-bit units, little-endian"),
     EncodingForm::kUtf16Le},
    {"UTF-16BE", "UTF16BE", TrLater("Unicode in 16-bit units, big-endian"), EncodingForm::kUtf16Be},
};

// The alias list is searched as it stands, without splitting it into strings first. Each piece
// must match whole, so a part of an alias finds nothing.
bool HasName(const EncodingName& encoding, std::string_view name) {
  if (SameIgnoringAsciiCase(encoding.name, name)) return true;
  const std::string_view aliases = encoding.aliases;
  for (size_t start = 0; start < aliases.size();) {
    // After the last alias find gives npos, which min cuts down to the list's length. For "UTF8"
    // comma is 4, the piece is all four characters, and start becomes 5, which ends the loop.
    const size_t comma = std::min(aliases.find(',', start), aliases.size());
    if (SameIgnoringAsciiCase(aliases.substr(start, comma - start), name)) return true;
    start = comma + 1;
  }
  return false;
}

bool IsUtf16(EncodingForm form) {
  return form == EncodingForm::kUtf16Le || form == EncodingForm::kUtf16Be;
}

}  // namespace

// Encodes, decodes the result again and compares. On kReadsBackAsOther `out` still holds the bytes
// that were written, so a caller must look at the result before using them.
Codec::Encoded Codec::EncodeExact(TextView text, std::string& out, size_t& bad_index) {
  if (!Encode(text, out, bad_index)) return Encoded::kNoBytes;
  const Text back = Decode(out);
  if (back == text) return Encoded::kExactly;
  size_t k = 0;
  while (k < text.size() && k < back.size() && text[k] == back[k]) ++k;
  // When the decoded text is the longer one and begins with all of `text`, no character differs
  // and k equals text.size(). The last character is then named: "AB" read back as "ABC" gives
  // index 1.
  bad_index = k < text.size() ? k : text.size() - 1;
  return Encoded::kReadsBackAsOther;
}

bool Codec::Reads(std::string_view bytes) {
  return Decode(bytes).find(U'\uFFFD') == Text::npos;
}

// Tests all 128 characters in one string on the first call and keeps the answer for later calls.
bool Codec::KeepsAscii() {
  if (!keeps_ascii_) {
    std::string bytes(128, '\0');
    Text text(128, U'\0');
    for (int b = 0; b < 128; ++b) {
      bytes[size_t(b)] = char(b);
      text[size_t(b)] = char32_t(b);
    }
    std::string encoded;
    size_t bad = 0;
    // The last comparison is needed because EncodeExact only shows that the bytes read back as the
    // text, not that they are the ASCII bytes themselves.
    keeps_ascii_ = Decode(bytes) == text && EncodeExact(text, encoded, bad) == Encoded::kExactly &&
                   encoded == bytes;
  }
  return *keeps_ascii_;
}

std::span<const EncodingName> EncodingNames() {
  return kEncodingNames;
}

// The result points into the constant table, so it stays valid for the whole run and is not to be
// freed.
const EncodingName* FindEncoding(std::string_view name) {
  for (const EncodingName& encoding : kEncodingNames) {
    if (HasName(encoding, name)) return &encoding;
  }
  return nullptr;
}

std::unique_ptr<Codec> OpenCodec(const std::string& name) {
  if (const EncodingName* encoding = FindEncoding(name)) {
    // A name in the table never goes on to the platform converter. UTF-16 stops here with nullptr
    // even where iconv would know it.
    return IsUtf16(encoding->form) ? nullptr : OpenTableCodec(*encoding);
  }
  return OpenPlatformCodec(name);
}

std::string UnknownEncodingText(std::string_view name, bool text_encodings) {
  std::string names;
  for (const EncodingName& encoding : kEncodingNames) {
    if (IsUtf16(encoding.form) && !text_encodings) continue;
    names += (names.empty() ? "" : ", ") + std::string(encoding.name);
  }
  return Format(Tr("unknown encoding '{1}': the encodings are {2} (lns help encodings lists their "
                   "other names)"),
                name, names);
}

std::unique_ptr<Codec> OpenScriptCodec(const std::string& name, std::string& why) {
  const EncodingName* known = FindEncoding(name);
  std::unique_ptr<Codec> codec = OpenCodec(name);
  // A UTF-16 name has no codec either, but it is a known name, so it passes on to the check below
  // and gets the reason about ASCII instead of "unknown encoding".
  if (!codec && !(known && IsUtf16(known->form))) {
    why = UnknownEncodingText(name, false);
    return nullptr;
  }
  std::string end;
  size_t bad = 0;
  // The null test must come first, since UTF-16 arrives here without a codec. Both directions are
  // tried, as a script file's end record is both written and read.
  if (!codec || !codec->Encode(U"End!", end, bad) || end != "End!" ||
      codec->Decode("End!") != U"End!") {
    why = Format(Tr("the encoding '{1}' does not write ASCII characters as single bytes, as a "
                    "script file's end record (End!) needs"),
                 name);
    return nullptr;
  }
  return codec;
}

std::optional<std::string> TextEncodingProblem(const std::string& name, std::string_view option) {
  if (name.empty()) return std::nullopt;
  const EncodingName* known = FindEncoding(name);
  // UTF-8 and both UTF-16 orders are accepted by their form alone, without opening a codec.
  if (known && known->form != EncodingForm::kCodePage) return std::nullopt;
  std::string why;
  // Unknown names are caught before OpenScriptCodec, whose own message would leave UTF-16 out of
  // the list of names.
  if (!known && !OpenCodec(name)) {
    why = UnknownEncodingText(name, true);
  } else if (OpenScriptCodec(name, why)) {
    return std::nullopt;
  }
  return std::string(option) + "=" + name + ": " + why;
}

std::string ShownEncodingName(const std::string& name) {
  const EncodingName* known = FindEncoding(name);
  return known ? std::string(known->name) : name;
}

}  // namespace lns
