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

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }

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
      if (line.find(key) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  std::string dir_;
};

TEST_F(RunCommand, ProgramNameChoosesScriptAndCaption) {
  // A link named Sample runs Sample.LNS from the current directory, captioned Sample.
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox hello"}));
  std::vector<std::string> argv = LnsCommandNamed(dir_, "Sample");
  argv.push_back("--ui=batch");
  const ProcessResult r = RunProcess(argv, dir_, {});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(r.out, "dialog").at(0),
            R"({"dialog":"message","caption":"Sample","prompt":"hello"})");
}

TEST_F(RunCommand, CaptionFromScriptNameOrTitle) {
  fs::create_directory(dir_ + "/games");
  WriteFile(dir_ + "/games/Dice.LNS", PackLines({"Msgbox x"}));
  EXPECT_EQ(Records(Lns({"--ui=batch", "games/Dice.LNS"}).out, "dialog").at(0),
            R"({"dialog":"message","caption":"Dice","prompt":"x"})");
  EXPECT_EQ(
      Records(Lns({"run", "--ui=batch", "--title=My Game", "games/Dice.LNS"}).out, "dialog").at(0),
      R"({"dialog":"message","caption":"My Game","prompt":"x"})");
}

TEST_F(RunCommand, FindsScriptIgnoringLetterCaseWhenUnique) {
  WriteFile(dir_ + "/sample.lns", PackLines({"Msgbox found"}));
  ProcessResult r = Lns({"--ui=batch", "SAMPLE.LNS"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Records(r.out, "dialog").size(), 1u);
  // Two candidates: none is chosen. Windows file systems cannot hold two
  // names that differ only in case, and Wine opens one of them by itself.
  if (WindowsPaths()) return;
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

  lines.push_back("");
  WriteFile(dir_ + "/Over.LNS", PackLines(lines));
  r = Lns({"--ui=batch", "Over.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(R"({"end":"error","error":"too-many-lines")"), std::string::npos);
}

TEST_F(RunCommand, DiceDrawEveryFaceAndNothingElse) {
  // 600 draws in a loop, each after the clock reseed of its own line.
  WriteFile(dir_ + "/Dice.LNS", PackLines({"Do", "A = Int((6 * Rnd) + 1)", "Msgbox A", "B = B + 1",
                                           "If B = 600 Then", "Exit Do", "End If", "Loop"}));
  const ProcessResult r = Lns({"--ui=batch", "Dice.LNS"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> faces;
  const auto shown = Records(r.out, "dialog");
  for (const std::string& rec : shown) faces.insert(rec);
  ASSERT_EQ(shown.size(), 600u);
  std::set<std::string> expected;
  for (int face = 1; face <= 6; ++face) {
    expected.insert(R"({"dialog":"message","caption":"Dice","prompt":")" + std::to_string(face) +
                    "\"}");
  }
  EXPECT_EQ(faces, expected);
}

TEST_F(RunCommand, SeedMakesRunsRepeatable) {
  WriteFile(dir_ + "/Dice.LNS", PackLines({"Do", "A = Int((9 * Rnd) + 1)", "Msgbox A", "B = B + 1",
                                           "If B = 50 Then", "Exit Do", "End If", "Loop"}));
  const ProcessResult a = Lns({"--ui=batch", "--seed=7", "Dice.LNS"});
  const ProcessResult b = Lns({"--ui=batch", "--seed=7", "Dice.LNS"});
  const ProcessResult c = Lns({"--ui=batch", "--seed=8", "Dice.LNS"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST_F(RunCommand, CommandLineErrorsExitTwoAndRunNothing) {
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox x"}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"run", "--bogus", "Sample.LNS"},
        {"run", "--ui=nonsense", "Sample.LNS"},
        {"run", "--encoding=NO-SUCH-CODE-PAGE", "--ui=batch", "Sample.LNS"},
        {"run", "--ui=batch", "--answers=missing.txt", "Sample.LNS"},
        {"run", "--max-steps=x", "Sample.LNS"}}) {
    const ProcessResult r = Lns(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_FALSE(r.err.empty()) << args[1];
  }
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

TEST(Example, DiceGamePlaysToTheEnd) {
  const std::string dir = MakeTempDir();
  std::filesystem::copy_file(EXAMPLES_DIR "/Dice.LNS", dir + "/Dice.LNS");
  WriteFile(dir + "/answers.txt", "Taro\n3\ny\n5\nn\nn\n");
  std::vector<std::string> argv = LnsCommand();
  argv.insert(argv.end(), {"--seed=3", "--answers=answers.txt", "Dice.LNS"});
  const ProcessResult r = RunProcess(argv, dir);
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
