// Writes the code page tables of the web build (codec_table.cpp) from the
// build machine's iconv: a build-time program, not part of lns.
//
//   code_page_tables_gen OUTPUT NAME[,ALIAS...]...
//
// Per code page: what each single byte decodes to, each two-byte sequence
// that decodes to one character, and the bytes each character encodes to. It
// fails when the code page does not fit that model (a sequence longer than
// two bytes, or an invalid pair that does not read as its two bytes apart).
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

// Writes the arrays of one code page, then its row of the table.
bool WriteTable(const std::string& names, int index, std::string& row) {
  const std::string name = names.substr(0, names.find(','));
  iconv_t decoder = iconv_open(NativeUtf32(), name.c_str());
  iconv_t encoder = iconv_open(name.c_str(), NativeUtf32());
  if (decoder == iconv_t(-1) || encoder == iconv_t(-1)) return Fail(name, "iconv does not know it");

  std::vector<char32_t> single(256);
  for (int b = 0; b < 256; ++b) {
    const std::u32string one = Decode(decoder, std::string(1, char(b)));
    if (one.size() != 1) return Fail(name, "a byte decodes to more than one character");
    single[size_t(b)] = one[0];
  }
  std::printf("constexpr char32_t kSingle%d[256] = {", index);
  for (int b = 0; b < 256; ++b)
    std::printf("%s0x%X", b % 8 ? ", " : ",\n    " + (b == 0), unsigned(single[size_t(b)]));
  std::printf("};\n");

  int pairs = 0;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const std::u32string two = Decode(decoder, {char(lead), char(trail)});
      if (two.size() == 1) {
        if (pairs == 0) std::printf("constexpr PairEntry kPairs%d[] = {", index);
        std::printf("%s{0x%04X, 0x%X}", pairs++ % 4 ? ", " : ",\n    " + (pairs == 1),
                    unsigned(lead << 8 | trail), unsigned(two[0]));
      } else if (two != std::u32string{single[size_t(lead)], single[size_t(trail)]}) {
        return Fail(name, "a pair that is not one character does not read as its bytes apart");
      }
    }
  }
  if (pairs > 0) std::printf("};\n");

  std::printf("constexpr EncodeEntry kEncodes%d[] = {", index);
  int encodes = 0;
  std::string bytes;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!Encode(encoder, c, bytes)) continue;
    // glibc writes the tag characters (U+E0000...) as nothing at all.
    if (bytes.size() > 2) return Fail(name, "a character encodes to more than two bytes");
    unsigned code = 0;
    for (const char b : bytes) code = code << 8 | static_cast<unsigned char>(b);
    std::printf("%s{0x%X, 0x%04X, %zu}", encodes++ % 4 ? ", " : ",\n    " + (encodes == 1),
                unsigned(c), code, bytes.size());
  }
  std::printf("};\n");
  std::printf("constexpr const char* kNames%d = \"%s\";\n\n", index, names.c_str());
  iconv_close(decoder);
  iconv_close(encoder);
  const std::string n = std::to_string(index);
  row = "    {kNames" + n + ", kSingle" + n + ", " + (pairs ? "kPairs" + n : "nullptr") + ", " +
        std::to_string(pairs) + ", kEncodes" + n + ", " + std::to_string(encodes) + "},\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: code_page_tables_gen OUTPUT NAME[,ALIAS...]...\n");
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
