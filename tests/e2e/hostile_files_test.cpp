// Hostile script files that a case file cannot express: every record type
// code, the longest records, 60,000-character lines under each statement's
// cuts, a directory or an unreadable file where the script should be. Each
// must give its defined result or a clear error token, never a crash or hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/case_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

const std::string kEnd = std::string("\x08\x00\x04\x00", 4) + "End!";

std::string Record(int type, const std::string& body) {
  return std::string{char(type), '\0'} + body;
}

std::string TextRecordOf(const std::string& text) {
  return Record(8, std::string{char(text.size() & 0xFF), char(text.size() >> 8)} + text);
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }

  ProcessResult Run(const std::string& file, const std::string& answers = {}) {
    WriteFile(dir_ + "/Sample.LNS", file);
    WriteFile(dir_ + "/answers.txt", answers);
    std::vector<std::string> argv = LnsCommand();
    argv.insert(argv.end(), {"run", "--answers=answers.txt", "Sample.LNS"});
    return RunProcess(argv, dir_);
  }

  // The last line of the transcript: the end record.
  static std::string EndRecord(const ProcessResult& r) {
    const size_t from = r.out.rfind('\n', r.out.size() - 2);
    return r.out.substr(from == std::string::npos ? 0 : from + 1);
  }

  std::string dir_;
};

TEST_F(HostileFiles, EveryTypeCode) {
  // Line 1 shows a message; line 2 is the record under test; a refused record
  // is reported at its offset, 12. Accepted numbers become their text forms,
  // too short for a plain assignment, so line 2 fails and its report shows the text
  // (and, on its next line, why).
  const std::string head = TextRecordOf("Msgbox x");
  const std::map<int, std::pair<std::string, std::string>> accepted = {
      {0, {"", R"({"end":"finished")"}},
      {2, {std::string("\x07\x00", 2), "at line 2: 7\\n"}},
      {3, {std::string("\x7B\x00\x00\x00", 4), "at line 2: 123\\n"}},
      {4, {std::string("\x00\x00\x00\x3F", 4), "at line 2: 0.5\\n"}},
      {5, {std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8), "at line 2: 2.5\\n"}},
      {8, {std::string("\x01\x00", 2) + "7", "at line 2: 7\\n"}},
  };
  for (int code = 0; code <= 20; ++code) {
    const auto it = accepted.find(code);
    const std::string body = it == accepted.end() ? std::string(8, '\x01') : it->second.first;
    const ProcessResult r = Run(head + Record(code, body) + kEnd);
    const std::string end = EndRecord(r);
    if (it == accepted.end()) {
      EXPECT_EQ(r.status, 1) << code;
      EXPECT_NE(end.find("\"bad-record\""), std::string::npos) << code << end;
      EXPECT_NE(end.find("(type code " + std::to_string(code) + ") at byte offset 12"),
                std::string::npos)
          << end;
      EXPECT_EQ(r.out.find("dialog"), std::string::npos) << "nothing runs when loading fails";
    } else {
      EXPECT_EQ(r.status, code == 0 ? 0 : 1) << code << r.err;
      EXPECT_NE(end.find(it->second.second), std::string::npos) << code << end;
    }
  }
}

TEST_F(HostileFiles, LengthOf65535) {
  // The largest length a record can declare: a whole line of 65535 bytes runs;
  // the same length with fewer bytes behind it is truncated at the record.
  const std::string line = "Msgbox " + std::string(65535 - 7, 'x');
  ProcessResult r = Run(TextRecordOf(line) + kEnd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("prompt":")" + std::string(65528, 'x') + "\"}"), std::string::npos);

  r = Run(TextRecordOf("Msgbox a") + Record(8, "\xFF\xFF" + std::string(1000, 'x')));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(EndRecord(r).find("ends inside the record at byte offset 12"), std::string::npos)
      << EndRecord(r);
}

TEST_F(HostileFiles, LongLinesUnderEveryStatement) {
  const size_t n = 60000;
  const std::string x(n, 'x');
  auto fill = [&](const std::string& head, const std::string& tail) {
    return head + std::string(n - head.size() - tail.size(), 'x') + tail;
  };
  const std::string prompt_tail(n - 11 - 4, 'x');
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string answers;
    std::string expect;  // a piece of the transcript
    int status;
  } cases[] = {
      {"message", {fill("Msgbox ", "")}, "", R"("prompt":")" + x.substr(7) + "\"}", 0},
      {"question", {fill("A = MsgBox(", ", 4)")}, "yes\n", R"("prompt":")" + prompt_tail + "\"", 0},
      {"input", {fill("A = InputBox(", ")")}, "42\n", R"("prompt":")" + x.substr(14) + "\"", 0},
      {"assignment", {fill("A = ", "")}, "", R"("A":{"kind":"text","text":")" + x.substr(4), 0},
      {"arithmetic",
       {"B = A + " + std::string(n - 8, '9')},
       "",
       R"("error":"overflow","line":1)",
       1},
      {"arithmetic blanks",
       {"B = A + 1" + std::string(n - 10, ' ') + "2"},
       "",
       R"("B":{"kind":"number","text":"12"})",
       0},
      {"if",
       {fill("If A = ", " Then"), "Msgbox then", "Else", "Msgbox else", "End If"},
       "",
       R"("prompt":"else"})",
       0},
      {"go to",
       {"Go to " + std::string(n - 7, '0') + "3", "Msgbox skipped", "Msgbox target"},
       "",
       R"("prompt":"target"})",
       0},
      {"end", {fill("   End", ""), "Msgbox after"}, "", R"({"end":"end-statement")", 0},
      {"exit do", {"Do", fill("xxxt Do", ""), "Loop", "Msgbox out"}, "", R"("prompt":"out"})", 0},
      {"loop", {fill("xxxoop", "")}, "", R"("error":"invalid-selection","line":1)", 1},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Run(PackLines(c.lines), c.answers);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err.substr(0, 300);
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.what << ": " << r.out.substr(0, 300);
  }
}

TEST_F(HostileFiles, DirectoryWhereTheScriptShouldBe) {
  fs::create_directory(dir_ + "/Sample.LNS");
  std::vector<std::string> argv = LnsCommand();
  argv.insert(argv.end(), {"run", "--ui=batch", "Sample.LNS"});
  const ProcessResult r = RunProcess(argv, dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(R"({"end":"error","error":"cannot-open")"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
}

TEST_F(HostileFiles, UnreadableScript) {
  // Unix permissions, and a run as another user: the binary built with the
  // tests only (Wine, for one, runs only as the owner of its prefix).
  if (getenv("LNS_COMMAND")) GTEST_SKIP() << "needs the binary built with the tests";
  // Root reads any file, so as root the run drops to the user nobody.
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox secret"}));
  fs::permissions(dir_ + "/Sample.LNS", fs::perms::none);
  std::vector<std::string> argv;
  if (geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    argv = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  }
  for (const std::string& a : LnsCommand()) argv.push_back(a);
  argv.insert(argv.end(), {"run", "--ui=batch", "Sample.LNS"});
  const ProcessResult r = RunProcess(argv, dir_);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find(R"({"end":"error","error":"cannot-open")"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace lns::testing
