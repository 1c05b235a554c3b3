// The run command against a careless or hostile user and a hostile system:
// a transcript named over an input, values that are empty or out of range,
// outputs that cannot be written, and signals that stop the run.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "e2e/case_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

// A child lns whose standard output the test chooses, to signal or to starve.
class Child {
 public:
  // Starts lns with `args` in `dir`, standard input from `stdin_path`,
  // standard output to `out_fd` and standard error to dir/.stderr.
  Child(const std::vector<std::string>& args, const std::string& dir, const std::string& stdin_path,
        int out_fd, bool ignore_sigpipe) {
    std::vector<std::string> argv = LnsCommand();
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ != 0) return;
    if (ignore_sigpipe) signal(SIGPIPE, SIG_IGN);
    const int in = open(stdin_path.c_str(), O_RDONLY);
    const int err = open((dir + "/.stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out_fd, 1);
    dup2(err, 2);
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(127);
  }

  void Signal(int signal_number) const { kill(pid_, signal_number); }

  // Waits, for at most a minute, until the child is waiting in a read (the
  // system call it is blocked in, as /proc tells it); false when it never is.
  bool WaitUntilReading() const {
    const std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
    const std::string reading = std::to_string(SYS_read) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(path).rfind(reading, 0) != 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // The exit status; -1 when it ended by a signal or had to be killed after a
  // minute (a run that does not stop fails its test rather than hanging it).
  int Wait() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

class RunReliability : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    WriteFile(dir_ + "/Game.LNS", PackLines({"A = InputBox(Name?)", "B = MsgBox(Sure?, 4)"}));
    WriteFile(dir_ + "/ans.txt", "Taro\nyes\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  ProcessResult Lns(std::vector<std::string> args, const std::string& stdin_path = {}) {
    std::vector<std::string> argv = LnsCommand();
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, dir_, stdin_path);
  }

  // lns with its standard output on `device` (/dev/full).
  ProcessResult LnsWritingTo(const std::string& device, std::vector<std::string> args) {
    std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" >" + device};
    for (const std::string& word : LnsCommand()) argv.push_back(word);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, dir_);
  }

  std::string Err() const { return ReadFile(dir_ + "/.stderr"); }

  // Waits until the file holds `text`, for at most a minute.
  static bool WaitForText(const std::string& path, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(path).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::string dir_;
};

TEST_F(RunReliability, TranscriptNeverErasesTheScriptOrTheAnswers) {
  if (!WindowsPaths()) fs::create_symlink("Game.LNS", dir_ + "/Link.LNS");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string stdin_path;
    int status;
  } runs[] = {
      {"the script", {"--answers=ans.txt", "--transcript=Game.LNS", "Game.LNS"}, "", 2},
      {"the answers file", {"--answers=ans.txt", "--transcript=ans.txt", "Game.LNS"}, "", 2},
      {"the answers on standard input",
       {"--answers=-", "--transcript=ans.txt", "Game.LNS"},
       dir_ + "/ans.txt",
       2},
      {"the script through a link",
       {"--answers=ans.txt", "--transcript=Link.LNS", "Game.LNS"},
       "",
       2},
      {"an empty value", {"--answers=ans.txt", "--transcript=", "Game.LNS"}, "", 2},
      // A slip for --trace: Game.LNS is taken as the transcript and the script
      // by the name rule (lns.LNS) is missing.
      {"a value taken for the script", {"--ui=batch", "--transcript", "Game.LNS"}, "", 1},
  };
  const std::string script = ReadFile(dir_ + "/Game.LNS");
  for (const auto& run : runs) {
    // The link is made only on Unix; Wine tells nothing of the file behind a
    // standard input that it inherited from a Unix process.
    if (WindowsPaths() && !run.stdin_path.empty()) continue;
    if (WindowsPaths() && std::string(run.what).ends_with("link")) continue;
    const ProcessResult r = Lns(run.args, run.stdin_path);
    EXPECT_EQ(r.status, run.status) << run.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << run.what;
    EXPECT_FALSE(r.err.empty()) << run.what;
    EXPECT_EQ(ReadFile(dir_ + "/Game.LNS"), script) << run.what;
    EXPECT_EQ(ReadFile(dir_ + "/ans.txt"), "Taro\nyes\n") << run.what;
  }
  // Over a file that is neither, as before.
  WriteFile(dir_ + "/old.jsonl", "old\n");
  const ProcessResult r = Lns({"--answers=ans.txt", "--transcript=old.jsonl", "Game.LNS"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(dir_ + "/old.jsonl").find(R"({"end":"finished")"), std::string::npos);
}

TEST_F(RunReliability, EmptyAndOutOfRangeValuesAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* said;  // in the report
  } runs[] = {
      {{"--max-steps=-1"}, "0 to 18446744073709551615"},
      {{"--max-steps=18446744073709551616"}, "0 to 18446744073709551615"},
      {{"--seed=-1"}, "0 to 18446744073709551615"},
      {{"--seed=18446744073709551616"}, "0 to 18446744073709551615"},
      {{"--title="}, "--title="},
      {{"--encoding="}, "--encoding="},
      {{"--answers", ""}, "--answers"},
      {{"--ui=batch", "--transcript", ""}, "--transcript"},
  };
  for (const auto& run : runs) {
    std::vector<std::string> args = run.args;
    args.push_back("Game.LNS");
    WriteFile(dir_ + "/Game.LNS", PackLines({"Msgbox x"}));
    const ProcessResult r = Lns(args);
    EXPECT_EQ(r.status, 2) << args[0] << ": " << r.err;
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find(run.said), std::string::npos) << args[0] << ": " << r.err;
    EXPECT_EQ(ReadFile(dir_ + "/Game.LNS"), PackLines({"Msgbox x"})) << args[0];
  }
  // The largest values are taken.
  const ProcessResult r = Lns({"--ui=batch", "--seed=18446744073709551615",
                               "--max-steps=18446744073709551615", "Game.LNS"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RunReliability, AnswersThatCannotBeReadAreACommandLineError) {
  fs::create_directory(dir_ + "/answers");
  for (const auto& [path, reason] : {std::pair<std::string, std::string>{"answers", "directory"},
                                     {"missing.txt", "No such file"}}) {
    const ProcessResult r = Lns({"--answers=" + path, "Game.LNS"});
    EXPECT_EQ(r.status, 2) << path << ": " << r.err;
    EXPECT_EQ(r.out, "") << path;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    if (!WindowsPaths()) {
      EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
    }
  }
}

TEST_F(RunReliability, WriteErrorsEndTheCommand) {
  if (WindowsPaths()) GTEST_SKIP() << "/dev/full is a Linux device";
  WriteFile(dir_ + "/text.txt", "Msgbox x\n");
  const struct {
    std::vector<std::string> args;
    const char* stream;
  } runs[] = {
      {{"--answers=ans.txt", "Game.LNS"}, "standard output"},
      {{"--answers=ans.txt", "--trace", "Game.LNS"}, "standard output"},
      {{"--ui=tty", "Game.LNS"}, "standard output"},
      {{"--help"}, "standard output"},
      {{"--version"}, "standard output"},
      {{"check", "--list", "Game.LNS"}, "standard output"},
      {{"unpack", "Game.LNS"}, "standard output"},
      {{"pack", "text.txt", "-o", "-"}, "standard output"},
  };
  for (const auto& run : runs) {
    if (WebBuild() && run.args[0] == "--ui=tty") continue;
    const ProcessResult r = LnsWritingTo("/dev/full", run.args);
    EXPECT_EQ(r.status, 1) << run.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("cannot write ") + run.stream + ": No space left on device"),
              std::string::npos)
        << run.args[0] << ": " << r.err;
  }
  const ProcessResult r =
      Lns({WebBuild() ? "--answers=-" : "--ui=tty", "--transcript=/dev/full", "Game.LNS"},
          dir_ + "/ans.txt");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write transcript file /dev/full: No space left on device"),
            std::string::npos)
      << r.err;
}

TEST_F(RunReliability, AFullFileSystemStopsTheWritingAtOnce) {
  // Past the buffers: the first writes succeed, and a looping run must stop
  // at the first that fails.
  if (WindowsPaths()) GTEST_SKIP() << "a tmpfs in a mount namespace of its own is Linux's";
  if (RunProcess({"unshare", "-m", "true"}, dir_).status != 0) {
    GTEST_SKIP() << "unshare -m is not allowed here (it needs root): no full file system to test";
  }
  fs::create_directory(dir_ + "/full");
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Msgbox line " + std::to_string(i) + "\n";
  WriteFile(dir_ + "/text.txt", text);
  const std::vector<std::string> pack = {"pack", "text.txt", "-o", "Big.LNS"};
  ASSERT_EQ(Lns(pack).status, 0);
  const struct {
    std::vector<std::string> args;
    const char* redirect;  // standard output
    const char* stream;
  } runs[] = {
      {{"--ui=batch", "--trace", "Loop.LNS"}, "full/out", "standard output"},
      {{"--ui=tty", "--trace", "--transcript=full/t.jsonl", "Loop.LNS"},
       "/dev/null",
       "transcript file full/t.jsonl"},
      {{"pack", "text.txt", "-o", "-"}, "full/out.LNS", "standard output"},
      {{"unpack", "Big.LNS"}, "full/out.txt", "standard output"},
  };
  for (const auto& run : runs) {
    if (WebBuild() && run.args[0] == "--ui=tty") continue;
    std::vector<std::string> argv = {
        "unshare", "-m", "sh", "-c",
        std::string("mount -t tmpfs -o size=64k tmpfs full && exec \"$0\" \"$@\" >") +
            run.redirect};
    for (const std::string& word : LnsCommand()) argv.push_back(word);
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    const ProcessResult r = RunProcess(argv, dir_);
    EXPECT_EQ(r.status, 1) << run.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("cannot write ") + run.stream + ": No space left on device"),
              std::string::npos)
        << run.args[0] << ": " << r.err;
  }
}

TEST_F(RunReliability, ClosedOutputPipeStopsTheRunAtOnce) {
  if (WindowsPaths()) GTEST_SKIP() << "SIGPIPE and its EPIPE are Unix's";
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  int pipe_fds[2];
  ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);  // the child keeps no reader of its own
  const Child child({"--ui=batch", "--trace", "Loop.LNS"}, dir_, "/dev/null", pipe_fds[1], true);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_NE(Err().find("cannot write standard output: Broken pipe"), std::string::npos) << Err();
}

TEST_F(RunReliability, SignalsEndTheRunWithItsEndRecord) {
  if (WindowsPaths()) GTEST_SKIP() << "Unix signals";
  if (WebBuild()) GTEST_SKIP() << "Node takes a signal only when the run returns to it";
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  WriteFile(dir_ + "/Ask.LNS", PackLines({"Msgbox ready", "A = InputBox(Name?)"}));
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* started;     // on standard output once the run is where it is stopped
    const char* transcript;  // the file that holds the records
  } runs[] = {
      {"a loop", {"--ui=batch", "--trace", "Loop.LNS"}, R"({"line":1})", ".out"},
      {"a batch dialog waiting", {"--answers=fifo", "Ask.LNS"}, "ready", ".out"},
      {"a terminal dialog waiting",
       {"--ui=tty", "--transcript=t.jsonl", "Ask.LNS"},
       "press Enter",
       "t.jsonl"},
  };
  for (const auto& run : runs) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(run.what) + ", signal " + std::to_string(signal_number));
      // Held open for writing, so that the run's reads wait rather than end.
      const int fifo = open((dir_ + "/fifo").c_str(), O_RDWR | O_CLOEXEC);
      const int out =
          open((dir_ + "/.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      const Child child(run.args, dir_, dir_ + "/fifo", out, false);
      close(out);
      ASSERT_TRUE(WaitForText(dir_ + "/.out", run.started)) << Err();
      // A dialog is signalled once it waits in its read of the answer.
      if (std::string(run.started) != R"({"line":1})") {
        ASSERT_TRUE(child.WaitUntilReading()) << Err();
      }
      child.Signal(signal_number);
      EXPECT_EQ(child.Wait(), 128 + signal_number) << Err();
      close(fifo);
      std::istringstream records(ReadFile(dir_ + "/" + run.transcript));
      nlohmann::json last;
      for (std::string line; std::getline(records, line);) {
        ASSERT_NO_THROW(last = nlohmann::json::parse(line)) << "a record cut short: " << line;
      }
      EXPECT_EQ(last.value("end", ""), "error");
      EXPECT_EQ(last.value("error", ""), "interrupted");
      EXPECT_EQ(last["vars"].size(), 4u);
      EXPECT_NE(Err().find("interrupted"), std::string::npos) << Err();
    }
  }
}

}  // namespace
}  // namespace lns::testing
