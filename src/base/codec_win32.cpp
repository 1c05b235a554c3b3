// The names past the table through Windows' own converter
// (MultiByteToWideChar and WideCharToMultiByte), whatever the system's own
// code page is.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/codec.h"
#include "base/utf16.h"

namespace lns {

namespace {

// The longest sequence of bytes that makes one character in the code pages we
// accept (GB18030 has four-byte sequences).
constexpr int kMaxSequence = 4;

// Decodes bytes that must all be valid; nothing when any is not.
std::optional<std::u16string> DecodeStrict(UINT code_page, const char* bytes, int size) {
  const int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::u16string units(size_t(n), u'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, size,
                      reinterpret_cast<wchar_t*>(units.data()), n);
  return units;
}

class Win32Codec : public Codec {
 public:
  explicit Win32Codec(UINT code_page) : code_page_(code_page) {}

  Text Decode(std::string_view bytes) override {
    if (bytes.empty()) return Text();
    if (auto whole = DecodeStrict(code_page_, bytes.data(), int(bytes.size()))) {
      if (!HasPassedThrough(*whole)) return FromUtf16(*whole);
    }
    // Somewhere a byte is not part of a valid sequence. The converter rejects
    // the whole input then, so go one character at a time: the shortest valid
    // sequence at each position, or one U+FFFD for the byte there.
    std::u16string units;
    size_t i = 0;
    while (i < bytes.size()) {
      const int room = int(std::min<size_t>(kMaxSequence, bytes.size() - i));
      int used = 0;
      for (int len = 1; len <= room && used == 0 && !IsUnassigned(bytes[i]); ++len) {
        if (auto one = DecodeStrict(code_page_, bytes.data() + i, len)) {
          units += *one;
          used = len;
        }
      }
      if (used == 0) {
        units.push_back(u'\uFFFD');
        used = 1;
      }
      i += size_t(used);
    }
    return FromUtf16(units);
  }

  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      if (!EncodeOne(text[i], out)) {
        bad_index = i;
        return false;
      }
    }
    return true;
  }

 private:
  bool EncodeOne(char32_t c, std::string& out) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    if (c >= 0x80 && c <= 0x9F && IsUnassigned(char(c))) return false;  // not the byte's character
    const std::u16string units = ToUtf16(TextView(&c, 1));
    const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
    // UTF-8 takes neither flag; every code point here has a UTF-8 form.
    const bool utf8 = code_page_ == CP_UTF8;
    BOOL defaulted = FALSE;
    char buffer[16];
    const int n =
        WideCharToMultiByte(code_page_, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, int(units.size()),
                            buffer, sizeof buffer, nullptr, utf8 ? nullptr : &defaulted);
    if (n <= 0 || defaulted) return false;
    out.append(buffer, size_t(n));
    return true;
  }

  // Windows' tables for its own code pages pass the bytes 0x80 to 0x9F that
  // have no character (0x80 in 932, 0x81 in 1252) through as the C1 control
  // of the same number, where they are invalid bytes like the other
  // unassigned ones. Only the code pages that assign C1 controls to those
  // bytes (ISO 8859, the DOS pages) keep them.
  bool PassesThroughUnassigned() const {
    return code_page_ == 874 || code_page_ == 932 || (code_page_ >= 1250 && code_page_ <= 1258);
  }

  bool IsUnassigned(char byte) const {
    const auto b = static_cast<unsigned char>(byte);
    if (!PassesThroughUnassigned() || b < 0x80 || b > 0x9F) return false;
    const auto one = DecodeStrict(code_page_, &byte, 1);
    return one && *one == std::u16string(1, char16_t(b));
  }

  bool HasPassedThrough(const std::u16string& units) const {
    if (!PassesThroughUnassigned()) return false;
    return std::any_of(units.begin(), units.end(),
                       [](char16_t u) { return u >= 0x80 && u <= 0x9F; });
  }

  UINT code_page_;
};

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

// The number after `prefix` ("CP1252" gives 1252), or 0.
UINT NumberAfter(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  UINT n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return 0;
    n = n * 10 + UINT(name[i] - '0');
  }
  return n;
}

// The code page of an encoding name as iconv spells it, or 0 when unknown.
UINT CodePageOf(const std::string& name) {
  struct Alias {
    const char* name;
    UINT code_page;
  };
  static constexpr Alias kAliases[] = {
      {"EUC-JP", 20932},   {"EUCJP", 20932},  {"GBK", 936},           {"GB2312", 936},
      {"GB18030", 54936},  {"BIG5", 950},     {"BIG-5", 950},         {"EUC-KR", 949},
      {"UHC", 949},        {"KOI8-R", 20866}, {"KOI8-U", 21866},      {"ASCII", 20127},
      {"US-ASCII", 20127}, {"LATIN1", 28591}, {"ISO-8859-15", 28605}, {"LATIN-9", 28605},
  };
  const std::string upper = Upper(name);
  for (const Alias& alias : kAliases) {
    if (upper == alias.name) return alias.code_page;
  }
  if (UINT n = NumberAfter(upper, "CP")) return n;
  if (UINT n = NumberAfter(upper, "WINDOWS-")) return n;
  if (UINT n = NumberAfter(upper, "IBM")) return n;
  if (UINT n = NumberAfter(upper, "ISO-8859-"); n >= 1 && n <= 9) return 28590 + n;
  return 0;
}

// Code pages that the converter handles only without MB_ERR_INVALID_CHARS
// (the ISO-2022 and other stateful ones, UTF-7, the symbol page) are refused:
// invalid bytes could not be told apart there.
bool TakesStrictDecoding(UINT code_page) {
  return code_page != 42 && code_page != 65000 && !(code_page >= 50220 && code_page <= 50229) &&
         !(code_page >= 57002 && code_page <= 57011);
}

}  // namespace

std::unique_ptr<Codec> OpenPlatformCodec(const std::string& name) {
  const UINT code_page = CodePageOf(name);
  if (code_page == 0 || !IsValidCodePage(code_page) || !TakesStrictDecoding(code_page)) {
    return nullptr;
  }
  return std::make_unique<Win32Codec>(code_page);
}

std::string PlatformEncodingsNote() {
  return Tr(
      "Any other code page that Windows has, as CP and its number (CP936, CP949, ...), and "
      "EUC-JP, GBK, GB18030, BIG5, EUC-KR, KOI8-R, KOI8-U, ASCII, LATIN1 and ISO-8859-1 to "
      "ISO-8859-9 and ISO-8859-15, is converted by Windows: such a name may give other bytes "
      "on another system, or be unknown there.");
}

}  // namespace lns
