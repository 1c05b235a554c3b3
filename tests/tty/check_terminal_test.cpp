// lns check at a terminal, as tmux shows it: each finding with the line it
// is about and a caret under its column (wide characters taking two cells),
// the severities and places in colour, and the count at the end; and how
// --format, --color, NO_COLOR and a dumb terminal change that.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/subprocess.h"

namespace lns::testing {
namespace {

// One row of the screen: its text, and for each of its characters a letter
// for how it is drawn: ' ' plain, 'B' bold, 'R' 'M' 'C' bold red, magenta,
// cyan, '?' anything else.
struct Row {
  std::string text;
  std::string style;
};

char StyleLetter(bool bold, int colour) {
  if (colour < 0) return bold ? 'B' : ' ';
  if (!bold) return '?';
  switch (colour) {
    case 1:
      return 'R';
    case 5:
      return 'M';
    case 6:
      return 'C';
    default:
      return '?';
  }
}

// The rows of what `tmux capture-pane -e` prints: the SGR sequences in it
// read as attributes that hold until the next one changes them, the trailing
// plain blanks of the styles and the empty rows at the bottom dropped.
std::vector<Row> RowsOf(const std::string& captured) {
  std::vector<Row> rows(1);
  bool bold = false;
  int colour = -1;
  for (size_t i = 0; i < captured.size(); ++i) {
    const char c = captured[i];
    if (c == '\033' && i + 1 < captured.size() && captured[i + 1] == '[') {
      const size_t end = captured.find('m', i);
      std::string params = captured.substr(i + 2, end - i - 2) + ";";
      for (size_t at = 0, next; (next = params.find(';', at)) != std::string::npos; at = next + 1) {
        const int p = next == at ? 0 : std::stoi(params.substr(at, next - at));
        if (p == 0) bold = false, colour = -1;
        if (p == 1) bold = true;
        if (p == 22) bold = false;
        if (p >= 30 && p <= 37) colour = p - 30;
        if (p == 39) colour = -1;
      }
      i = end;
    } else if (c == '\n') {
      rows.emplace_back();
    } else {
      rows.back().text += c;
      // One letter per character: none for the continuation bytes of UTF-8.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        rows.back().style += StyleLetter(bold, colour);
      }
    }
  }
  for (Row& row : rows) row.style.erase(row.style.find_last_not_of(' ') + 1);
  while (!rows.empty() && rows.back().text.empty()) rows.pop_back();
  return rows;
}

// Runs `command` in a shell in a pane 300 columns wide of a tmux server of
// its own, waits until it has ended and gives what the pane shows.
std::vector<Row> ScreenAfter(const std::string& dir, const std::string& command) {
  // A server of its own for every command: one that is being killed takes no new session.
  static int servers = 0;
  const std::string socket = dir + "/tmux-" + std::to_string(++servers) + ".socket";
  const std::string binary = TMUX_BINARY;
  const std::vector<std::string> tmux = {binary, "-S", socket, "-f", "/dev/null"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), tmux.begin(), tmux.end());
    return RunProcess(args, dir);
  };
  // The pane says when the command has ended, then waits to be killed.
  const std::string signal = "'" + binary + "' -S '" + socket + "' wait-for ";
  EXPECT_EQ(
      run({"new-session", "-d", "-x", "300", "-y", "40",
           "cd '" + dir + "' && " + command + "; " + signal + "-S ended; " + signal + "never"})
          .status,
      0);
  EXPECT_EQ(run({"wait-for", "ended"}).status, 0);
  const ProcessResult captured = run({"capture-pane", "-p", "-e", "-J"});
  run({"kill-server"});
  return RowsOf(captured.out);
}

class CheckAtATerminal : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// A warning after three wide characters (the first line ends in two
// blanks), an error and a warning at a column, an error about the whole line
// with a note at another line.
const char* const kScript =
    "A = \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E  \nB = A + x\nMsgbox A six!\nExit Do\nDo\n";

TEST_F(CheckAtATerminal, ShowsTheLinesCaretsAndColours) {
  WriteFile(dir_ + "/Bad.txt", kScript);
  const std::string full_1 =
      "Bad.txt:1:8: warning: the blanks after the value shift it: the runner reads "
      "'\xE8\xAA\x9E  ', not '\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E'";
  const std::string full_2 =
      "Bad.txt:2:9: error: the second operand 'x' at character 9 is neither a variable A to D "
      "nor a digit (type mismatch)";
  const std::string full_3 =
      "Bad.txt:3:8: warning: the message 'A six!' is shown as it stands: only a text that is "
      "exactly one of the letters A to D shows the value of a variable";
  const std::string full_4 =
      "Bad.txt:4: error: no Loop line below closes this Exit Do: its scan runs off the end of the "
      "program (invalid selection)";
  const std::string note_5 =
      "Bad.txt:5: note: the scan of the Exit Do at line 4 takes this Do line for a loop nested in "
      "its own, which no Loop line below closes";
  // The full form, plain.
  const std::vector<Row> plain = {
      {full_1, ""},
      {"    1 | A = \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E  ", ""},
      {"      |           ^", ""},  // the three wide characters take six cells
      {full_2, ""},
      {"    2 | B = A + x", ""},
      {"      |         ^", ""},
      {full_3, ""},
      {"    3 | Msgbox A six!", ""},
      {"      |        ^", ""},
      {full_4, ""},
      {"    4 | Exit Do", ""},
      {note_5, ""},
      {"    5 | Do", ""},
      {"2 errors, 2 warnings", ""},
  };
  std::vector<Row> coloured = plain;
  coloured[0].style = "BBBBBBBBBBBB MMMMMMMM";
  coloured[2].style = "                  M";
  coloured[3].style = "BBBBBBBBBBBB RRRRRR";
  coloured[5].style = "                R";
  coloured[6].style = "BBBBBBBBBBBB MMMMMMMM";
  coloured[8].style = "               M";
  coloured[9].style = "BBBBBBBBBB RRRRRR";
  coloured[11].style = "BBBBBBBBBB CCCCC";
  coloured[13].style = "RRRRRRRR  MMMMMMMMMM";
  const std::vector<Row> short_coloured = {{full_1, coloured[0].style},
                                           {full_2, coloured[3].style},
                                           {full_3, coloured[6].style},
                                           {full_4, coloured[9].style},
                                           {note_5, coloured[11].style}};

  const std::string lns = "'" + std::string(LNS_BINARY) + "'";
  const std::string clean = "env -u NO_COLOR -u LC_ALL -u LANGUAGE -u LC_MESSAGES LANG=C ";
  const struct {
    const char* what;
    std::string command;
    std::vector<Row> screen;
  } cases[] = {
      {"the default at a terminal", clean + lns + " check Bad.txt", coloured},
      {"NO_COLOR", clean + "NO_COLOR=1 " + lns + " check Bad.txt", plain},
      {"an empty NO_COLOR asks for nothing", clean + "NO_COLOR= " + lns + " check Bad.txt",
       coloured},
      {"--color=always over NO_COLOR",
       clean + "NO_COLOR=1 " + lns + " check --color=always Bad.txt", coloured},
      {"--color=never", clean + lns + " check --color=never Bad.txt", plain},
      {"a dumb terminal", clean + "TERM=dumb " + lns + " check Bad.txt", plain},
      {"--format=short", clean + lns + " check --format=short Bad.txt", short_coloured},
  };
  for (const auto& c : cases) {
    const std::vector<Row> screen = ScreenAfter(dir_, c.command);
    ASSERT_EQ(screen.size(), c.screen.size()) << c.what << ": " << c.command;
    for (size_t i = 0; i < screen.size(); ++i) {
      EXPECT_EQ(screen[i].text, c.screen[i].text) << c.what << ", row " << i;
      EXPECT_EQ(screen[i].style, c.screen[i].style) << c.what << ", row " << i;
    }
  }
}

}  // namespace
}  // namespace lns::testing
