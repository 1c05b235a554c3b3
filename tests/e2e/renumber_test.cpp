// lns renumber as a user meets it, through the real binary on real files:
// the Go to targets after lines were inserted or deleted, the targets it
// cannot keep, and the files it refuses to write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/scratch_dir_test.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

// Each test writes small texts into the fixture's scratch directory, runs the command on them and
// compares the exit status, what was printed and the bytes left on disk, so a wrong number, a lost
// report and a stray write all show. The tests mostly share one eight-line script and derive the
// edited file from it, often by putting a line on top. That makes every expected number depend on
// the line count and order of that script; changing it means working out the expected texts again.
// Status 0 stands for done, 1 for a target or file that could not be handled, 2 for a refused
// command line.
class Renumber : public ScratchDirTest {};

// Lines 2 and 8 jump forward and back; line 7 names the line after the last
// (ends the run); line 6 has a blank after its target, so it reads "2 ".
const std::string kGame =
    "Msgbox one\n"
    "Go to 5\n"
    "Msgbox three\n"
    "Msgbox four\n"
    "Msgbox five\n"
    "Go to 12 \n"
    "Go to 9\n"
    "Go to 3\n";

TEST_F(Renumber, RewritesTargetsSoThatTheyNameTheSameLines) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string text;      // FILE as it is after the edit
    std::string expected;  // FILE afterwards
    // Status 1 does not mean that nothing was written: in the deletion case target 3 is left and
    // reported, yet 5 and 9 are still rewritten to 4 and 8 in the same file.
    int status;
    std::string err;
  } cases[] = {
      {"one line inserted above both targets",
       {"--inserted=1"},
       "Msgbox zero\n" + kGame,
       "Msgbox zero\nMsgbox one\nGo to 6\nMsgbox three\nMsgbox four\nMsgbox five\nGo to 13 \n"
       "Go to 10\nGo to 4\n",
       0,
       ""},
      {"two lines inserted between the targets: only the lower one moves",
       {"--inserted=4,2"},
       "Msgbox one\nGo to 5\nMsgbox three\nMsgbox new\nMsgbox new\nMsgbox four\nMsgbox five\n"
       "Go to 12 \nGo to 9\nGo to 3\n",
       "Msgbox one\nGo to 7\nMsgbox three\nMsgbox new\nMsgbox new\nMsgbox four\nMsgbox five\n"
       "Go to 12 \nGo to 11\nGo to 3\n",
       0,
       ""},
      {"an inserted Go to counts anew and is left alone",
       {"--inserted=1"},
       "Go to 3\n" + kGame,
       "Go to 3\nMsgbox one\nGo to 6\nMsgbox three\nMsgbox four\nMsgbox five\nGo to 13 \n"
       "Go to 10\nGo to 4\n",
       0,
       ""},
      {"a deleted line that a target names is told, the others move",
       {"--deleted=3"},
       "Msgbox one\nGo to 5\nMsgbox four\nMsgbox five\nGo to 12 \nGo to 9\nGo to 3\n",
       "Msgbox one\nGo to 4\nMsgbox four\nMsgbox five\nGo to 12 \nGo to 8\nGo to 3\n",
       1,
       "s.txt:7: warning: the Go to target '3' named one of the deleted lines; left as it is\n"},
      {"nine lines inserted: a target grows a digit",
       {"--inserted=1,9"},
       std::string(9, '\n') + "Go to 1\n",
       std::string(9, '\n') + "Go to 10\n",
       0,
       ""},
      {"a target shifted by a blank after it keeps its blank and grows to two digits",
       {"--inserted=1,9"},
       std::string(9, '\n') + "Go to 12 \n",
       std::string(9, '\n') + "Go to 111 \n",
       0,
       ""},
      {"a target with a fraction, and one beyond the script, are told",
       {"--inserted=1"},
       "\nGo to 1.5\nGo to 40\n",
       "\nGo to 1.5\nGo to 40\n",
       1,
       "s.txt:2: warning: the Go to target '1.5' is no whole line number; left as it is\n"
       "s.txt:3: warning: the Go to target '40' named no line of the script before the edit; "
       "left as it is\n"},
      {"carriage returns, a last line without a line feed and other characters are kept",
       {"--inserted=1"},
       "Msgbox \xE6\x97\xA5\r\nMsgbox a\r\nGo to 2",
       "Msgbox \xE6\x97\xA5\r\nMsgbox a\r\nGo to 3",
       0,
       ""},
      {"a text in CP932",
       {"--inserted=1", "--from=CP932"},
       "Msgbox \x93\xFA\nGo to 1\n",
       "Msgbox \x93\xFA\nGo to 2\n",
       0,
       ""},
  };
  // Every case writes s.txt afresh, so the result of one case is not the input of the next.
  for (const auto& c : cases) {
    WriteFile(Path("s.txt"), c.text);
    std::vector<std::string> args = {"renumber"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("s.txt");
    const ProcessResult r = Lns(args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.what;
    // Bytes are compared, so line ends and characters outside ASCII must come through unchanged.
    // The blank cases show the odd arithmetic: "12 " counts as 2, nine lines on top make it 11,
    // and the digit in front stays, which gives "111 ".
    EXPECT_EQ(ReadFile(Path("s.txt")), c.expected) << c.what;
    // The whole directory listing is compared, so a leftover under whatever name fails the case.
    EXPECT_EQ(Files(), std::set<std::string>{"s.txt"}) << c.what << ": no temporary file is left";
  }
}

// Here the edit is not named but found by comparing the two texts, so one run can cover
// insertions, deletions and changed lines together.
TEST_F(Renumber, ComparesWithAnOlderCopy) {
  WriteFile(Path("old.txt"), kGame);
  // Line 1 edited in place, line 4 deleted, a line inserted after line 6.
  WriteFile(Path("s.txt"),
            "Msgbox ONE\nGo to 5\nMsgbox three\nMsgbox five\nGo to 12 \nMsgbox new\nGo to 9\n"
            "Go to 3\n");
  ProcessResult r = Lns({"renumber", "--since=old.txt", "s.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "s.txt:2: Go to 5 is now Go to 4\n");
  EXPECT_EQ(ReadFile(Path("s.txt")),
            "Msgbox ONE\nGo to 4\nMsgbox three\nMsgbox five\nGo to 12 \nMsgbox new\nGo to 9\n"
            "Go to 3\n");
  WriteFile(Path("s.txt"), "Msgbox zero\n" + kGame);
  r = Lns({"renumber", "--since=old.txt", "-o", "-", "s.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  // With the text itself going to standard output, the notes about rewritten targets must not
  // appear there, or they would end up inside the script.
  EXPECT_EQ(r.out,
            "Msgbox zero\nMsgbox one\nGo to 6\nMsgbox three\nMsgbox four\nMsgbox five\nGo to 13 \n"
            "Go to 10\nGo to 4\n");
  EXPECT_EQ(ReadFile(Path("s.txt")), "Msgbox zero\n" + kGame) << "-o - leaves FILE as it is";
  EXPECT_EQ(ReadFile(Path("old.txt")), kGame);
  // Two edits far apart: a line inserted as line 2, the line 2998 of before deleted.
  std::vector<std::string> lines = {"Go to 1500"};
  // The list holds 3000 lines, and index i is line i + 1 of the older copy.
  for (int i = 2; i < 3000; ++i) lines.push_back("Msgbox " + std::to_string(i));
  lines.push_back("Go to 2");
  std::string before, after, renumbered;
  for (size_t i = 0; i < lines.size(); ++i) {
    before += lines[i] + "\n";
    if (i == 1) after += "Msgbox new\n", renumbered += "Msgbox new\n";
    if (i == 2997) continue;
    after += lines[i] + "\n";
    // Both targets lie between the two edits: 1500 becomes 1501 and 2 becomes 3. Treating the
    // whole stretch between the edits as replaced would lose both.
    renumbered += (i == 0 ? "Go to 1501" : i == 2999 ? "Go to 3" : lines[i]) + "\n";
  }
  WriteFile(Path("old.txt"), before);
  WriteFile(Path("s.txt"), after);
  r = Lns({"renumber", "--since=old.txt", "s.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("s.txt")), renumbered);
  // A Go to line edited since is taken as written anew: its target is left.
  WriteFile(Path("old.txt"), "Msgbox a\nGo to 1\n");
  // The target was already corrected by hand from 1 to 2. Read as an old number, 2 would name the
  // old Go to line and become 3, which is wrong.
  WriteFile(Path("s.txt"), "Msgbox z\nMsgbox a\nGo to 2\n");
  r = Lns({"renumber", "--since=old.txt", "s.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("s.txt")), "Msgbox z\nMsgbox a\nGo to 2\n");
  EXPECT_EQ(r.out, "");
}

// A refusal must leave both the source and the older copy as they were, which is checked after
// every case.
TEST_F(Renumber, RefusesWhatItCannotDo) {
  WriteFile(Path("old.txt"), kGame);
  WriteFile(Path("s.txt"), "Msgbox zero\n" + kGame);
  std::filesystem::create_directory(Path("dir"));
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"no edit named",
       {"renumber", "s.txt"},
       2,
       "lns: renumber needs one of --inserted, --deleted and --since\n"},
      {"two edits named",
       {"renumber", "--inserted=1", "--deleted=2", "s.txt"},
       2,
       "lns: renumber needs one of --inserted, --deleted and --since\n"},
      {"more lines inserted than there are",
       {"renumber", "--inserted=9,2", "s.txt"},
       2,
       "lns: --inserted: s.txt has 9 lines, fewer than 10\n"},
      {"a line 0",
       {"renumber", "--inserted=0", "s.txt"},
       2,
       "lns: --inserted=0 is no N[,COUNT] of whole numbers from 1 to 32767\n"},
      {"a count that is no number",
       {"renumber", "--deleted=2,x", "s.txt"},
       2,
       "lns: --deleted=2,x is no N[,COUNT] of whole numbers from 1 to 32767\n"},
      {"a deletion beyond the end",
       {"renumber", "--deleted=11", "s.txt"},
       2,
       "lns: --deleted: s.txt has 9 lines, so no line 11 was deleted before its end\n"},
      {"writing over the older copy",
       {"renumber", "--since=old.txt", "-o", "old.txt", "s.txt"},
       2,
       "lns: renumber would write over the older copy old.txt that it compares with\n"},
      {"a script file",
       {"renumber", "--inserted=1", "Game.LNS"},
       2,
       "lns: renumber rewrites text sources, and Game.LNS is a script file (lns unpack prints "
       "its text)\n"},
      {"a file that is not there",
       {"renumber", "--inserted=1", "none.txt"},
       1,
       "lns: cannot read none.txt: No such file or directory\n"},
      {"a directory as OUT",
       {"renumber", "--inserted=1", "-o", "dir", "s.txt"},
       1,
       "lns: cannot write dir: Is a directory\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Lns(c.args);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(ReadFile(Path("s.txt")), "Msgbox zero\n" + kGame) << c.what;
    EXPECT_EQ(ReadFile(Path("old.txt")), kGame) << c.what;
  }
  if (!WindowsPaths()) {
    const ProcessResult full = Lns({"renumber", "--inserted=1", "-o", "/dev/full", "s.txt"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "lns: cannot write /dev/full: No space left on device\n");
  }
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  // The first two bytes are the UTF-16 little-endian byte order mark.
  WriteFile(Path("u.txt"), std::string("\xFF\xFEG\0o\0", 6));
  const ProcessResult r = Lns({"renumber", "--inserted=1", "u.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "lns: cannot renumber u.txt: renumber rewrites texts in UTF-8 or a code page that "
            "writes ASCII as single bytes, not UTF-16\n");
}

TEST_F(Renumber, LeavesAFileWithNothingToRenumberUntouched) {
  // A line inserted below every target, none of which names the end.
  WriteFile(Path("s.txt"), "Go to 2\nMsgbox a\nMsgbox new\n");
  // Equal contents would not reveal a rewrite with the same bytes; the modification time can.
  const auto before = std::filesystem::last_write_time(Path("s.txt"));
  const ProcessResult r = Lns({"renumber", "--inserted=3", "s.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::filesystem::last_write_time(Path("s.txt")), before);
}

// A line such as "Go to 5 is now Go to 6" is a promise about the saved file, so it may be printed
// only once the write has succeeded.
TEST_F(Renumber, SaysOnlyTheRewritesItSaved) {
  if (WindowsPaths()) GTEST_SKIP() << "/dev/full and tmpfs are Linux's";
  const std::string text = "Msgbox zero\n" + kGame;
  WriteFile(Path("s.txt"), text);
  ProcessResult r = Lns({"renumber", "--inserted=1", "-o", "/dev/full", "s.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lns: cannot write /dev/full: No space left on device\n");
  // Four targets would change here, so the empty output comes from the failed write and not from a
  // lack of work.
  EXPECT_EQ(r.out, "");
  // In place, on a file system with no room for the renumbered copy.
  if (RunProcess({"unshare", "-m", "true"}, dir_).status != 0) {
    GTEST_SKIP() << "unshare -m is not allowed here (it needs root): no full file system to test";
  }
  std::filesystem::create_directory(Path("fs"));
  std::string big;
  while (big.size() < 40000) big += "Msgbox " + std::string(60, 'x') + "\n";
  // The file takes about 40 kB, so it fits the 64 kB file system once but not beside a second
  // copy. Its Go to 2 must become 3, so there is a rewrite to save and to keep quiet about.
  WriteFile(Path("big.txt"), "Msgbox new\nGo to 2\n" + big);
  std::string lns;  // the command, each word quoted for sh
  for (const std::string& word : LnsCommand()) lns += (lns.empty() ? "\"" : " \"") + word + "\"";
  // The mount lives in a namespace of its own and goes away with the shell. The listing and
  // comparison therefore run inside it, with the command's status kept in s so that they do not
  // replace it. ls -A also shows names that begin with a dot.
  r = RunProcess({"unshare", "-m", "sh", "-c",
                  "mount -t tmpfs -o size=64k tmpfs fs && cp big.txt fs/ && " + lns +
                      " renumber --inserted=1 fs/big.txt; s=$?; ls -A fs; cmp -s big.txt "
                      "fs/big.txt && echo unchanged; exit $s"},
                 dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lns: cannot write fs/big.txt: No space left on device\n");
  EXPECT_EQ(r.out, "big.txt\nunchanged\n") << "no rewrite said, the file as it was, nothing left";
}

TEST_F(Renumber, InPlaceMakesANewFileThatOtherHardLinksDoNotShare) {
  // The renumbered text is a new file renamed over FILE: a hard link to the
  // old one keeps the old text; a symbolic link leads to the new one.
  if (WindowsPaths()) GTEST_SKIP() << "Unix links";
  const std::string text = "Msgbox zero\n" + kGame;
  WriteFile(Path("s.txt"), text);
  std::filesystem::create_hard_link(Path("s.txt"), Path("hard.txt"));
  std::filesystem::create_symlink("s.txt", Path("soft.txt"));
  // The command is given the symbolic link, so it has to follow it and replace s.txt rather than
  // the link.
  ProcessResult r = Lns({"renumber", "--inserted=1", "soft.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(Path("soft.txt")));
  EXPECT_NE(ReadFile(Path("s.txt")), text);
  EXPECT_EQ(ReadFile(Path("soft.txt")), ReadFile(Path("s.txt")));
  EXPECT_EQ(ReadFile(Path("hard.txt")), text);
  // The count was 2 before the run. Writing into the old file would have kept it at 2 and changed
  // hard.txt as well.
  EXPECT_EQ(std::filesystem::hard_link_count(Path("s.txt")), 1u);
}

TEST_F(Renumber, ReadsAFifoAsAFile) {
  // Read twice, the second time from a copy of what came through the FIFO.
  if (WindowsPaths() || WebBuild()) GTEST_SKIP() << "Unix FIFOs";
  ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0600), 0);
  // The writer must be a process of its own and start first: opening a FIFO blocks until the other
  // end is opened, and Lns returns only when the command has ended.
  const pid_t writer = fork();
  if (writer == 0) {
    const int fifo = open(Path("fifo.txt").c_str(), O_WRONLY);
    const std::string text = "Msgbox zero\n" + kGame;
    // _exit leaves the child at once, so it does not go on to run the rest of the tests or the
    // parent's cleanup.
    _exit(fifo >= 0 && write(fifo, text.data(), text.size()) == ssize_t(text.size()) ? 0 : 1);
  }
  // The text can be taken from the FIFO only once, so a second read of fifo.txt itself would find
  // no writer and hang.
  const ProcessResult r = Lns({"renumber", "--inserted=1", "-o", "out.txt", "fifo.txt"});
  int status = 0;
  waitpid(writer, &status, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("out.txt")),
            "Msgbox zero\nMsgbox one\nGo to 6\nMsgbox three\nMsgbox four\nMsgbox five\nGo to 13 \n"
            "Go to 10\nGo to 4\n");
}

}  // namespace
}  // namespace lns::testing
