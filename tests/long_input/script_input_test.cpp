// Endless and huge script input under a memory cap: every command stops at
// the first certain failure with a token (the run with its end record),
// never growing with the input. /dev/zero is endless empty records (and one
// endless text line), /dev/urandom endless noise, a sparse file 2 GB of
// zeros, and a file that another program keeps appending to never ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

// The cap that the commands run under, in KiB; the sanitizers reserve far
// more address space than this for themselves, so their build runs uncapped.
#ifdef LNS_SANITIZED
const std::string kCap = "unlimited";
#else
const std::string kCap = "524288";
#endif

class LongScriptInput : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override {
    if (writer_ > 0) {
      kill(writer_, SIGKILL);
      waitpid(writer_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  // `lns ARGS` under the memory cap; a hang is ended by the timeout.
  ProcessResult Lns(const std::string& args) {
    return RunProcess(
        {"sh", "-c", "ulimit -v " + kCap + " && exec \"" + LnsCommand().back() + "\" " + args},
        dir_, {}, 30);
  }

  // A file of more units than a script holds, to which a program keeps
  // appending more without end.
  void KeepAppending(const std::string& path, const std::string& unit) {
    std::string head;
    for (int i = 0; i < 40000; ++i) head += unit;
    WriteFile(path, head);
    writer_ = fork();
    if (writer_ == 0) {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      std::string block;
      while (block.size() < (1 << 16)) block += unit;
      while (out.write(block.data(), std::streamsize(block.size())).flush()) {
      }
      _exit(0);
    }
  }

  std::string dir_;
  pid_t writer_ = -1;
};

// The last line of a batch run's output: its end record.
std::string EndRecord(const std::string& out) {
  const size_t from = out.rfind('\n', out.size() - 2);
  return out.substr(from == std::string::npos ? 0 : from + 1);
}

TEST_F(LongScriptInput, EndlessDevicesEndWithAToken) {
  // Read as script files through names that end in .LNS.
  fs::create_symlink("/dev/zero", dir_ + "/zero.LNS");
  fs::create_symlink("/dev/urandom", dir_ + "/urandom.LNS");
  const struct {
    std::string file;
    std::string token;
  } cases[] = {{"zero.LNS", "too-many-lines"}, {"urandom.LNS", ""}};
  for (const auto& c : cases) {
    ProcessResult r = Lns("run --answers=/dev/null " + c.file);
    EXPECT_EQ(r.status, 1) << c.file << r.err;
    const std::string end = EndRecord(r.out);
    EXPECT_EQ(end.rfind(R"({"end":"error","error":")", 0), 0u) << c.file << ": " << r.out;
    EXPECT_NE(end.find(c.token), std::string::npos) << end;
    EXPECT_NE(end.find(R"("vars":)"), std::string::npos) << end;

    r = Lns("check " + c.file);
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.out.rfind(c.file + ": error: ", 0), 0u) << r.out << r.err;
    r = Lns("unpack " + c.file + " >/dev/null");
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_NE(r.err.find(c.file + ": error: "), std::string::npos) << r.err;
  }
  // As texts: pack, run and check refuse them as pack does, nothing written:
  // the endless text line of zeros (valid UTF-8) at its length, as line 1;
  // the noise, neither UTF-8 nor CP932 and with NUL bytes, as no text at all.
  const struct {
    std::string file;
    std::string said;
  } texts[] = {{"/dev/zero",
                "/dev/zero:1: error: the line is longer than 262141 bytes, more than a record "
                "holds in any code page\n"},
               {"/dev/urandom", "lns: /dev/urandom is not a script file or a text source\n"}};
  for (const auto& t : texts) {
    ProcessResult r = Lns("pack " + t.file + " -o out.LNS");
    EXPECT_EQ(r.status, 1) << t.file;
    EXPECT_EQ(r.err, t.said);
    EXPECT_FALSE(fs::exists(dir_ + "/out.LNS"));
    r = Lns("run --answers=/dev/null --transcript=t.jsonl " + t.file);
    EXPECT_EQ(r.status, 1) << t.file;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, t.said);
    EXPECT_FALSE(fs::exists(dir_ + "/t.jsonl"));
    r = Lns("check " + t.file);
    EXPECT_EQ(r.status, 1) << t.file;
    EXPECT_EQ(r.out, t.said);
  }
}

TEST_F(LongScriptInput, ASparseFileEndsAtItsFirstCertainFailure) {
  // 32767 empty records fill the program list; the 32768th, at byte 65534, is one too many.
  { std::ofstream(dir_ + "/Sparse.LNS"); }
  fs::resize_file(dir_ + "/Sparse.LNS", uint64_t(2) << 30);
  const ProcessResult r = Lns("run --answers=/dev/null Sparse.LNS");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(EndRecord(r.out).find(R"("error":"too-many-lines")"), std::string::npos) << r.out;
  EXPECT_EQ(Lns("check Sparse.LNS").status, 1);
}

TEST_F(LongScriptInput, FilesThatKeepGrowingEndWithAToken) {
  const std::string record = std::string("\x08\x00\x05\x00", 4) + "A = 1";
  KeepAppending(dir_ + "/Growing.LNS", record);
  ProcessResult r = Lns("run --answers=/dev/null Growing.LNS");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(EndRecord(r.out).find(R"("error":"too-many-lines")"), std::string::npos) << r.out;
  r = Lns("unpack Growing.LNS >/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("too-many-lines"), std::string::npos) << r.err;
  kill(writer_, SIGKILL);
  waitpid(writer_, nullptr, 0);

  KeepAppending(dir_ + "/growing.txt", "A = 1\n");
  r = Lns("pack growing.txt -o out.LNS");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "growing.txt:32768: error: the text has more than 32768 lines, more than a script "
            "holds (32767)\n");
}

}  // namespace
}  // namespace lns::testing
