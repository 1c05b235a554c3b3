// Text sources as an author meets them, through the real binary: the name
// rule that tells them from script files, byte-order marks, UTF-16 and
// --from, and refused lines reported as lns pack reports them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "e2e/case_file.h"
#include "e2e/scratch_dir_test.h"
#include "lang/script_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

class TextSources : public ScratchDirTest {};

std::string Utf16(const std::u16string& text, bool big_endian) {
  std::string bytes;
  for (const char16_t u : text) {
    const char high = char(u >> 8), low = char(u & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

const char kVars[] = R"("vars":{"A":{"kind":"number","text":"0"},"B":{"kind":"number","text":"0"},)"
                     R"("C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}})";

// The transcript of a run that shows each of `prompts` in a message box.
std::string Messages(const std::string& caption, const std::vector<std::string>& prompts) {
  std::string out;
  for (const std::string& p : prompts) {
    out += R"({"dialog":"message","caption":")" + caption + R"(","prompt":")" + p + "\"}\n";
  }
  return out + R"({"end":"finished",)" + kVars + "}\n";
}

TEST_F(TextSources, ANameEndingInLnsIsAScriptFileAndAnyOtherATextSource) {
  const std::string text = "Msgbox Hello\n";
  const std::string bad_record =
      R"({"end":"error","error":"bad-record","message":"Game: bad record (type code 29517) at )"
      R"(byte offset 0",)" +
      std::string(kVars) + "}\n";
  const struct {
    std::string file;
    bool script_file;
  } names[] = {{"Game.LNS", true},   {"Game.lns", true},  {"Game.Lns", true},
               {"Game.txt", false},  {"Game", false},     {"Game.LNS.txt", false},
               {"Game.lnsx", false}, {"Game.text", false}};
  for (const auto& n : names) {
    WriteFile(Path(n.file), text);
    ProcessResult r = Lns({"run", "--ui=batch", n.file});
    const std::string caption = fs::path(n.file).stem().string();  // Game.LNS.txt: Game.LNS
    EXPECT_EQ(r.out, n.script_file ? bad_record : Messages(caption, {"Hello"})) << n.file;
    EXPECT_EQ(r.status, n.script_file ? 1 : 0) << n.file;
    r = Lns({"--ui=batch", n.file});  // lns FILE is lns run FILE
    EXPECT_EQ(r.status, n.script_file ? 1 : 0) << n.file;
    r = Lns({"check", n.file});
    EXPECT_EQ(r.status, n.script_file ? 1 : 0) << n.file << r.out;
    fs::remove(Path(n.file));
  }
  // The caption is the base name without its extension, as for a script file.
  WriteFile(Path("Dice.v2.txt"), text);
  EXPECT_EQ(Lns({"run", "--ui=batch", "Dice.v2.txt"}).out, Messages("Dice.v2", {"Hello"}));
  // With no script named, lns runs NAME.LNS and only that: a NAME.txt beside it is no script.
  WriteFile(Path("Sample.txt"), text);
  std::vector<std::string> named = LnsCommandNamed(dir_, "Sample");
  named.push_back("--ui=batch");
  const ProcessResult r = RunProcess(named, dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot open script file"), std::string::npos) << r.err;
}

TEST_F(TextSources, ByteOrderMarksUtf16AndFromReadTheSameScript) {
  const std::u16string lines = u"Msgbox こんにちは\r\nMsgbox x\nMsgbox 😀\n";
  const std::string utf8 = "Msgbox こんにちは\r\nMsgbox x\nMsgbox 😀\n";
  const struct {
    std::string what;
    std::string bytes;
    std::vector<std::string> options;
  } texts[] = {
      {"UTF-8", utf8, {}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, {}},
      {"UTF-16LE with a byte-order mark", Utf16(u"\uFEFF" + lines, false), {}},
      {"UTF-16BE with a byte-order mark", Utf16(u"\uFEFF" + lines, true), {}},
      {"UTF-16 without a mark", Utf16(lines, false), {"--from=UTF-16"}},
      {"UTF-16LE without a mark", Utf16(lines, false), {"--from=utf-16le"}},
      {"UTF-16BE without a mark", Utf16(lines, true), {"--from=UTF-16BE"}},
      {"a byte-order mark over --from", "\xEF\xBB\xBF" + utf8, {"--from=CP932"}},
  };
  // UTF-8 as the script's code page holds every one of these characters.
  WriteFile(Path("plain.txt"), utf8);
  ASSERT_EQ(Lns({"pack", "--encoding=UTF-8", "plain.txt", "-o", "plain.LNS"}).status, 0);
  const std::string packed = ReadFile(Path("plain.LNS"));
  const std::string transcript = Messages("Game", {"こんにちは", "x", "😀"});
  for (const auto& t : texts) {
    WriteFile(Path("Game.txt"), t.bytes);
    std::vector<std::string> pack = {"pack", "--encoding=UTF-8", "-o", "Game.LNS", "Game.txt"};
    pack.insert(pack.end(), t.options.begin(), t.options.end());
    const ProcessResult p = Lns(pack);
    EXPECT_EQ(p.status, 0) << t.what << ": " << p.err;
    EXPECT_EQ(ReadFile(Path("Game.LNS")), packed) << t.what;
    std::vector<std::string> run = {"run", "--ui=batch", "--encoding=UTF-8", "Game.txt"};
    run.insert(run.end(), t.options.begin(), t.options.end());
    const ProcessResult r = Lns(run);
    EXPECT_EQ(r.out, transcript) << t.what << ": " << r.err;
    EXPECT_EQ(r.status, 0) << t.what;
    std::vector<std::string> check = {"check", "--encoding=UTF-8", "Game.txt"};
    check.insert(check.end(), t.options.begin(), t.options.end());
    EXPECT_EQ(Lns(check).status, 0) << t.what;
  }
  // A long UTF-16 text, its characters and their halves across every chunk boundary.
  std::u16string long16;
  std::string long8;
  for (int i = 0; i < 6000; ++i) {
    long16 += u"Msgbox ";
    long8 += "Msgbox ";
    for (int k = 0; k < i % 7; ++k) {
      long16 += u"😀é";
      long8 += "😀é";
    }
    long16 += u"\n";
    long8 += "\n";
  }
  WriteFile(Path("long8.txt"), long8);
  WriteFile(Path("long16.txt"), Utf16(u"\uFEFF" + long16, true));
  ASSERT_EQ(Lns({"pack", "--encoding=UTF-8", "long8.txt"}).status, 0);
  ASSERT_EQ(Lns({"pack", "--encoding=UTF-8", "long16.txt"}).status, 0);
  EXPECT_EQ(ReadFile(Path("long16.LNS")), ReadFile(Path("long8.LNS")));
  // A CP932 text, as older Windows editors save it, read with --from=CP932.
  WriteFile(Path("Old.txt"), "Msgbox \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\r\n");
  const ProcessResult r = Lns({"run", "--ui=batch", "--from=CP932", "Old.txt"});
  EXPECT_EQ(r.out, Messages("Old", {"こんにちは"})) << r.err;
}

// Without --from or a byte-order mark, the whole text decides, as editors
// read it: UTF-8 when all of it is UTF-8 (also where it would read in the
// code page too), else the script's code page when all of it reads there
// (with a note that says so), else no text at all when it has NUL bytes or
// mostly bytes of neither. Run, check and pack read it alike, and the text
// runs as the script file that pack makes of it.
TEST_F(TextSources, WithNoEncodingNamedTheWholeTextDecides) {
  const std::string note =
      "Game.txt: note: read as CP932, the script's code page: the text is not UTF-8 (--from "
      "names its encoding)\n";
  const std::string no_text = "lns: Game.txt is not a script file or a text source\n";
  const struct {
    std::string what;
    std::string bytes;
    std::vector<std::string> prompts;  // nothing: refused with `said`
    std::string said;                  // on standard error (check: on standard output)
  } texts[] = {
      {"UTF-8", "Msgbox こんにちは\nMsgbox x\n", {"こんにちは", "x"}, ""},
      {"CP932",
       "Msgbox \x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\r\nMsgbox x\n",
       {"こんにちは", "x"},
       note},
      {"UTF-16LE with its mark",
       Utf16(u"\uFEFFMsgbox こんにちは\nMsgbox x\n", false),
       {"こんにちは", "x"},
       ""},
      {"UTF-16BE with its mark",
       Utf16(u"\uFEFFMsgbox こんにちは\nMsgbox x\n", true),
       {"こんにちは", "x"},
       ""},
      // E3 82 A2 is U+30A2 in UTF-8, and two characters in CP932.
      {"valid in both: UTF-8 wins", "Msgbox \xE3\x82\xA2\n", {"\xE3\x82\xA2"}, ""},
      // The same line, where a later line is no UTF-8: all of it is CP932.
      {"the later lines count",
       "Msgbox \xE3\x82\xA2\nMsgbox \x82\xa0\n",
       {"\xE7\xB9\xA7\xEF\xBD\xA2", "\xE3\x81\x82"},
       note},
      {"ASCII before CP932", std::string(3000, '\n') + "Msgbox \x82\xa0\n",
       std::vector<std::string>{"\xE3\x81\x82"}, note},
      {"NUL bytes and neither",
       std::string("\x7F"
                   "ELF\x02\x01\x01\x00\x00\x00\xFF\xFE\n",
                   14),
       {},
       no_text},
      {"mostly bytes of neither", "\xFD\xFF\xFF\xFE\n\xFF\xFF\n", {}, no_text},
  };
  for (const auto& t : texts) {
    WriteFile(Path("Game.txt"), t.bytes);
    const ProcessResult r = Lns({"run", "--ui=batch", "Game.txt"});
    const ProcessResult c = Lns({"check", "Game.txt"});
    const ProcessResult p = Lns({"pack", "Game.txt", "-o", "Game.LNS"});
    if (t.prompts.empty()) {
      EXPECT_EQ(r.status, 1) << t.what;
      EXPECT_EQ(r.err, t.said) << t.what;
      EXPECT_EQ(c.out, t.said) << t.what;
      EXPECT_EQ(p.err, t.said) << t.what;
      EXPECT_EQ(Files(), std::set<std::string>{"Game.txt"}) << t.what;
      continue;
    }
    EXPECT_EQ(r.out, Messages("Game", t.prompts)) << t.what << ": " << r.err;
    EXPECT_EQ(r.err, t.said) << t.what;
    EXPECT_EQ(c.out, t.said) << t.what;
    EXPECT_EQ(p.err, t.said) << t.what;
    EXPECT_EQ(p.status, 0) << t.what;
    const ProcessResult packed = Lns({"run", "--ui=batch", "Game.LNS"});
    EXPECT_EQ(packed.out, r.out) << t.what;
    fs::remove(Path("Game.LNS"));
  }
  // --from still forces: CP932 bytes read as UTF-8 are refused.
  WriteFile(Path("Game.txt"), "Msgbox \x82\xa0\n");
  EXPECT_EQ(Lns({"check", "--from=UTF-8", "Game.txt"}).status, 1);
}

// Every name of CP932 is the one table: the same characters from the same
// bytes and the same bytes from the same text in every build, where iconv's
// strict Shift_JIS would read the wave dash (81 60) as another character and
// NEC's circled one (87 40) not at all.
TEST_F(TextSources, EveryNameOfACodePageGivesTheSameBytes) {
  const std::string bytes = "Msgbox \x81\x60\x87\x40\\";
  WriteFile(Path("Game.LNS"), TextRecord(bytes) + TextRecord("End!"));
  WriteFile(Path("Game.txt"), "Msgbox \xEF\xBD\x9E\xE2\x91\xA0\\\n");  // ～①\ in UTF-8
  WriteFile(Path("Old.txt"), bytes + "\n");
  const std::string shown = Messages("Game", {"\xEF\xBD\x9E\xE2\x91\xA0\\\\"});
  for (const std::string name : {"CP932", "cp932", "Shift_JIS", "SHIFT-JIS", "sjis", "Windows-31J",
                                 "MS932", "ms_kanji", "csShiftJIS", "x-sjis"}) {
    const ProcessResult run = Lns({"run", "--ui=batch", "--encoding=" + name, "Game.LNS"});
    EXPECT_EQ(run.out, shown) << name;
    const ProcessResult pack = Lns({"pack", "--encoding=" + name, "-o", "-", "Game.txt"});
    EXPECT_EQ(pack.out, ReadFile(Path("Game.LNS"))) << name << ": " << pack.err;
    const ProcessResult from = Lns({"pack", "--from=" + name, "-o", "-", "Old.txt"});
    EXPECT_EQ(from.out, ReadFile(Path("Game.LNS"))) << name << ": " << from.err;
  }
}

TEST_F(TextSources, RefusedLinesAreReportedAsPackReportsThemAndNothingRuns) {
  const struct {
    std::string what;
    std::string bytes;
    std::vector<std::string> options;
    std::string report;  // for Game.txt, as pack writes it
  } texts[] = {
      {"CP932 where the script's code page is another",
       "Msgbox 1\nA = 2\nB = \x82\xa0\x82\xa2\n",
       {"--encoding=UTF-8"},
       "Game.txt:3: error: invalid UTF-8 at column 5 (the file reads as CP932: try "
       "--from=CP932)\n"},
      {"CP932 read as UTF-8 by --from",
       "Msgbox 1\nA = 2\nB = \x82\xa0\x82\xa2\n",
       {"--from=UTF-8"},
       "Game.txt:3: error: invalid UTF-8 at column 5 (the file reads as CP932: try "
       "--from=CP932)\n"},
      {"bytes that are no CP932 either",
       "Msgbox a\x82\n",
       {},
       "Game.txt:1: error: invalid UTF-8 at column 9\n"},
      {"a byte-order mark says UTF-8",
       "\xEF\xBB\xBFMsgbox \x82\xa0\n",
       {},
       "Game.txt:1: error: invalid UTF-8 at column 8\n"},
      {"invalid CP932",
       "Msgbox \x82\xa0\nMsgbox \x82\n",
       {"--from=CP932"},
       "Game.txt:2: error: invalid CP932 at column 8\n"},
      {"a lone surrogate in UTF-16",
       Utf16(u"\uFEFFMsgbox a\nMsgbox ", false) + std::string("\x00\xD8", 2) + Utf16(u"b\n", false),
       {},
       "Game.txt:2: error: invalid UTF-16 at column 8\n"},
      {"an odd last byte in UTF-16",
       Utf16(u"Msgbox a", true) + std::string(1, '\0'),
       {"--from=UTF-16BE"},
       "Game.txt:1: error: invalid UTF-16 at column 9\n"},
      {"every refused line, each once",
       "Msgbox ①\nEnd!\nMsgbox ok\nMsgbox €\n",
       {"--encoding=CP1252"},
       "Game.txt:1: error: U+2460 at column 8 cannot be encoded in CP1252\n"
       "Game.txt:2: error: a line that is exactly End! would end the script here\n"},
  };
  for (const auto& t : texts) {
    WriteFile(Path("Game.txt"), t.bytes);
    std::vector<std::string> pack = {"pack", "Game.txt"};
    pack.insert(pack.end(), t.options.begin(), t.options.end());
    const ProcessResult p = Lns(pack);
    EXPECT_EQ(p.err, t.report) << t.what;
    EXPECT_EQ(p.status, 1) << t.what;
    std::vector<std::string> run = {"run", "--ui=batch", "--transcript=t.jsonl", "Game.txt"};
    run.insert(run.end(), t.options.begin(), t.options.end());
    const ProcessResult r = Lns(run);
    EXPECT_EQ(r.out, "") << t.what;
    EXPECT_EQ(r.err, t.report) << t.what;
    EXPECT_EQ(r.status, 1) << t.what;
    // Nothing ran and nothing was written.
    EXPECT_EQ(Files(), std::set<std::string>{"Game.txt"}) << t.what;
    std::vector<std::string> check = {"check", "Game.txt"};
    check.insert(check.end(), t.options.begin(), t.options.end());
    const ProcessResult c = Lns(check);
    EXPECT_EQ(c.out, t.report) << t.what;
    EXPECT_EQ(c.status, 1) << t.what;
  }
}

TEST_F(TextSources, CheckNamesTheTextFile) {
  WriteFile(Path("Game.txt"), "Msgbox a\nGo to 99\n");
  WriteFile(Path("Game.LNS"), PackLines({"Msgbox a", "Go to 99"}));
  const ProcessResult text = Lns({"check", "Game.txt"});
  const ProcessResult script = Lns({"check", "Game.LNS"});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.status, script.status);
  ASSERT_NE(script.out.find("Game.LNS:2:7: error: "), std::string::npos) << script.out;
  std::string expected = script.out;
  for (size_t at; (at = expected.find("Game.LNS:")) != std::string::npos;) {
    expected.replace(at, 9, "Game.txt:");
  }
  EXPECT_EQ(text.out, expected);
}

TEST_F(TextSources, UnknownTextEncodingsAreUsageErrors) {
  WriteFile(Path("Game.txt"), "Msgbox a\n");
  // The same words in every build, with the names that work everywhere.
  const std::string code_pages =
      "CP932, CP1252, CP1250, CP1251, CP1253, CP1254, CP1256, CP1257, "
      "CP874, UTF-8";
  const std::string unknown = "unknown encoding 'NOSUCH': the encodings are " + code_pages;
  const std::string more = " (lns help encodings lists their other names)\n";
  const std::string text_unknown = unknown + ", UTF-16, UTF-16LE, UTF-16BE" + more;
  const struct {
    std::vector<std::string> args;
    std::string error;  // how standard error starts
  } cases[] = {
      {{"run", "--from=NOSUCH", "Game.txt"}, "lns: --from=NOSUCH: " + text_unknown},
      {{"check", "--from=NOSUCH", "Game.txt"}, "lns: --from=NOSUCH: " + text_unknown},
      {{"pack", "--from=NOSUCH", "Game.txt"}, "lns: --from=NOSUCH: " + text_unknown},
      {{"run", "--answers-encoding=NOSUCH", "Game.txt"},
       "lns: --answers-encoding=NOSUCH: " + text_unknown},
      {{"run", "--encoding=NOSUCH", "Game.txt"}, "lns: " + unknown + more},
      {{"pack", "--encoding=NOSUCH", "Game.txt"}, "lns: " + unknown + more},
      // Unknown to some converters, refused by the others for its ASCII.
      {{"pack", "--from=UTF-32", "Game.txt"}, "lns: --from=UTF-32: "},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Lns(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.err.substr(0, c.error.size()), c.error) << c.args[0];
    EXPECT_EQ(Files(), std::set<std::string>{"Game.txt"});
  }
}

}  // namespace
}  // namespace lns::testing
