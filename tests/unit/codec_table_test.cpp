// The web build's code pages, compiled in as tables, against the iconv codec
// they were written from: every byte, every pair of bytes, random lines and
// every character, on the build machine that has both.
#include "base/codec_table.h"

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

class CodecTable : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    table_ = OpenTableCodec(GetParam());
    iconv_ = OpenCodec(GetParam());
    ASSERT_TRUE(table_ && iconv_) << GetParam();
  }

  void ExpectSameDecoding(const std::string& bytes) {
    EXPECT_EQ(U8(table_->Decode(bytes)), U8(iconv_->Decode(bytes)))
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
    if (table_ok) {
      ASSERT_EQ(from_table, from_iconv) << GetParam() << std::hex << ": U+" << unsigned(c);
    }
  }
  // The index of the first character that has no bytes, after good ones.
  std::string out;
  size_t bad = 0;
  EXPECT_FALSE(table_->Encode(Text{U'A', U'b', 0x110000, 0x110000}, out, bad));
  EXPECT_EQ(bad, 2u);
  EXPECT_TRUE(table_->Encode(U"End!", out, bad));
  EXPECT_EQ(out, "End!");
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodecTable, ::testing::Values("CP932", "CP1252", "UTF-8"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST(CodecTable, KnowsItsCodePagesByAnyOfTheirNamesInAnyCase) {
  const struct {
    const char* name;
    bool known;
  } cases[] = {
      {"CP932", true},         {"cp932", true}, {"Windows-31J", true},
      {"MS932", true},         {"UTF-8", true}, {"utf8", true},
      {"windows-1252", true},  {"CP9", false},  {"EUC-JP", false},
      {"CP932,CP1252", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenTableCodec(c.name) != nullptr, c.known) << c.name;
}

}  // namespace
}  // namespace lns
