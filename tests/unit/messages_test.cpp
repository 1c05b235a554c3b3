// Format's placeholders, and the compiled Japanese catalogue read in place as
// the Windows build reads the one compiled into it.
#include <gtest/gtest.h>

#include <string>

#include "base/messages.h"
#include "base/mo_catalogue.h"
#include "support/subprocess.h"

namespace lns {
namespace {

TEST(Format, PutsTheValuesWhereTheTranslationHasThem) {
  const struct {
    const char* pattern;
    std::string expected;
  } cases[] = {
      {"{1}: {2} at line {3}: {4}", "Dice: type mismatch at line 5: {2} %s"},
      {"{1}: {3} 行目で{2}: {4}", "Dice: 5 行目でtype mismatch: {2} %s"},
      {"{4}{4}", "{2} %s{2} %s"},                  // a value is put in as it is, never read again
      {"{0} {5} {x} {} {1", "{0} {5} {x} {} {1"},  // no such value: left as written
      {"no values", "no values"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.pattern, "Dice", "type mismatch", 5, "{2} %s"), c.expected) << c.pattern;
  }
}

TEST(MoCatalogue, FindsTheTranslationsOfTheCompiledCatalogue) {
  const std::string bytes = testing::ReadFile(LNS_JAPANESE_CATALOGUE);
  const MoCatalogue japanese(bytes);
  ASSERT_NE(japanese.Find("type mismatch"), nullptr);
  EXPECT_STREQ(japanese.Find("type mismatch"), "型の不一致");
  EXPECT_STREQ(japanese.Find("{1}: {2} at line {3}: {4}"), "{1}: {3} 行目で{2}: {4}");
  EXPECT_NE(japanese.Find("\nlns.exe is the desktop program: double-click it or drop a script "
                          "on it, and it shows the dialogs without a console window. lnsc.exe "
                          "is the same program for cmd and PowerShell, which wait for it and "
                          "show what it writes: use it for check, pack, unpack, --help, "
                          "--ui=batch and --ui=tty.\n"),
            nullptr);
  EXPECT_EQ(japanese.Find("no such message"), nullptr);
  EXPECT_EQ(japanese.Find(""), nullptr);           // the header is no message
  EXPECT_EQ(japanese.Find(" {1}: {2}"), nullptr);  // left untranslated: English is used
  // A file that is no catalogue, or one cut short, finds nothing and reads nothing outside it.
  EXPECT_EQ(MoCatalogue("not a catalogue").Find("type mismatch"), nullptr);
  for (size_t size : {size_t(0), size_t(20), bytes.size() / 2}) {
    const std::string cut = bytes.substr(0, size);
    const char* found = MoCatalogue(cut).Find("type mismatch");
    if (found) {
      EXPECT_LT(found, cut.data() + cut.size());
    }
  }
}

}  // namespace
}  // namespace lns
