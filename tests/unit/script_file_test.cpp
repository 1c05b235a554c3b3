// The script file reader on bytes: record kinds, the end record, and bad files.
#include "lang/script_file.h"

#include <vector>

#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FailureOf;
using testing::U8;

// Takes ints so that byte values above 0x7F can stand in a braced list without a narrowing error.
// The cast keeps the low eight bits, and zero bytes stay in the string because each one is pushed
// singly.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}

// Kind 8 and length 4, each in two bytes with the low byte first, then the four bytes of text.
const std::string kEnd = Bytes({8, 0, 4, 0, 'E', 'n', 'd', '!'});

std::vector<std::string> Lines(const std::string& file) {
  auto codec = OpenCodec("CP932");
  std::vector<std::string> lines;
  ReadScriptBytes(file, *codec, [&](Text t) { lines.push_back(U8(t)); });
  return lines;
}

TEST(ScriptFile, RecordKindsGiveTheirTextForms) {
  // The numbers are little-endian two's complement or IEEE values: FE FF is 0xFFFE, so -2, and 90
  // EE FE FF is 0xFFFEEE90, so -70000. The last case has one blank after "End!" and must come back
  // as a line, so only the exact text ends the script.
  const struct {
    std::string record;
    const char* line;
  } cases[] = {
      {Bytes({0, 0}), ""},
      {Bytes({2, 0, 0xFE, 0xFF}), "-2"},
      {Bytes({3, 0, 0x90, 0xEE, 0xFE, 0xFF}), "-70000"},
      {Bytes({4, 0, 0xCD, 0xCC, 0xCC, 0x3D}), "0.1"},
      {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40}), "2.5"},
      // Records that hold no number: the same text on every build.
      {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}), "inf"},
      {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF}), "-inf"},
      {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}), "nan"},
      {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0xFF}), "-nan"},
      {Bytes({4, 0, 0, 0, 0x80, 0xFF}), "-inf"},
      {Bytes({4, 0, 0, 0, 0xC0, 0x7F}), "nan"},
      {Bytes({8, 0, 3, 0, 'a', ' ', 'b'}), "a b"},
      {Bytes({8, 0, 2, 0, 0x93, 0xFA}), "\u65E5"},
      {Bytes({8, 0, 5, 0, 'E', 'n', 'd', '!', ' '}), "End! "},
  };
  // The end record has to follow each case, since a file that stops without one fails as
  // truncated.
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(c.record + kEnd), std::vector<std::string>{c.line}) << c.line;
  }
}

TEST(ScriptFile, StopsAtEndRecordAndReadsNothingAfter) {
  EXPECT_TRUE(Lines(kEnd + Bytes({7, 0, 1})).empty());
}

// The truncated cases stop at different depths: inside the kind, inside the text, right after a
// length of 65535, and after a whole record with no end record behind it. The bad kinds are
// followed by an end record, so running out of bytes cannot be what fails them.
TEST(ScriptFile, BadFiles) {
  const struct {
    std::string file;
    Failure failure;
  } cases[] = {
      {"", Failure::kTruncated},
      {Bytes({8}), Failure::kTruncated},
      {Bytes({8, 0, 5, 0, 'a'}), Failure::kTruncated},
      {Bytes({8, 0, 0xFF, 0xFF}), Failure::kTruncated},
      {Bytes({8, 0, 1, 0, 'a'}), Failure::kTruncated},
      {Bytes({5, 0, 1, 2, 3}), Failure::kTruncated},
      {Bytes({1, 0}) + kEnd, Failure::kBadRecord},
      {Bytes({9, 0, 1, 0, 'a'}) + kEnd, Failure::kBadRecord},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { Lines(c.file); }), c.failure) << c.file.size();
  }
}

TEST(ScriptFile, EmptyViewWithoutStorage) {
  // A view with no bytes behind it at all (its data pointer null) is a zero-byte file.
  auto codec = OpenCodec("CP932");
  EXPECT_EQ(FailureOf([&] { ReadScriptBytes(std::string_view(), *codec, [](Text) {}); }),
            Failure::kTruncated);
}

}  // namespace
}  // namespace lns
