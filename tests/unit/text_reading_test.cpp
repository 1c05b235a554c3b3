// How packing reads a text whose encoding nothing names: the whole text
// decides, and a text that cannot be read twice (a pipe) is read as one that
// can (a file), from what packing kept of it.
#include <gtest/gtest.h>

#include <string>

#include "base/codec.h"
#include "lang/script_file.h"
#include "tools/pack.h"

namespace lns {
namespace {

struct Packed {
  std::string records;
  std::vector<LineProblem> problems;
  TextReading reading;
};

Packed PackOf(const TextSource& source, Codec& codec) {
  Packed packed;
  packed.problems = PackStream(
      source, codec, "CP932", [&](std::string_view r) { packed.records += r; },
      kDefaultTextEncoding, &packed.reading);
  return packed;
}

// The records of lines in CP932, then the end record.
std::string Records(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += TextRecord(line);
  return bytes + TextRecord("End!");
}

TEST(TextReading, TheWholeTextDecidesReadOnceOrAgain) {
  const std::unique_ptr<Codec> codec = OpenCodec("CP932");
  const std::string ascii(5000, 'x');
  const struct {
    const char* what;
    std::string text;
    std::string records;  // empty: refused
    const char* encoding;
    bool not_utf8;
  } cases[] = {
      {"UTF-8", "Msgbox \xE3\x81\x82\n", Records({"Msgbox \x82\xA0"}), "UTF-8", false},
      {"CP932", "Msgbox \x82\xA0\n", Records({"Msgbox \x82\xA0"}), "CP932", true},
      // Valid in both (U+30A2 in UTF-8), until a later line that is CP932 alone.
      {"valid in both, then CP932", ascii + "\nMsgbox \xE3\x82\xA2\n" + ascii + "\n\x82\xA0\n",
       Records({ascii, "Msgbox \xE3\x82\xA2", ascii, "\x82\xA0"}), "CP932", true},
      // The same, and after it a line that is UTF-8 alone (E3 81 82): neither.
      {"then a line that is UTF-8 alone",
       ascii + "\nMsgbox \xE3\x82\xA2\n" + ascii + "\n\x82\xA0\n" + ascii + "\n\xE3\x81\x82\n", "",
       "UTF-8", false},
      {"valid in both", "Msgbox \xE3\x82\xA2\n" + ascii + "\n", Records({"Msgbox \x83\x41", ascii}),
       "UTF-8", false},
      {"no text",
       ascii +
           "\n\x7F"
           "ELF\x01\xFF" +
           std::string(3, '\0') + "\n",
       "", "UTF-8", false},
      {"a line too long", "\x82\xA0" + std::string(kMaxTextLineBytes, 'x'), "", "CP932", true},
  };
  for (const auto& c : cases) {
    TextSource once = SourceOfBytes(c.text);
    once.rewind = nullptr;
    const Packed kept = PackOf(once, *codec);
    const Packed again = PackOf(SourceOfBytes(c.text), *codec);
    for (const Packed* p : {&kept, &again}) {
      EXPECT_EQ(p->problems.empty(), !c.records.empty()) << c.what;
      if (!c.records.empty()) {
        EXPECT_EQ(p->records, c.records) << c.what;
      }
      EXPECT_EQ(p->reading.encoding, c.encoding) << c.what;
      EXPECT_EQ(p->reading.not_utf8, c.not_utf8) << c.what;
    }
    ASSERT_EQ(kept.problems.size(), again.problems.size()) << c.what;
    for (size_t i = 0; i < kept.problems.size(); ++i) {
      EXPECT_EQ(kept.problems[i].line, again.problems[i].line) << c.what;
      EXPECT_EQ(kept.problems[i].message, again.problems[i].message) << c.what;
      EXPECT_EQ(kept.problems[i].not_text, again.problems[i].not_text) << c.what;
    }
  }
}

}  // namespace
}  // namespace lns
