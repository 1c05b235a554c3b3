// Endless and huge answers: /dev/zero (one line that never ends) and
// /dev/urandom (lines of random bytes) as the answers file, on standard input
// and to the terminal front end, with the run's memory capped at 512 MiB. Each
// run ends with a failure token and its end record, not with an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/case_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

// The sanitizers' shadow memory alone is larger than the cap: their build
// runs uncapped, which still shows that nothing grows with the answers.
#ifdef LNS_SANITIZED
constexpr bool kCapped = false;
#else
constexpr bool kCapped = true;
#endif
constexpr const char* kCap = kCapped ? "ulimit -v 524288 && " : "";

class LongAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    WriteFile(dir_ + "/Ask.LNS", PackLines({"A = InputBox(Name?)", "B = MsgBox(Sure?, 4)"}));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // lns under the memory cap, with standard input from `stdin_path`.
  ProcessResult CappedLns(std::vector<std::string> args, const std::string& stdin_path) {
    std::vector<std::string> argv = {"sh", "-c", std::string(kCap) + "exec \"$0\" \"$@\""};
    for (const std::string& word : LnsCommand()) argv.push_back(word);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, dir_, stdin_path, 30);
  }

  static nlohmann::json LastRecord(const std::string& transcript) {
    std::istringstream in(transcript);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) last = nlohmann::json::parse(line);
    return last;
  }

  std::string dir_;
};

TEST_F(LongAnswers, EndWithATokenAndAnEndRecord) {
  if (WindowsPaths()) GTEST_SKIP() << "/dev/zero and ulimit are Unix's";
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* stdin_path;
    const char* transcript;  // where the records go: empty for standard output
    const char* said;        // in the report
  } runs[] = {
      {"zeros as the answers file",
       {"--answers=/dev/zero", "Ask.LNS"},
       "/dev/null",
       "",
       "answer line 1 is longer than 65535 bytes"},
      {"random bytes as the answers file",
       {"--answers=/dev/urandom", "Ask.LNS"},
       "/dev/null",
       "",
       "bad answer at line "},  // where a line is not UTF-8, or a question's not yes or no
      {"zeros on standard input",
       {"--answers=-", "Ask.LNS"},
       "/dev/zero",
       "",
       "answer line 1 is longer than 65535 bytes"},
      {"random bytes on standard input",
       {"--answers=-", "Ask.LNS"},
       "/dev/urandom",
       "",
       "bad answer at line "},  // where a line is not UTF-8, or a question's not yes or no
      {"zeros to the terminal front end",
       {"--ui=tty", "--transcript=t.jsonl", "Ask.LNS"},
       "/dev/zero",
       "t.jsonl",
       "answer line 1 is longer than 65535 bytes"},
  };
  for (const auto& run : runs) {
    const ProcessResult r = CappedLns(run.args, run.stdin_path);
    EXPECT_EQ(r.status, 1) << run.what << ": " << r.err;
    EXPECT_NE(r.err.find(run.said), std::string::npos) << run.what << ": " << r.err;
    const std::string transcript = *run.transcript ? ReadFile(dir_ + "/" + run.transcript) : r.out;
    nlohmann::json last;
    ASSERT_NO_THROW(last = LastRecord(transcript)) << run.what;
    EXPECT_EQ(last.value("error", ""), "bad-answer") << run.what;
    EXPECT_EQ(last["vars"].size(), 4u) << run.what;
  }
}

TEST_F(LongAnswers, AnAnswerAsLongAsAScriptLineIsTaken) {
  if (WindowsPaths()) GTEST_SKIP() << "ulimit is Unix's";
  // 65535 bytes and a carriage return: the longest answer; one byte more is too long.
  const std::string longest(65535, 'x');
  WriteFile(dir_ + "/ans.txt", longest + "\r\nyes\n" + longest + "x\n");
  WriteFile(dir_ + "/Twice.LNS",
            PackLines({"A = InputBox(Name?)", "B = MsgBox(Sure?, 4)", "C = InputBox(Again?)"}));
  const ProcessResult r = CappedLns({"--answers=ans.txt", "Twice.LNS"}, "/dev/null");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find(R"("answer":")" + longest + "\"}"), std::string::npos);
  EXPECT_NE(r.err.find("bad answer at line 3: C = InputBox(Again?) (answer line 3 is longer"),
            std::string::npos)
      << r.err;
}

TEST_F(LongAnswers, RunningOutOfMemoryIsAReportNotAnAbort) {
  if (WindowsPaths()) GTEST_SKIP() << "/dev/zero and ulimit are Unix's";
  if (!kCapped)
    GTEST_SKIP() << "memory runs out only under the cap, which a sanitizer build cannot take";
  // However the script is read, an endless one ends the command with status 1
  // and a report; a run also with its end record.
  fs::create_symlink("/dev/zero", dir_ + "/zero.LNS");
  const ProcessResult run = CappedLns({"--ui=batch", "zero.LNS"}, "/dev/null");
  EXPECT_EQ(run.status, 1) << run.err;
  nlohmann::json last;
  ASSERT_NO_THROW(last = LastRecord(run.out)) << run.out.substr(0, 200);
  EXPECT_EQ(last.value("end", ""), "error");
  // check reports on standard output, as a finding; unpack on standard error.
  const ProcessResult check = CappedLns({"check", "zero.LNS"}, "/dev/null");
  EXPECT_EQ(check.status, 1) << check.err;
  EXPECT_NE(check.out.find("zero.LNS: error: "), std::string::npos) << check.out;
  const ProcessResult unpack = CappedLns({"unpack", "zero.LNS"}, "/dev/null");
  EXPECT_EQ(unpack.status, 1) << unpack.err;
  EXPECT_NE(unpack.err.find("zero.LNS: error: "), std::string::npos) << unpack.err;
  // Read as a text source, it is refused at its first line's length.
  const ProcessResult text = CappedLns({"--ui=batch", "/dev/zero"}, "/dev/null");
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_NE(text.err.find("/dev/zero:1: error: the line is longer"), std::string::npos) << text.err;
}

}  // namespace
}  // namespace lns::testing
