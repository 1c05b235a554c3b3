// The run command as a user meets it: the program's own name rule, file
// lookup without regard to case, large programs, random draws, exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "e2e/case_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

// Starts the lns program as a child process in a fresh temporary directory and checks what its
// user can observe: exit status, standard output, standard error and the files it writes. A test
// puts its scripts and inputs into dir_, runs the program through Lns(), or builds the command
// itself when the program's own file name matters, and compares the result. In batch mode standard
// output is a transcript of one JSON record per line, from which Records() picks lines by
// substring. GoogleTest builds a new fixture for each test, so nothing carries over between them.
// The expected statuses separate a script that cannot be loaded (1) from a refused command line
// (2).
class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  // Runs even after a failed ASSERT has left the test body early, and removes whatever the program
  // itself wrote there too.
  void TearDown() override { fs::remove_all(dir_); }

  // Puts args after the words of LnsCommand() and starts the program in dir_, so a bare name such
  // as Dice.LNS means the file the test wrote there.
  ProcessResult Lns(std::vector<std::string> args, const std::string& stdin_path = {}) {
    std::vector<std::string> argv = LnsCommand();
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, dir_, stdin_path);
  }

  // The transcript's records whose text contains `key`.
  static std::vector<std::string> Records(const std::string& transcript, const std::string& key) {
    std::vector<std::string> found;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);) {
      // A plain substring match over the whole line: a prompt containing the key would match as
      // well, so scripts here must not show the word they are searched by. Order is kept, so at(0)
      // is the first match.
      if (line.find(key) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  std::string dir_;
};

TEST_F(RunCommand, ProgramNameChoosesScriptAndCaption) {
  // A link named Sample runs Sample.LNS from the current directory, captioned Sample.
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox hello"}));
  // No script is named on this command line; the name the program is started under is the only
  // thing that can lead to Sample.LNS.
  std::vector<std::string> argv = LnsCommandNamed(dir_, "Sample");
  argv.push_back("--ui=batch");
  const ProcessResult r = RunProcess(argv, dir_, {});
  EXPECT_EQ(r.status, 0) << r.err;
  // at(0) throws when no dialog was shown, which GoogleTest reports as a failure of this test,
  // where [0] would be undefined behaviour.
  EXPECT_EQ(Records(r.out, "dialog").at(0),
            R"({"dialog":"message","caption":"Sample","prompt":"hello"})");
}

TEST_F(RunCommand, CaptionFromScriptNameOrTitle) {
  // The subdirectory shows that the caption drops the directory as well as the extension:
  // games/Dice.LNS gives Dice.
  fs::create_directory(dir_ + "/games");
  WriteFile(dir_ + "/games/Dice.LNS", PackLines({"Msgbox x"}));
  EXPECT_EQ(Records(Lns({"--ui=batch", "games/Dice.LNS"}).out, "dialog").at(0),
            R"({"dialog":"message","caption":"Dice","prompt":"x"})");
  EXPECT_EQ(
      Records(Lns({"run", "--ui=batch", "--title=My Game", "games/Dice.LNS"}).out, "dialog").at(0),
      R"({"dialog":"message","caption":"My Game","prompt":"x"})");
}

TEST_F(RunCommand, FindsScriptIgnoringLetterCaseWhenUnique) {
  // The stored name differs from the requested one in every letter, so on a case-sensitive file
  // system an exact open cannot succeed.
  WriteFile(dir_ + "/sample.lns", PackLines({"Msgbox found"}));
  ProcessResult r = Lns({"--ui=batch", "SAMPLE.LNS"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(r.out, "dialog").size(), 1u);
  // Two candidates: none is chosen. Windows file systems cannot hold two
  // names that differ only in case, and Wine opens one of them by itself.
  if (WindowsPaths()) return;
  // Neither sample.lns nor Sample.lns equals SAMPLE.LNS exactly, so no exact match can settle the
  // choice. The refusal is looked for in standard output because batch mode reports it as a
  // record.
  WriteFile(dir_ + "/Sample.lns", PackLines({"Msgbox other"}));
  r = Lns({"--ui=batch", "SAMPLE.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(R"("error":"cannot-open")"), std::string::npos);
}

TEST_F(RunCommand, MissingScriptByNameRuleSaysHowToRunAnother) {
  std::vector<std::string> argv = LnsCommandNamed(dir_, "Sample");
  argv.push_back("--ui=batch");
  const ProcessResult r = RunProcess(argv, dir_, {});
  EXPECT_EQ(r.status, 1);
  // The report gives the full path as the program sees it, so both the directory and the separator
  // depend on the platform.
  const std::string script =
      DirAsProgramSeesIt(dir_) + (WindowsPaths() ? "\\" : "/") + "Sample.LNS";
  EXPECT_NE(r.err.find(script), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("lns run SCRIPT"), std::string::npos) << r.err;
}

TEST_F(RunCommand, ScriptOfMaximalAndExcessiveLength) {
  std::vector<std::string> lines(32767, "");
  lines.back() = "Msgbox last";
  WriteFile(dir_ + "/Full.LNS", PackLines(lines));
  ProcessResult r = Lns({"--ui=batch", "Full.LNS"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(r.out, "dialog").size(), 1u);

  // The added line is blank, so the count of 32768 alone causes the refusal.
  lines.push_back("");
  WriteFile(dir_ + "/Over.LNS", PackLines(lines));
  r = Lns({"--ui=batch", "Over.LNS"});
  EXPECT_EQ(r.status, 1);
  // The pattern stops before the closing brace, which leaves room for further fields in the end
  // record.
  EXPECT_NE(r.out.find(R"({"end":"error","error":"too-many-lines")"), std::string::npos);
}

TEST_F(RunCommand, DiceDrawEveryFaceAndNothingElse) {
  // 600 draws in a loop, each after the clock reseed of its own line.
  WriteFile(dir_ + "/Dice.LNS", PackLines({"Do", "A = Int((6 * Rnd) + 1)", "Msgbox A", "B = B + 1",
                                           "If B = 600 Then", "Exit Do", "End If", "Loop"}));
  // No seed is given, so the draws may differ from one test run to the next. With a fair die the
  // chance that some face is missing from 600 draws is about 6 * (5/6)^600, far too small to make
  // the test flaky.
  const ProcessResult r = Lns({"--ui=batch", "Dice.LNS"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> faces;
  const auto shown = Records(r.out, "dialog");
  for (const std::string& rec : shown) faces.insert(rec);
  // Counted on the vector, because the set folds repeated faces together.
  ASSERT_EQ(shown.size(), 600u);
  std::set<std::string> expected;
  for (int face = 1; face <= 6; ++face) {
    expected.insert(R"({"dialog":"message","caption":"Dice","prompt":")" + std::to_string(face) +
                    "\"}");
  }
  // Equality of whole records catches a missing face, a 0 or a 7, and a number printed in another
  // form.
  EXPECT_EQ(faces, expected);
}

TEST_F(RunCommand, SeedMakesRunsRepeatable) {
  WriteFile(dir_ + "/Dice.LNS", PackLines({"Do", "A = Int((9 * Rnd) + 1)", "Msgbox A", "B = B + 1",
                                           "If B = 50 Then", "Exit Do", "End If", "Loop"}));
  const ProcessResult a = Lns({"--ui=batch", "--seed=7", "Dice.LNS"});
  const ProcessResult b = Lns({"--ui=batch", "--seed=7", "Dice.LNS"});
  const ProcessResult c = Lns({"--ui=batch", "--seed=8", "Dice.LNS"});
  EXPECT_EQ(a.status, 0);
  // Compares the entire output, so a record holding anything that varies between runs, such as a
  // time or a process id, would break this.
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST_F(RunCommand, CommandLineErrorsExitTwoAndRunNothing) {
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox x"}));
  // Only the first list spells out its type: the nested braces take no part in deduction, so the
  // element type comes from that one.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "--bogus", "Sample.LNS"},
        {"run", "--ui=nonsense", "Sample.LNS"},
        {"run", "--encoding=NO-SUCH-CODE-PAGE", "--ui=batch", "Sample.LNS"},
        {"run", "--ui=batch", "--answers=missing.txt", "Sample.LNS"},
        {"run", "--max-steps=x", "Sample.LNS"}}) {
    const ProcessResult r = Lns(args);
    EXPECT_EQ(r.status, 2) << args[1];
    // Not even an error record may appear, unlike a script that fails to load in batch mode.
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_FALSE(r.err.empty()) << args[1];
  }
}

// Each wrong command line with its whole report: the word that is wrong,
// a suggestion for a near miss, status 2 and nothing run.
TEST_F(RunCommand, WrongCommandLinesNameTheWrongWord) {
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox x"}));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each err is the complete standard error, newline included, so rewording a message means
  // changing it here. The near misses cover swapped letters (rnu), a missing one (--frm) and an
  // extra one (--seeds); --bogus resembles no option and gets no suggestion.
  const std::vector<Case> cases = {
      {{"rnu", "Sample.LNS"}, "lns: unknown command 'rnu' (did you mean 'run'?)\n"},
      {{"chekc"}, "lns: unknown command 'chekc' (did you mean 'check'?)\n"},
      {{"run", "--seeds", "3", "Sample.LNS"},
       "lns: unknown option '--seeds' (did you mean '--seed'?)\n"},
      {{"--seeds=3", "Sample.LNS"}, "lns: unknown option '--seeds' (did you mean '--seed'?)\n"},
      {{"check", "--frm=CP932", "Sample.LNS"},
       "lns: unknown option '--frm' (did you mean '--from'?)\n"},
      {{"run", "--bogus", "Sample.LNS"}, "lns: unknown option '--bogus'\n"},
      {{"run", "Sample.LNS", "extra"}, "lns: unexpected argument 'extra' (run takes one FILE)\n"},
      {{"unpack", "Sample.LNS", "extra"},
       "lns: unexpected argument 'extra' (unpack takes one FILE)\n"},
      {{"version", "extra"}, "lns: unexpected argument 'extra' (version takes no argument)\n"},
      {{"check"}, "lns: check needs a FILE\n"},
      {{"pack"}, "lns: pack needs a FILE\n"},
      {{"unpack"}, "lns: unpack needs a FILE\n"},
      {{"run", "--seed"}, "lns: --seed needs a value\n"},
      {{"run", "--seed=", "Sample.LNS"}, "lns: --seed= needs a value after the '='\n"},
      {{"run", "--ui=tyy", "Sample.LNS"},
       "lns: --ui: 'tyy' is not one of auto, gui, tty, batch (did you mean 'tty'?)\n"},
      {{"run", "--max-steps=x", "Sample.LNS"},
       "lns: --max-steps: 'x' is not a whole number from 0 to 18446744073709551615\n"},
      {{"help", "pakc"}, "lns: unknown command 'pakc' (did you mean 'pack'?)\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = Lns(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(r.out, "") << c.args[0] << " " << c.args.back();
  }
}

// A first word that is neither a command nor a near miss of one is a FILE,
// and so is a near miss that names a file that exists.
TEST_F(RunCommand, FirstWordIsAFileUnlessItIsAMistypedCommand) {
  // Status 1 shows that the word was taken as a file that cannot be read; a mistyped command would
  // give 2.
  const ProcessResult missing = Lns({"--ui=batch", "Game"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  // The same word is refused as a mistyped command when no such file exists. This file has no
  // extension and holds plain text, not packed lines, and must still run.
  WriteFile(dir_ + "/rnu", "Msgbox hello\n");
  const ProcessResult file = Lns({"rnu", "--ui=batch"});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_NE(file.out.find("\"prompt\":\"hello\""), std::string::npos) << file.out;
}

// The top help lists the commands and the run's options, with placeholders
// that say what they stand for; help and version as commands and flags.
TEST_F(RunCommand, HelpListsRunOptionsAndVersionHasFourSpellings) {
  const ProcessResult help = Lns({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* shown : {"unpack", "help", "version", "--seed N", "--transcript FILE",
                            "--encoding NAME", "--ui auto|gui|tty|batch"}) {
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(help.out.find("TEXT REQUIRED"), std::string::npos);
  EXPECT_EQ(Lns({"help"}).out, help.out);
  const ProcessResult pack_help = Lns({"help", "pack"});
  EXPECT_EQ(pack_help.status, 0);
  // The usage names the program as its file is named (lns.exe on Windows).
  const std::string usage = WindowsPaths() ? "Usage: lns.exe pack" : "Usage: lns pack";
  EXPECT_NE(pack_help.out.find(usage + " [OPTIONS] FILE"), std::string::npos) << pack_help.out;
  EXPECT_EQ(pack_help.out.find("REQUIRED"), std::string::npos) << pack_help.out;
  const ProcessResult version = Lns({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("lns ")) << version.out;
  // The last two show that the flag works after a command and makes the FILE unnecessary, though a
  // bare check is an error.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-V"}, {"version"}, {"run", "--version"}, {"check", "-V"}}) {
    const ProcessResult r = Lns(args);
    EXPECT_EQ(r.status, 0) << args.back();
    EXPECT_EQ(r.out, version.out) << args.back();
  }
}

// "-" is standard input: a script file or a text source for run (captioned
// lns), the text for pack (to standard output unless -o names a file), the
// script file for unpack.
TEST_F(RunCommand, DashIsStandardInput) {
  // Both files hold the same program, one packed and one as text, so each conversion can be
  // checked against the other.
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox one", "Msgbox two"}));
  WriteFile(dir_ + "/Sample.txt", "Msgbox one\nMsgbox two\n");
  const std::string shown =
      "{\"dialog\":\"message\",\"caption\":\"lns\",\"prompt\":\"one\"}\n"
      "{\"dialog\":\"message\",\"caption\":\"lns\",\"prompt\":\"two\"}\n";
  for (const char* input : {"Sample.LNS", "Sample.txt"}) {
    const ProcessResult r = Lns({"run", "--ui=batch", "-"}, dir_ + "/" + input);
    EXPECT_EQ(r.status, 0) << input << r.err;
    // Only the beginning is compared, since more records may follow the dialogs.
    EXPECT_TRUE(r.out.starts_with(shown)) << input << r.out;
  }
  const ProcessResult packed = Lns({"pack", "-"}, dir_ + "/Sample.txt");
  EXPECT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.out, ReadFile(dir_ + "/Sample.LNS"));
  EXPECT_EQ(Lns({"pack", "-", "-o", "Out.LNS"}, dir_ + "/Sample.txt").status, 0);
  EXPECT_EQ(ReadFile(dir_ + "/Out.LNS"), ReadFile(dir_ + "/Sample.LNS"));
  const ProcessResult unpacked = Lns({"unpack", "--numbered", "-"}, dir_ + "/Sample.LNS");
  EXPECT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out, "1: Msgbox one\n2: Msgbox two\n");
  // Plain text is not a packed script, so unpack must fail, naming standard input where a path
  // would otherwise stand.
  const ProcessResult truncated = Lns({"unpack", "-"}, dir_ + "/Sample.txt");
  EXPECT_EQ(truncated.status, 1);
  EXPECT_TRUE(truncated.err.starts_with("standard input: error: ")) << truncated.err;
  const ProcessResult both = Lns({"run", "--answers=-", "-"}, dir_ + "/Sample.LNS");
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "lns: the script and the answers cannot both be standard input\n");
}

TEST_F(RunCommand, HelpAndVersionGoToStandardOutput) {
  for (const char* flag : {"--help", "--version"}) {
    const ProcessResult r = Lns({flag});
    EXPECT_EQ(r.status, 0) << flag;
    EXPECT_NE(r.out.find("lns"), std::string::npos) << flag;
    EXPECT_EQ(r.err, "") << flag;
  }
}

TEST_F(RunCommand, AnswersFromStandardInput) {
  // The answer must come back as Taro, so the carriage return has to go along with the newline.
  WriteFile(dir_ + "/answers.txt", "Taro\r\n");
  WriteFile(dir_ + "/Sample.LNS", PackLines({"A = InputBox(Name?)"}));
  const ProcessResult r = Lns({"--answers=-", "Sample.LNS"}, dir_ + "/answers.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(r.out, "dialog").at(0),
            R"({"dialog":"input","caption":"Sample","prompt":"Name?","answer":"Taro"})");
}

}  // namespace
}  // namespace lns::testing

namespace lns::testing {
namespace {

// Uses no fixture, so it creates and removes its own directory.
TEST(Example, DiceGamePlaysToTheEnd) {
  const std::string dir = MakeTempDir();
  // EXAMPLES_DIR must be a string literal defined by the build, because it is joined to the file
  // name at compile time.
  std::filesystem::copy_file(EXAMPLES_DIR "/Dice.LNS", dir + "/Dice.LNS");
  // One answer per line in the order the dialogs ask, so a change to the questions in Dice.LNS
  // needs a matching change here.
  WriteFile(dir + "/answers.txt", "Taro\n3\ny\n5\nn\nn\n");
  std::vector<std::string> argv = LnsCommand();
  argv.insert(argv.end(), {"--seed=3", "--answers=answers.txt", "Dice.LNS"});
  const ProcessResult r = RunProcess(argv, dir);
  // The output is already held in r, so the directory can go before the checks.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"({"dialog":"message","caption":"Dice","prompt":"Taro"})"),
            std::string::npos);
  EXPECT_NE(r.out.find(R"({"dialog":"message","caption":"Dice","prompt":"Goodbye!"})"),
            std::string::npos);
  EXPECT_NE(r.out.find(R"({"end":"end-statement")"), std::string::npos);
}

}  // namespace
}  // namespace lns::testing
