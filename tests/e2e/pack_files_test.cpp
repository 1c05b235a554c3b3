// What the tools do with the files a user points them at: read errors are
// refusals with the system's reason; pack replaces OUT only whole, keeps its
// mode, writes through a symbolic link, removes its temporary file on a
// signal and one that a killed pack left (never one that a live pack is
// writing), never writes through a link planted where its temporary files
// go, lets no two packs of one OUT mix, and names OUT and the reason when it
// cannot write (a read-only or full file system, a device, a directory).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "e2e/case_file.h"
#include "e2e/scratch_dir_test.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

class PackFiles : public ScratchDirTest {
 protected:
  void SetUp() override {
    if (WindowsPaths()) GTEST_SKIP() << "Unix files, devices and signals";
    ScratchDirTest::SetUp();
  }

  // Starts `lns pack FIFO -o s.LNS` and waits until it has made its
  // temporary file beside s.LNS, its text still coming through the FIFO
  // (`writer`, open for writing). Its standard error goes to ErrOf(fifo).
  pid_t StartPackFromFifo(int& writer, const std::string& fifo = "fifo.txt") {
    mkfifo(Path(fifo).c_str(), 0600);
    const std::set<std::string> before = Files();
    const pid_t pid = fork();
    if (pid == 0) {
      const int err = open(ErrOf(fifo).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || dup2(err, 2) < 0 || chdir(dir_.c_str()) != 0) _exit(127);
      const std::string lns = LnsCommand().back();
      execl(lns.c_str(), lns.c_str(), "pack", fifo.c_str(), "-o", "s.LNS", nullptr);
      _exit(127);
    }
    writer = open(Path(fifo).c_str(), O_WRONLY);
    EXPECT_EQ(write(writer, "Msgbox a\n", 9), 9);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (NewFiles(before).empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(NewFiles(before).empty()) << "pack made no temporary file";
    return pid;
  }

  // The files of the scratch directory that are not in `before`.
  std::set<std::string> NewFiles(const std::set<std::string>& before) const {
    std::set<std::string> added;
    for (const std::string& name : Files()) {
      if (!before.contains(name)) added.insert(name);
    }
    return added;
  }

  // Where a pack started by StartPackFromFifo writes its standard error (outside the scratch
  // directory, whose files the tests count).
  std::string ErrOf(const std::string& fifo) const { return dir_ + ".err-" + fifo; }

  void TearDown() override {
    for (const std::string fifo : {"fifo.txt", "a.txt", "b.txt"}) fs::remove(ErrOf(fifo));
    ScratchDirTest::TearDown();
  }
};

// The exit status of the child `pid`; -1 when a signal ended it.
int ExitStatusOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kScript =
    std::string("\x08\x00\x08\x00", 4) + "Msgbox a" + std::string("\x08\x00\x04\x00", 4) + "End!";

TEST_F(PackFiles, ReadErrorsAreRefusalsWithTheReason) {
  fs::create_directory(Path("d"));
  WriteFile(Path("keep.LNS"), "old contents");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"pack", "d", "-o", "keep.LNS"}, "lns: cannot read d: Is a directory\n"},
      {{"pack", "d/"}, "lns: cannot read d/: Is a directory\n"},
      {{"pack", "/proc/self/mem", "-o", "keep.LNS"},
       "lns: cannot read /proc/self/mem: Input/output error\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Lns(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(ReadFile(Path("keep.LNS")), "old contents");
    EXPECT_EQ(Files(), (std::set<std::string>{"d", "keep.LNS"}));
    EXPECT_TRUE(fs::is_empty(Path("d")));
  }
  // The script readers (through a name that ends in .LNS): an I/O error is
  // cannot-open with the reason, not truncated.
  fs::create_symlink("/proc/self/mem", Path("mem.LNS"));
  const std::string reason = "cannot open script file mem.LNS: Input/output error";
  ProcessResult r = Lns({"run", "--answers=/dev/null", "mem.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(R"("error":"cannot-open")"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Input/output error"), std::string::npos) << r.out;
  r = Lns({"check", "mem.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "mem.LNS: error: cannot-open: " + reason + "\n");
  r = Lns({"unpack", "mem.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "mem.LNS: error: cannot-open: " + reason + "\n");
  // The same file as a text source: refused as pack refuses it, nothing run.
  const std::string text_reason = "cannot read /proc/self/mem: Input/output error";
  r = Lns({"run", "--answers=/dev/null", "--transcript=t.jsonl", "/proc/self/mem"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "lns: " + text_reason + "\n");
  EXPECT_FALSE(fs::exists(Path("t.jsonl")));
  r = Lns({"check", "/proc/self/mem"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "/proc/self/mem: error: " + text_reason + "\n");
}

TEST_F(PackFiles, CodePagesWithoutSingleByteAsciiAreRefused) {
  // Every script file ends with the record End! in ASCII, which these cannot write.
  if (WebBuild()) GTEST_SKIP() << "the web build knows only the code pages compiled into it";
  WriteFile(Path("s.txt"), "Msgbox a\n");
  WriteFile(Path("s.LNS"), kScript);
  for (const std::string encoding : {"UTF-16LE", "UTF-16", "UTF-32"}) {
    const std::string option = "--encoding=" + encoding;
    const std::string error = "lns: the encoding '" + encoding +
                              "' does not write ASCII characters as single bytes, as a script "
                              "file's end record (End!) needs\n";
    for (const std::string command : {"pack", "unpack", "check", "run"}) {
      const std::string file = command == "pack" ? "s.txt" : "s.LNS";
      const ProcessResult r = Lns({command, option, file});
      EXPECT_EQ(r.status, 2) << command << " " << encoding;
      EXPECT_EQ(r.err, error) << command;
      EXPECT_EQ(r.out, "") << command;
    }
    EXPECT_EQ(ReadFile(Path("s.LNS")), kScript);
  }
}

TEST_F(PackFiles, OutKeepsItsModeAndLinksAndLongNames) {
  WriteFile(Path("s.txt"), "Msgbox a\n");
  WriteFile(Path("private.LNS"), "old");
  fs::permissions(Path("private.LNS"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Lns({"pack", "s.txt", "-o", "private.LNS"}).status, 0);
  EXPECT_EQ(ReadFile(Path("private.LNS")), kScript);
  EXPECT_EQ(fs::status(Path("private.LNS")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Through a link, to its target: the link stays, the temporary file goes beside the target.
  fs::create_directory(Path("real"));
  fs::create_symlink("real/target.LNS", Path("link.LNS"));
  EXPECT_EQ(Lns({"pack", "s.txt", "-o", "link.LNS"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(Path("link.LNS")));
  EXPECT_EQ(ReadFile(Path("real/target.LNS")), kScript);
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), fs::directory_iterator()), 1);

  // A name of 255 bytes, the most a name may have.
  const std::string longest = std::string(251, 'n') + ".LNS";
  const ProcessResult r = Lns({"pack", "s.txt", "-o", longest});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(Path(longest)), kScript);
}

TEST_F(PackFiles, TargetsThatCannotBeWrittenAreNamedWithTheReason) {
  WriteFile(Path("s.txt"), "Msgbox a\n");
  fs::create_directory(Path("somedir"));
  ProcessResult r = Lns({"pack", "s.txt", "-o", "somedir"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lns: cannot write somedir: Is a directory\n");
  EXPECT_TRUE(fs::is_empty(Path("somedir")));

  // A device is written to, never replaced: the full device, as a node of
  // the test's own (a pack that replaced it must not take the system's).
  if (mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  r = Lns({"pack", "s.txt", "-o", "full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lns: cannot write full: No space left on device\n");
  EXPECT_TRUE(fs::is_character_file(Path("full")));
  EXPECT_EQ(Files(), (std::set<std::string>{"full", "s.txt", "somedir"}));
}

TEST_F(PackFiles, FullAndReadOnlyFileSystems) {
  if (RunProcess({"unshare", "-m", "true"}, dir_).status != 0) {
    GTEST_SKIP() << "unshare -m is not allowed here (needs root): no tmpfs of the test's own";
  }
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "Msgbox " + std::string(60, 'x') + "\n";
  WriteFile(Path("s.txt"), text);
  fs::create_directory(Path("fs"));
  std::string lns;  // the command, each word quoted for sh
  for (const std::string& word : LnsCommand()) lns += (lns.empty() ? "\"" : " \"") + word + "\"";
  // Mounts a small tmpfs on fs/ in a mount namespace of its own, runs pack
  // into it and lists what is left there.
  auto pack_into = [&](const std::string& mount_options, const std::string& prepare) {
    return RunProcess(
        {"unshare", "-m", "sh", "-c",
         "mount -t tmpfs -o " + mount_options + " tmpfs fs && " + prepare + lns +
             " pack s.txt -o fs/out.LNS; s=$?; ls -A fs; cat fs/out.LNS 2>/dev/null; exit $s"},
        dir_);
  };
  ProcessResult r = pack_into("size=64k", "echo old >fs/out.LNS && ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lns: cannot write fs/out.LNS: No space left on device\n");
  EXPECT_EQ(r.out, "out.LNS\nold\n") << "OUT untouched, the temporary file gone";
  r = pack_into("ro", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lns: cannot write fs/out.LNS: Read-only file system\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(PackFiles, SignalsRemoveTheTemporaryFile) {
  if (WebBuild()) GTEST_SKIP() << "Node reads the pipe and takes the signals its own way";
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    WriteFile(Path("s.LNS"), "old contents");
    int writer = -1;
    const pid_t pid = StartPackFromFifo(writer);
    kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    close(writer);
    EXPECT_TRUE(WIFEXITED(status)) << signal_number;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
    EXPECT_EQ(Files(), (std::set<std::string>{"fifo.txt", "s.LNS"})) << signal_number;
    EXPECT_EQ(ReadFile(Path("s.LNS")), "old contents");
    fs::remove(Path("fifo.txt"));
  }
}

TEST_F(PackFiles, TheNextPackRemovesTheTemporaryFileOfAKilledOne) {
  if (WebBuild()) GTEST_SKIP() << "Node reads the pipe and takes the signals its own way";
  WriteFile(Path("s.LNS"), "old contents");
  int writer = -1;
  const pid_t pid = StartPackFromFifo(writer);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(writer);
  EXPECT_EQ(Files().size(), 3u) << "the killed pack leaves its temporary file";
  fs::remove(Path("fifo.txt"));
  WriteFile(Path("s.txt"), "Msgbox a\n");
  EXPECT_EQ(Lns({"pack", "s.txt", "-o", "s.LNS"}).status, 0);
  EXPECT_EQ(Files(), (std::set<std::string>{"s.txt", "s.LNS"}));
  EXPECT_EQ(ReadFile(Path("s.LNS")), kScript);
}

TEST_F(PackFiles, TwoPacksOfOneOutAtOnceLeaveTheOneThatSucceeded) {
  if (WebBuild()) GTEST_SKIP() << "Node reads the pipe its own way";
  WriteFile(Path("s.LNS"), "old contents");
  const std::string leftover = ".s.LNS.deadbeef.lns-tmp";  // as a killed pack leaves it
  WriteFile(Path(leftover), "half a script");
  int writer_a = -1, writer_b = -1;
  const pid_t a = StartPackFromFifo(writer_a, "a.txt");
  const std::set<std::string> with_a = Files();
  const pid_t b = StartPackFromFifo(writer_b, "b.txt");
  // The second pack removed what the killed one left, not the first one's file.
  EXPECT_FALSE(fs::exists(Path(leftover)));
  for (const std::string& name : with_a) {
    if (name != leftover) {
      EXPECT_TRUE(fs::exists(Path(name))) << name;
    }
  }
  // The second finishes first and replaces OUT.
  ASSERT_EQ(write(writer_b, "Msgbox b\n", 9), 9);
  close(writer_b);
  EXPECT_EQ(ExitStatusOf(b), 0) << ReadFile(ErrOf("b.txt"));
  const std::string packed_b = ReadFile(Path("s.LNS"));
  EXPECT_NE(packed_b.find("Msgbox b"), std::string::npos);
  // The first finds OUT replaced since it began: it leaves it and says so.
  close(writer_a);
  EXPECT_EQ(ExitStatusOf(a), 1);
  EXPECT_EQ(ReadFile(ErrOf("a.txt")),
            "lns: cannot write s.LNS: another program replaced or changed it while lns wrote it; "
            "it is left as that program made it\n");
  EXPECT_EQ(ReadFile(Path("s.LNS")), packed_b);
  EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt", "s.LNS"}));
}

TEST_F(PackFiles, ManyPacksOfOneOutAtOnceLeaveTheBytesOfOneThatSucceeded) {
  // As make -j or a save hook beside a terminal would run them: no order at
  // all. Each packs a text of its own, long enough to be written a while.
  constexpr int kPacks = 8;
  fs::create_directory(Path("alone"));
  std::vector<std::string> packed(kPacks);
  for (int i = 0; i < kPacks; ++i) {
    std::string text;
    for (int line = 0; line < 4000; ++line) {
      text += "Msgbox pack " + std::to_string(i) + " line " + std::to_string(line) + "\n";
    }
    WriteFile(Path("t" + std::to_string(i) + ".txt"), text);
    const std::string alone = "alone/" + std::to_string(i) + ".LNS";
    ASSERT_EQ(Lns({"pack", "t" + std::to_string(i) + ".txt", "-o", alone}).status, 0);
    packed[size_t(i)] = ReadFile(Path(alone));
  }
  std::vector<pid_t> packs;
  for (int i = 0; i < kPacks; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int err = open("/dev/null", O_WRONLY);
      if (err < 0 || dup2(err, 2) < 0 || chdir(dir_.c_str()) != 0) _exit(127);
      std::vector<std::string> argv = LnsCommand();
      argv.insert(argv.end(), {"pack", "t" + std::to_string(i) + ".txt", "-o", "s.LNS"});
      std::vector<char*> raw;
      for (std::string& word : argv) raw.push_back(word.data());
      raw.push_back(nullptr);
      execvp(raw[0], raw.data());
      _exit(127);
    }
    packs.push_back(pid);
  }
  std::set<int> succeeded;
  for (int i = 0; i < kPacks; ++i) {
    const int status = ExitStatusOf(packs[size_t(i)]);
    EXPECT_TRUE(status == 0 || status == 1) << status;
    if (status == 0) succeeded.insert(i);
  }
  ASSERT_FALSE(succeeded.empty());
  const std::string out = ReadFile(Path("s.LNS"));
  bool whole = false;
  for (const int i : succeeded) whole = whole || out == packed[size_t(i)];
  EXPECT_TRUE(whole) << "s.LNS is no script that a pack which succeeded wrote";
  std::set<std::string> expected = {"alone", "s.LNS"};
  for (int i = 0; i < kPacks; ++i) expected.insert("t" + std::to_string(i) + ".txt");
  EXPECT_EQ(Files(), expected);
}

TEST_F(PackFiles, ALinkPlantedWhereTemporaryFilesGoIsNeverWrittenThrough) {
  WriteFile(Path("s.txt"), "Msgbox a\n");
  const std::string victim = dir_ + ".victim";
  WriteFile(victim, "someone else's file");
  // Names of the temporary files' pattern, the fixed one of older packs among them.
  const std::vector<std::string> planted = {".s.LNS.00000000.lns-tmp", ".s.LNS.zzzzzzzz.lns-tmp",
                                            ".s.LNS.5b0d4723.lns-tmp"};
  for (const std::string& name : planted) fs::create_symlink(victim, Path(name));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lns({"pack", "s.txt", "-o", "s.LNS"}).status, 0);
  EXPECT_EQ(ReadFile(Path("s.LNS")), kScript);
  EXPECT_EQ(ReadFile(victim), "someone else's file");
  for (const std::string& name : planted) EXPECT_TRUE(fs::is_symlink(Path(name))) << name;
  fs::remove(victim);
}

}  // namespace
}  // namespace lns::testing
