// lns --ui=tty end to end: the same sessions answered through a pipe and
// typed at a pseudo-terminal, checked by the screen and the transcript.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cwchar>

#include "child_session.h"

namespace lns::testing {
namespace {

struct SessionCase {
  const char* name;
  std::vector<std::u32string> script;
  std::vector<std::string> answers;    // one line each; the input ends after them
  int status;                          // exit status of lns
  std::vector<std::string> records;    // transcript lines that must appear, in order
  std::vector<std::string> on_screen;  // texts that must appear on standard output
};

const std::string kUserName = "Taro \xE5\xA4\xAA\xE9\x83\x8E";  // "Taro" and two kanji

const SessionCase kSessions[] = {
    {"message, question, input and the values shown",
     {U"Msgbox Hello", U"A = MsgBox(Continue?, 4)", U"B = InputBox(Your name?)", U"Msgbox B",
      U"Msgbox A"},
     {"", "yes", kUserName, "", ""},
     0,
     {R"({"dialog":"message","caption":"Game","prompt":"Hello"})",
      R"({"dialog":"question","caption":"Game","prompt":"Continue?","answer":"yes"})",
      R"({"dialog":"input","caption":"Game","prompt":"Your name?","answer":")" + kUserName +
          R"("})",
      R"({"dialog":"message","caption":"Game","prompt":")" + kUserName + R"("})",
      R"({"dialog":"message","caption":"Game","prompt":"1"})"},
     {"| Hello ", "| Continue? ", "| " + kUserName + " ", "| 1 "}},
    {"an empty line is yes, an empty input the empty answer",
     {U"A = MsgBox(Continue?, 4)", U"B = InputBox(Your name?)", U"Msgbox A"},
     {"", "", ""},
     0,
     {R"({"dialog":"question","caption":"Game","prompt":"Continue?","answer":"yes"})",
      R"({"dialog":"input","caption":"Game","prompt":"Your name?","answer":""})",
      R"({"dialog":"message","caption":"Game","prompt":"1"})"},
     {"| 1 "}},
    {"a bad answer is asked again",
     {U"A = MsgBox(Continue?, 4)", U"Msgbox A"},
     {"maybe", "N", ""},
     0,
     {R"({"dialog":"question","caption":"Game","prompt":"Continue?","answer":"no"})",
      R"({"dialog":"message","caption":"Game","prompt":"2"})"},
     {"Please answer y (yes) or n (no)", "| 2 "}},
    {"the input ends at a question",
     {U"Msgbox Hello", U"A = MsgBox(Continue?, 4)", U"Msgbox never"},
     {""},
     1,
     {R"({"dialog":"message","caption":"Game","prompt":"Hello"})",
      R"({"end":"error","error":"no-answer","line":2,)"},
     {"| Continue? "}},
    {"the input ends at a message",
     {U"Msgbox Hello"},
     {},
     1,
     {R"({"end":"error","error":"no-answer","line":1,)"},
     {"| Hello "}},
};

// Each text in order, each after the one before.
void ExpectInOrder(const std::string& haystack, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& t : texts) {
    const size_t found = haystack.find(t, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << t << "\nin:\n"
                                        << haystack;
    at = found + t.size();
  }
}

class TtyFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/lns-tty-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    script_ = dir_ + "/Game.LNS";
    transcript_ = dir_ + "/transcript.jsonl";
  }
  void TearDown() override {
    std::remove(script_.c_str());
    std::remove(transcript_.c_str());
    rmdir(dir_.c_str());
  }
  std::vector<std::string> Args(const std::vector<std::u32string>& lines,
                                std::vector<std::string> options = {}) {
    WriteFile(script_, PackScript(lines));
    options.insert(options.begin(), {"run", "--ui=tty", "--transcript=" + transcript_});
    options.push_back(script_);
    return options;
  }

  std::string dir_, script_, transcript_;
};

TEST_F(TtyFrontEnd, SessionsThroughAPipe) {
  for (const SessionCase& k : kSessions) {
    SCOPED_TRACE(k.name);
    std::string input;
    for (const std::string& a : k.answers) input += a + "\n";
    const PipedRun run = RunPiped(Args(k.script), input);
    EXPECT_EQ(run.status, k.status) << run.err;
    ExpectInOrder(ReadFile(transcript_), k.records);
    ExpectInOrder(run.out, k.on_screen);
    if (k.status != 0) {
      EXPECT_NE(run.err.find("no answer"), std::string::npos) << run.err;
    }
  }
}

const std::vector<std::string> kPrompts = {"[OK] press Enter ", "[Yes/no] ", "> "};

// Waits for the next prompt and for the line editor to read keys, then types.
void Type(PtySession& tty, const std::string& keys,
          const std::vector<std::string>& prompts = kPrompts) {
  ASSERT_TRUE(tty.WaitFor(prompts)) << tty.screen();
  ASSERT_TRUE(tty.WaitForKeyReading()) << tty.screen();
  tty.Send(keys);
}

TEST_F(TtyFrontEnd, SessionsTypedAtATerminal) {
  for (const SessionCase& k : kSessions) {
    SCOPED_TRACE(k.name);
    PtySession tty(Args(k.script));
    for (const std::string& a : k.answers) Type(tty, a + "\r");
    if (k.status != 0) Type(tty, "\x04");  // Ctrl-D on an empty line: the input ends
    EXPECT_EQ(tty.Finish(), k.status) << tty.screen();
    ExpectInOrder(ReadFile(transcript_), k.records);
    ExpectInOrder(tty.screen(), k.on_screen);
    if (k.status != 0) {
      EXPECT_NE(tty.screen().find("no answer"), std::string::npos);
    }
  }
}

TEST_F(TtyFrontEnd, CtrlCAtATerminalStopsTheRunWithItsEndRecord) {
  // The line editor has the terminal while it waits: the signal must still
  // reach the run, which records it and ends with 128 + SIGINT.
  PtySession tty(Args({U"Msgbox Hello", U"Msgbox never"}));
  Type(tty, "\x03");
  EXPECT_EQ(tty.Finish(), 130) << tty.screen();
  ExpectInOrder(ReadFile(transcript_), {R"({"end":"error","error":"interrupted","line":1,)"});
  EXPECT_EQ(tty.screen().find("| never"), std::string::npos) << tty.screen();
  EXPECT_NE(tty.screen().find("Game: interrupted at line 1: Msgbox Hello"), std::string::npos)
      << tty.screen();
}

TEST_F(TtyFrontEnd, LinesCanBeEditedAtATerminal) {
  struct Case {
    std::string keys, answer;
  } cases[] = {
      {"abc\x01X\x05!", "Xabc!"},                        // Ctrl-A, Ctrl-E
      {"abcd\x7F\x7F", "ab"},                            // two backspaces
      {"\xE5\xA4\xAA\xE9\x83\x8E\x7F", "\xE5\xA4\xAA"},  // a backspace takes a whole kanji
      {"x\x02\x02y", "yx"},                              // Ctrl-B past the start
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    PtySession tty(Args({U"B = InputBox(Your name?)"}));
    Type(tty, k.keys + "\r", {"> "});
    EXPECT_EQ(tty.Finish(), 0) << tty.screen();
    ExpectInOrder(ReadFile(transcript_),
                  {R"("prompt":"Your name?","answer":")" + k.answer + R"("})"});
  }
}

// What a script or a title says reaches the terminal as visible placeholders,
// never as the escape sequence or control character itself.
const std::u32string kHostile = U"Msgbox Wipe\x1B[2J and retitle\x1B]0;owned\x07 done";
// The title also holds U+2028 and U+2029, which a terminal gives no column.
const std::vector<std::string> kSafeTitle = {
    "--title=T\x1B[31mred\xC2\x9B"
    "2J\xE2\x80\xA8next\xE2\x80\xA9"
    "end"};
const std::vector<std::string> kPlaceholders = {
    "T\u241B[31mred<U+009B>2J<U+2028>next<U+2029>end",
    "Wipe\u241B[2J and retitle\u241B]0;owned\u2407 done"};

void ExpectNoControls(const std::string& screen) {
  for (const char* raw :
       {"\x1B[2J", "\x1B]0;", "\x07", "\x1B[31m", "\xC2\x9B", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    EXPECT_EQ(screen.find(raw), std::string::npos) << "raw control sequence on screen:\n" << screen;
  }
}

TEST_F(TtyFrontEnd, EscapeSequencesShowAsPlaceholdersThroughAPipe) {
  const PipedRun run = RunPiped(Args({kHostile}, kSafeTitle), "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectInOrder(run.out, kPlaceholders);
  EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;
  ExpectNoControls(run.out);
}

TEST_F(TtyFrontEnd, EscapeSequencesShowAsPlaceholdersAtATerminal) {
  PtySession tty(Args({kHostile}, kSafeTitle));
  Type(tty, "\r");
  EXPECT_EQ(tty.Finish(), 0) << tty.screen();
  ExpectInOrder(tty.screen(), kPlaceholders);
  ExpectNoControls(tty.screen());
}

// unpack writes a script's lines as they are to a pipe or a file, but to a
// terminal with their control characters (C0, C1, bidirectional formatting,
// line and paragraph separators) as placeholders.
TEST_F(TtyFrontEnd, UnpackShowsControlsAsPlaceholdersOnlyAtATerminal) {
  const std::string text =
      "Msgbox a\x1B[2Jb\xC2\x85"
      "c\xC2\x9B"
      "d\xE2\x80\xAE"
      "e\xE2\x80\xA8"
      "f\xE2\x80\xA9g\th\n"
      "Msgbox \xE5\xA4\xAA\xE9\x83\x8E\n";
  const std::string text_file = dir_ + "/Game.txt";
  WriteFile(text_file, text);
  const PipedRun packed = RunPiped({"pack", "--encoding=UTF-8", "-o", script_, text_file}, "");
  std::remove(text_file.c_str());
  ASSERT_EQ(packed.status, 0) << packed.err;

  const std::vector<std::string> unpack = {"unpack", "--encoding=UTF-8", script_};
  const PipedRun piped = RunPiped(unpack, "");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, text);

  PtySession tty(unpack);
  EXPECT_EQ(tty.Finish(), 0) << tty.screen();
  ExpectInOrder(tty.screen(), {"Msgbox a\u241B[2Jb<U+0085>c<U+009B>d<U+202E>e<U+2028>f<U+2029>g"
                               "\u2409h\r\n",
                               "Msgbox \xE5\xA4\xAA\xE9\x83\x8E\r\n"});
  for (const char* raw :
       {"\x1B", "\xC2\x85", "\xC2\x9B", "\xE2\x80\xAE", "\xE2\x80\xA8", "\xE2\x80\xA9", "\t"}) {
    EXPECT_EQ(tty.screen().find(raw), std::string::npos) << "raw control on screen:\n"
                                                         << tty.screen();
  }
}

// Records are no text for a terminal: pack writes none to one, and says how
// to have them; through a pipe they go as they are.
TEST_F(TtyFrontEnd, PackWritesNoRecordsToATerminal) {
  const std::string text_file = dir_ + "/Game.txt";
  WriteFile(text_file, "Msgbox a\n");
  const std::vector<std::string> pack = {"pack", "-o", "-", text_file};
  PtySession tty(pack);
  EXPECT_EQ(tty.Finish(), 2) << tty.screen();
  EXPECT_NE(tty.screen().find("lns: pack writes a script file's records, which a terminal cannot "
                              "show: name the file with -o FILE, or send them through a pipe"),
            std::string::npos)
      << tty.screen();
  EXPECT_EQ(tty.screen().find("Msgbox"), std::string::npos) << tty.screen();
  const PipedRun piped = RunPiped(pack, "");
  std::remove(text_file.c_str());
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, PackScript({U"Msgbox a"}));
}

// The rows of the box, as the terminal shows them: each starts with the frame.
std::vector<std::string> FrameRows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t at = 0;
  while (at < screen.size()) {
    size_t end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    std::string row = screen.substr(at, end - at);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (!row.empty() && (row.front() == '+' || row.front() == '|')) rows.push_back(row);
    at = end + 1;
  }
  return rows;
}

// Columns by the C library's own table, not the front end's.
int TerminalColumns(const std::string& utf8) {
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  const std::string restore = saved ? saved : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return -1;
  std::wstring wide(utf8.size() + 1, L'\0');
  const size_t n = std::mbstowcs(wide.data(), utf8.c_str(), wide.size());
  const int columns = n == size_t(-1) ? -1 : wcswidth(wide.c_str(), n);
  std::setlocale(LC_CTYPE, restore.c_str());
  return columns;
}

// A caption and a prompt in double-width characters, the prompt long enough
// to wrap on an 80-column terminal.
const std::u32string kWideMessage =
    U"Msgbox \u3055\u3044\u3053\u308D\u3092\u632F\u308A\u307E\u3059\u3002"
    U"\u51FA\u305F\u76EE\u304C\u5927\u304D\u3044\u307B\u3046\u304C\u52DD\u3061"
    U"\u3067\u3059\u3002 Roll the dice: "
    U"\u5F15\u304D\u5206\u3051\u306E\u3068\u304D\u306F\u3082\u3046\u4E00\u5EA6"
    U"\u632F\u308A\u307E\u3059\u3002\uFF21\uFF22\uFF23\uFF71\uFF72\uFF73";
const std::vector<std::string> kWideTitle = {"--title=\xE3\x81\x95\xE3\x81\x84\xE3\x81\x93"};

void ExpectAlignedBox(const std::string& screen, int columns = 80) {
  const std::vector<std::string> rows = FrameRows(screen);
  ASSERT_GE(rows.size(), 6u) << "caption, rules and a wrapped prompt expected:\n" << screen;
  const int width = TerminalColumns(rows.front());
  EXPECT_GT(width, columns / 2);
  EXPECT_LE(width, columns);
  for (const std::string& row : rows) {
    EXPECT_EQ(TerminalColumns(row), width) << row;
    EXPECT_EQ(row.back(), row.front()) << row;
  }
  ExpectInOrder(screen, {"| \xE3\x81\x95\xE3\x81\x84\xE3\x81\x93 ", "| \xE3\x81\x95"});
}

TEST_F(TtyFrontEnd, DoubleWidthCharactersStayAlignedThroughAPipe) {
  const PipedRun run = RunPiped(Args({kWideMessage}, kWideTitle), "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectAlignedBox(run.out);
}

TEST_F(TtyFrontEnd, DoubleWidthCharactersStayAlignedAtATerminal) {
  for (int columns : {80, 41, 36}) {
    SCOPED_TRACE(columns);
    PtySession tty(Args({kWideMessage}, kWideTitle), columns);
    Type(tty, "\r");
    EXPECT_EQ(tty.Finish(), 0) << tty.screen();
    ExpectAlignedBox(tty.screen(), columns);
  }
}

TEST_F(TtyFrontEnd, EachBoxFitsTheTerminalAsItIsThen) {
  PtySession tty(Args({kWideMessage, kWideMessage}, kWideTitle), 80);
  ASSERT_TRUE(tty.WaitFor(kPrompts)) << tty.screen();
  const size_t first_box_end = tty.screen().size();
  tty.Resize(40);  // before the answer, so the second box comes after it
  ASSERT_TRUE(tty.WaitForKeyReading()) << tty.screen();
  tty.Send("\r");
  Type(tty, "\r");
  EXPECT_EQ(tty.Finish(), 0) << tty.screen();
  ExpectAlignedBox(tty.screen().substr(0, first_box_end), 80);
  ExpectAlignedBox(tty.screen().substr(first_box_end), 40);
}

}  // namespace
}  // namespace lns::testing
