// Endless and huge script input under a memory cap: every command stops at
// the first certain failure with a token (the run with its end record),
// never growing with the input, whether it reads a file or standard input.
// /dev/zero is endless empty records (and one endless text line),
// /dev/urandom endless noise, a sparse file 2 GB of zeros, and a file that
// another program keeps appending to never ends. renumber holds one line at
// a time however long the text is.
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
    if (writer_ > 0) StopAppending();
    fs::remove_all(dir_);
  }

  // `lns ARGS` under the memory cap (in KiB); a hang is ended by the timeout.
  ProcessResult Lns(const std::string& args, const std::string& cap = kCap) {
    return RunProcess(
        {"sh", "-c", "ulimit -v " + cap + " && exec \"" + LnsCommand().back() + "\" " + args}, dir_,
        {}, 60);
  }

  // `lns ARGS` under the memory cap, its standard input what `producer` (a
  // shell command) writes.
  ProcessResult LnsAfter(const std::string& producer, const std::string& args,
                         const std::string& cap = kCap) {
    return RunProcess({"sh", "-c",
                       producer + " | (ulimit -v " + cap + " && exec \"" + LnsCommand().back() +
                           "\" " + args + ")"},
                      dir_, {}, 60);
  }

  // Stops the program that KeepAppending started.
  void StopAppending() {
    kill(writer_, SIGKILL);
    waitpid(writer_, nullptr, 0);
    writer_ = -1;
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
  // As texts: pack, run and check refuse them as pack does, nothing written.
  for (const std::string file : {"/dev/zero", "/dev/urandom"}) {
    ProcessResult r = Lns("pack " + file + " -o out.LNS");
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_EQ(r.err.rfind(file + ":", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir_ + "/out.LNS"));
    r = Lns("run --answers=/dev/null --transcript=t.jsonl " + file);
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(file + ":", 0), 0u) << r.err.substr(0, 200);
    EXPECT_NE(r.err.find(": error: "), std::string::npos) << r.err.substr(0, 200);
    EXPECT_FALSE(fs::exists(dir_ + "/t.jsonl"));
    r = Lns("check " + file);
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_EQ(r.out.rfind(file + ":", 0), 0u) << r.out.substr(0, 200);
  }
  // The endless text line of zeros is refused at its length, as line 1.
  const std::string too_long =
      "/dev/zero:1: error: the line is longer than 262141 bytes, more than a record holds in "
      "any code page\n";
  EXPECT_EQ(Lns("pack /dev/zero -o out.LNS").err, too_long);
  EXPECT_EQ(Lns("run /dev/zero").err, too_long);
  EXPECT_EQ(Lns("check /dev/zero").out, too_long);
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
  StopAppending();

  KeepAppending(dir_ + "/growing.txt", "A = 1\n");
  r = Lns("pack growing.txt -o out.LNS");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "growing.txt:32768: error: the text has more than 32768 lines, more than a script "
            "holds (32767)\n");
}

TEST_F(LongScriptInput, StandardInputIsReadAsAStream) {
  // A script file (its second byte 0) or a text, as from a file.
  ProcessResult r = Lns("run --answers=/dev/null - </dev/zero");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(EndRecord(r.out).find(R"("error":"too-many-lines")"), std::string::npos) << r.out;
  r = Lns("unpack - </dev/zero >/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("standard input: error: too-many-lines"), std::string::npos);
  // An endless text: refused at its line 32768, as pack refuses it.
  r = LnsAfter("yes 'Msgbox a'", "run --answers=/dev/null -");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("standard input:32768: error: the text has more than 32768 lines"),
            std::string::npos)
      << r.err;
  EXPECT_NE(EndRecord(r.out).find(R"("error":"cannot-open")"), std::string::npos) << r.out;
  // Bytes after the end record are counted, not kept: an endless run of them ends too.
  r = LnsAfter("(printf '\\010\\000\\004\\000End!'; cat /dev/zero)", "unpack -");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "standard input: error: more than 2147516421 bytes after the end record are not "
            "kept\n");
}

TEST_F(LongScriptInput, RunningOutOfMemoryOnStandardInputEndsWithTheEndRecord) {
#ifdef LNS_SANITIZED
  GTEST_SKIP() << "the sanitizers run uncapped";
#endif
  // Lines of 65535 characters, more of them than 64 MiB holds.
  std::string records;
  for (int i = 0; i < 100; ++i) {
    records += std::string("\x08\x00\xFF\xFF", 4) + std::string(0xFFFF, 'x');
  }
  WriteFile(dir_ + "/part.LNS", records);
  const ProcessResult r =
      LnsAfter("for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do cat part.LNS; done",
               "run --answers=/dev/null -", "65536");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(EndRecord(r.out).find(R"({"end":"error","error":"out-of-memory")"), std::string::npos)
      << r.out.substr(0, 300) << r.err;
}

TEST_F(LongScriptInput, RenumberHoldsOneLineAtATime) {
  for (const std::string args :
       {"renumber --inserted=1 /dev/zero", "renumber --inserted=1 - </dev/zero",
        "renumber --inserted=1 /dev/urandom", "renumber --inserted=1 -o - /dev/urandom"}) {
    const ProcessResult r = Lns(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find(": error: "), std::string::npos) << args << ": " << r.err.substr(0, 200);
  }
  WriteFile(dir_ + "/s.txt", "Msgbox a\nGo to 1\n");
  ProcessResult r = Lns("renumber --since=/dev/zero s.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "/dev/zero:1: error: the line is longer than 262141 bytes, more than a record holds in "
            "any code page\n");
  EXPECT_EQ(ReadFile(dir_ + "/s.txt"), "Msgbox a\nGo to 1\n");

  KeepAppending(dir_ + "/growing.txt", "Go to 1\n");
  r = Lns("renumber --inserted=1 growing.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "growing.txt:32768: error: the text has more than 32768 lines, more than a script "
            "holds (32767)\n");
  StopAppending();

  // A whole text of 40 MB renumbered under a cap of half that, in place and
  // from standard input.
  std::string text = "Msgbox new\n", renumbered = text;
  for (int i = 0; i < 32766; ++i) {
    const std::string line =
        i % 1000 == 0 ? "Go to " + std::to_string(i + 3) : "Msgbox " + std::string(1200, 'x');
    text += line + "\n";
    renumbered += (i % 1000 == 0 ? "Go to " + std::to_string(i + 4) : line) + "\n";
  }
  WriteFile(dir_ + "/long.txt", text);
#ifdef LNS_SANITIZED
  const std::string cap = "unlimited";
#else
  const std::string cap = "20480";
#endif
  r = Lns("renumber --inserted=1 -o - - <long.txt", cap);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == renumbered) << r.out.size() << " bytes";
  r = Lns("renumber --inserted=1 long.txt >/dev/null", cap);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadFile(dir_ + "/long.txt") == renumbered);
}

}  // namespace
}  // namespace lns::testing
