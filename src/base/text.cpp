// UTF-8 conversion for the edges of the system (transcripts, answers, terminals).
#include "base/text.h"

namespace lns {

namespace {

// Writes the UTF-8 of one character at `out`; gives the end of what it wrote.
char* PutUtf8(char* out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Length of the valid UTF-8 sequence of more than one byte at `p` (before
// `end`), and its code point; 0 when invalid (a stray or overlong sequence,
// a surrogate, beyond U+10FFFF). Three bytes first: most characters past
// ASCII (Japanese among them) take three.
inline size_t DecodeSequence(const unsigned char* p, const unsigned char* end, char32_t& c) {
  const unsigned b0 = p[0];
  const size_t room = size_t(end - p);
  const auto continues = [&](size_t k) { return k < room && (p[k] & 0xC0) == 0x80; };
  if ((b0 & 0xF0) == 0xE0) {
    if (!continues(1) || !continues(2)) return 0;
    c = (b0 & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
  }
  if ((b0 & 0xE0) == 0xC0) {
    if (!continues(1)) return 0;
    c = (b0 & 0x1F) << 6 | (p[1] & 0x3Fu);
    return c >= 0x80 ? 2 : 0;
  }
  if ((b0 & 0xF8) == 0xF0) {
    if (!continues(1) || !continues(2) || !continues(3)) return 0;
    c = (b0 & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

// Decodes UTF-8 into `out` (room for a character a byte); a byte that starts
// no valid sequence becomes U+FFFD, or, where `strict`, ends the decoding
// with its offset. Gives the offset, npos when every sequence was valid.
size_t DecodeUtf8(std::string_view bytes, Text& out, bool strict) {
  out.resize(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  char32_t* d = out.data();
  size_t bad = std::string_view::npos;
  while (p < end) {
    if (*p < 0x80) {
      *d++ = *p++;
      continue;
    }
    char32_t c;
    if (const size_t len = DecodeSequence(p, end, c)) {
      *d++ = c;
      p += len;
      continue;
    }
    if (strict) {
      bad = size_t(p - reinterpret_cast<const unsigned char*>(bytes.data()));
      break;
    }
    *d++ = U'\uFFFD';
    ++p;
  }
  out.resize(size_t(d - out.data()));
  return bad;
}

}  // namespace

std::string ToUtf8(TextView text) {
  std::string out(text.size() * 4, '\0');
  char* end = out.data();
  for (const char32_t c : text) end = PutUtf8(end, c);
  out.resize(size_t(end - out.data()));
  return out;
}

Text FromUtf8(std::string_view bytes) {
  Text out;
  DecodeUtf8(bytes, out, false);
  return out;
}

bool FromUtf8Strict(std::string_view bytes, Text& out, size_t& bad_offset) {
  bad_offset = DecodeUtf8(bytes, out, true);
  return bad_offset == std::string_view::npos;
}

size_t InvalidUtf8At(std::string_view bytes) {
  const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = start + bytes.size();
  for (const unsigned char* p = start; p < end;) {
    char32_t c;
    if (*p < 0x80) {
      ++p;
    } else if (const size_t len = DecodeSequence(p, end, c)) {
      p += len;
    } else {
      return size_t(p - start);
    }
  }
  return std::string_view::npos;
}

Text Ascii(std::string_view ascii) {
  return Text(ascii.begin(), ascii.end());
}

}  // namespace lns
