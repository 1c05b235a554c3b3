// Writes the code page tables that every build compiles in (codec_table.cpp)
// from the build machine's iconv: a build-time program, not part of lns.
//
//   code_page_tables_gen OUTPUT NAME...
//
// Per code page (NAME as iconv knows it): what each single byte decodes to,
// what each two-byte sequence that makes one character decodes to (a row of
// 256 per byte that starts one), and the bytes of each character in blocks
// of 256 code points, with a bit per character that says whether its bytes
// read back as itself. It fails when the code page does not fit that model
// (a sequence longer than two bytes, a character of a byte or a pair beyond
// U+FFFF, an invalid pair that does not read as its two bytes apart, a
// character whose single byte starts a pair).
#include <errno.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* NativeUtf32() {
  const char32_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? "UTF-32LE" : "UTF-32BE";
}

// Decodes as the iconv codec does: one U+FFFD for the byte where an invalid
// or incomplete sequence starts, and on after it.
std::u32string Decode(iconv_t cd, const std::string& bytes) {
  std::u32string out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (in_left > 0) {
    char32_t buffer[8];
    char* dest = reinterpret_cast<char*>(buffer);
    size_t dest_left = sizeof buffer;
    const size_t rc = iconv(cd, &in, &in_left, &dest, &dest_left);
    out.append(buffer, size_t(reinterpret_cast<char32_t*>(dest) - buffer));
    if (rc == size_t(-1) && errno != E2BIG) {
      out.push_back(U'\uFFFD');
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// The bytes of one character; false when the code page has none for it.
bool Encode(iconv_t cd, char32_t c, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(&c);
  size_t in_left = sizeof c;
  char buffer[16];
  char* dest = buffer;
  size_t dest_left = sizeof buffer;
  if (iconv(cd, &in, &in_left, &dest, &dest_left) == size_t(-1)) return false;
  iconv(cd, nullptr, nullptr, &dest, &dest_left);
  out.assign(buffer, size_t(dest - buffer));
  return true;
}

bool Fail(const std::string& name, const char* why) {
  std::fprintf(stderr, "code_page_tables_gen: %s: %s\n", name.c_str(), why);
  return false;
}

// The values of an array, `per_line` to a line.
template <class Values>
void PrintValues(const Values& values, int per_line) {
  for (size_t i = 0; i < values.size(); ++i) {
    std::printf("%s0x%X", i % per_line ? ", " : (i ? ",\n    " : "\n    "), unsigned(values[i]));
  }
}

// The rows of an array of arrays, each in braces, eight values to a line.
template <class Rows>
void PrintRows(const Rows& rows) {
  for (size_t r = 0; r < rows.size(); ++r) {
    std::printf("%s{", r ? ", " : "");
    PrintValues(rows[r], 8);
    std::printf("}");
  }
}

// The markers of an encoding block: no bytes at all, and no character.
constexpr uint16_t kEncodesToNothing = 0xFFFE;
constexpr uint16_t kNoBytes = 0xFFFF;

struct Wide {
  char32_t character;
  unsigned code;
  size_t length;
  bool exact;
};

// Writes the arrays of one code page, then its row of the table.
bool WriteTable(const std::string& name, int index, std::string& row) {
  iconv_t decoder = iconv_open(NativeUtf32(), name.c_str());
  iconv_t encoder = iconv_open(name.c_str(), NativeUtf32());
  if (decoder == iconv_t(-1) || encoder == iconv_t(-1)) return Fail(name, "iconv does not know it");

  std::vector<char32_t> single(256);
  for (int b = 0; b < 256; ++b) {
    const std::u32string one = Decode(decoder, std::string(1, char(b)));
    if (one.size() != 1) return Fail(name, "a byte decodes to more than one character");
    if (one[0] > 0xFFFF) return Fail(name, "a byte decodes to a character beyond U+FFFF");
    single[size_t(b)] = one[0];
  }
  std::vector<uint8_t> lead_row(256, 0);
  std::vector<std::vector<char16_t>> rows;
  for (int lead = 0; lead < 256; ++lead) {
    std::vector<char16_t> row(256, 0);
    bool any = false;
    for (int trail = 0; trail < 256; ++trail) {
      const std::u32string two = Decode(decoder, {char(lead), char(trail)});
      if (two.size() == 1) {
        if (two[0] == 0 || two[0] > 0xFFFF)
          return Fail(name, "a pair decodes to U+0000 or beyond U+FFFF");
        row[size_t(trail)] = char16_t(two[0]);
        any = true;
      } else if (two != std::u32string{single[size_t(lead)], single[size_t(trail)]}) {
        return Fail(name, "a pair that is not one character does not read as its bytes apart");
      }
    }
    if (!any) continue;
    if (rows.size() == 255) return Fail(name, "more than 255 bytes start pairs");
    rows.push_back(row);
    lead_row[size_t(lead)] = uint8_t(rows.size());
  }
  // What the table's own decoding makes of bytes, to tell which encodings read back.
  const auto decode = [&](const std::string& bytes) {
    std::u32string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead_row[lead] && i + 1 < bytes.size()) {
        if (const char16_t c =
                rows[lead_row[lead] - 1u][static_cast<unsigned char>(bytes[i + 1])]) {
          out.push_back(c);
          ++i;
          continue;
        }
      }
      out.push_back(single[lead]);
    }
    return out;
  };

  std::printf("constexpr char16_t kSingle%d[256] = {", index);
  PrintValues(single, 8);
  std::printf("};\nconstexpr uint8_t kLeadRow%d[256] = {", index);
  PrintValues(lead_row, 16);
  std::printf("};\n");
  if (!rows.empty()) {
    std::printf("constexpr char16_t kPairs%d[][256] = {", index);
    PrintRows(rows);
    std::printf("};\n");
  }

  // The characters' bytes: block 0 holds none, and every page of the BMP
  // without a character shares it.
  std::vector<std::vector<uint16_t>> blocks{std::vector<uint16_t>(256, kNoBytes)};
  std::vector<std::vector<uint32_t>> exact{std::vector<uint32_t>(8, 0)};
  std::vector<uint16_t> pages(256, 0);
  std::vector<Wide> wide;
  std::string bytes;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!Encode(encoder, c, bytes)) continue;
    // glibc writes the tag characters (U+E0000...) as nothing at all.
    if (bytes.size() > 2) return Fail(name, "a character encodes to more than two bytes");
    unsigned code = 0;
    for (const char b : bytes) code = code << 8 | static_cast<unsigned char>(b);
    if (bytes.size() == 1 && lead_row[code])
      return Fail(name, "a character's single byte starts a pair");
    if (bytes.size() == 2 && (code < 0x100 || code >= kEncodesToNothing)) {
      return Fail(name, "a character's two bytes collide with a marker of the table");
    }
    const bool reads_back = decode(bytes) == std::u32string(1, c);
    if (c > 0xFFFF) {
      wide.push_back({c, code, bytes.size(), reads_back});
      continue;
    }
    uint16_t& page = pages[c >> 8];
    if (page == 0) {
      page = uint16_t(blocks.size());
      blocks.emplace_back(256, kNoBytes);
      exact.emplace_back(8, 0);
    }
    blocks[page][c & 0xFF] = bytes.empty() ? kEncodesToNothing : uint16_t(code);
    if (reads_back) exact[page][(c & 0xFF) / 32] |= 1u << (c % 32);
  }
  std::printf("constexpr uint16_t kEncodePage%d[256] = {", index);
  PrintValues(pages, 16);
  std::printf("};\nconstexpr uint16_t kEncodeBlocks%d[][256] = {", index);
  PrintRows(blocks);
  std::printf("};\nconstexpr uint32_t kExactBits%d[][8] = {", index);
  PrintRows(exact);
  std::printf("};\n");
  if (!wide.empty()) {
    std::printf("constexpr WideEntry kWide%d[] = {", index);
    for (size_t w = 0; w < wide.size(); ++w) {
      std::printf("%s{0x%X, 0x%X, %zu, %s}", w % 4 ? ", " : (w ? ",\n    " : "\n    "),
                  unsigned(wide[w].character), wide[w].code, wide[w].length,
                  wide[w].exact ? "true" : "false");
    }
    std::printf("};\n");
  }
  std::printf("\n");
  iconv_close(decoder);
  iconv_close(encoder);
  const std::string n = std::to_string(index);
  row = "    {\"" + name + "\", kSingle" + n + ", kLeadRow" + n + ", " +
        (rows.empty() ? "nullptr" : "kPairs" + n) + ", kEncodePage" + n + ", kEncodeBlocks" + n +
        ", kExactBits" + n + ", " + (wide.empty() ? "nullptr" : "kWide" + n) + ", " +
        std::to_string(wide.size()) + "},\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: code_page_tables_gen OUTPUT NAME...\n");
    return 2;
  }
  if (!std::freopen(argv[1], "w", stdout)) {
    std::fprintf(stderr, "code_page_tables_gen: cannot write %s: %s\n", argv[1],
                 std::strerror(errno));
    return 1;
  }
  std::printf("// Written by code_page_tables_gen from the build machine's iconv.\n\n");
  std::string rows;
  for (int i = 2; i < argc; ++i) {
    std::string row;
    if (!WriteTable(argv[i], i - 2, row)) return 1;
    rows += row;
  }
  std::printf("constexpr CodePageTable kTables[] = {\n%s};\n", rows.c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) {
    std::fprintf(stderr, "code_page_tables_gen: cannot write %s: %s\n", argv[1],
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
