// The code pages compiled in as tables, against the iconv codec they were
// written from: every byte, every pair of bytes, random lines and every
// character, on the build machine that has both; and the table of names.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/codec.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::U8;

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (const char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
    out += b;
  }
  return out;
}

// The names of the table that have a codec of bytes: the code pages and UTF-8.
std::vector<std::string> CodecNames() {
  std::vector<std::string> names;
  for (const EncodingName& e : EncodingNames()) {
    if (e.form == EncodingForm::kCodePage || e.form == EncodingForm::kUtf8) {
      names.emplace_back(e.name);
    }
  }
  return names;
}

class CodecTable : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    const EncodingName* known = FindEncoding(GetParam());
    ASSERT_TRUE(known) << GetParam();
    table_ = OpenTableCodec(*known);
    iconv_ = OpenPlatformCodec(GetParam());
    ASSERT_TRUE(table_ && iconv_) << GetParam();
  }

  void ExpectSameDecoding(const std::string& bytes) {
    const Text decoded = table_->Decode(bytes);
    EXPECT_EQ(U8(decoded), U8(iconv_->Decode(bytes))) << GetParam() << ": " << Hex(bytes);
    EXPECT_EQ(table_->Reads(bytes), decoded.find(U'\uFFFD') == Text::npos)
        << GetParam() << ": " << Hex(bytes);
  }

  std::unique_ptr<Codec> table_, iconv_;
};

TEST_P(CodecTable, DecodesEveryByteAndEveryPairAsIconv) {
  for (int first = 0; first < 256; ++first) {
    ExpectSameDecoding(std::string(1, char(first)));
    for (int second = 0; second < 256; ++second) ExpectSameDecoding({char(first), char(second)});
  }
}

// Lines of bytes drawn mostly from the ranges where sequences start, go on and
// break off: lead bytes before trail bytes, cut-off sequences, invalid bytes.
TEST_P(CodecTable, DecodesRandomLinesAsIconv) {
  std::mt19937 generator(17);
  const unsigned char picks[] = {0x41, 0x5C, 0x7F, 0x80, 0x81, 0x8D, 0x9F, 0xA0, 0xA1, 0xBF,
                                 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFC, 0xFF};
  for (int line = 0; line < 20000; ++line) {
    std::string bytes(generator() % 12, '\0');
    for (char& b : bytes) {
      b = char(generator() % 2 ? picks[generator() % std::size(picks)] : generator() % 256);
    }
    ExpectSameDecoding(bytes);
  }
}

TEST_P(CodecTable, EncodesEveryCharacterAsIconv) {
  for (char32_t c = 0; c <= 0x110000; ++c) {
    std::string from_table = "?", from_iconv = "?";
    size_t table_bad = 9, iconv_bad = 9;
    const bool table_ok = table_->Encode(Text(1, c), from_table, table_bad);
    const bool iconv_ok = iconv_->Encode(Text(1, c), from_iconv, iconv_bad);
    ASSERT_EQ(table_ok, iconv_ok) << GetParam() << std::hex << ": U+" << unsigned(c);
    if (!table_ok) continue;
    ASSERT_EQ(from_table, from_iconv) << GetParam() << std::hex << ": U+" << unsigned(c);
    // Exact where the bytes read back as the character, as iconv reads them.
    const Codec::Encoded exact = table_->EncodeExact(Text(1, c), from_table, table_bad);
    const bool reads_back = iconv_->Decode(from_iconv) == Text(1, c);
    ASSERT_EQ(exact == Codec::Encoded::kExactly, reads_back)
        << GetParam() << std::hex << ": U+" << unsigned(c);
  }
  // The index of the first character that has no bytes, after good ones, in
  // one conversion of the whole line by both.
  for (Codec* codec : {table_.get(), iconv_.get()}) {
    std::string out;
    size_t bad = 0;
    EXPECT_FALSE(codec->Encode(Text{U'A', U'b', 0x110000, 0x110000}, out, bad));
    EXPECT_EQ(bad, 2u);
    EXPECT_TRUE(codec->Encode(U"End!", out, bad));
    EXPECT_EQ(out, "End!");
    EXPECT_TRUE(codec->KeepsAscii()) << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodecTable, ::testing::ValuesIn(CodecNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST(EncodingNames, NamesAndAliasesInAnyCaseNameOneEncoding) {
  const struct {
    const char* name;
    const char* known_as;  // nullptr: not in the table
  } cases[] = {
      {"CP932", "CP932"},        {"cp932", "CP932"},         {"Shift_JIS", "CP932"},
      {"SHIFT-JIS", "CP932"},    {"sjis", "CP932"},          {"Windows-31J", "CP932"},
      {"MS932", "CP932"},        {"ms_kanji", "CP932"},      {"UTF-8", "UTF-8"},
      {"utf8", "UTF-8"},         {"windows-1252", "CP1252"}, {"utf-16", "UTF-16"},
      {"UTF-16be", "UTF-16BE"},  {"CP9", nullptr},           {"EUC-JP", nullptr},
      {"CP932,CP1252", nullptr}, {"SJIS,", nullptr},         {"", nullptr},
  };
  for (const auto& c : cases) {
    const EncodingName* found = FindEncoding(c.name);
    EXPECT_EQ(found ? std::string(found->name) : "(none)", c.known_as ? c.known_as : "(none)")
        << c.name;
  }
  // Each name of the table is itself and opens from the tables compiled in.
  for (const EncodingName& e : EncodingNames()) {
    EXPECT_EQ(FindEncoding(e.name), &e) << e.name;
    const bool has_codec = e.form == EncodingForm::kCodePage || e.form == EncodingForm::kUtf8;
    EXPECT_EQ(OpenTableCodec(e) != nullptr, has_codec) << e.name;
  }
}

}  // namespace
}  // namespace lns
