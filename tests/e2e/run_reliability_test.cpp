// The run command against a careless or hostile user and a hostile system:
// a transcript named over an input, values that are empty or out of range,
// outputs that cannot be written, and signals that stop the run.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
  // standard output to `out_fd` and standard error to dir/.stderr, in a
  // process group of its own; the stop signals as the system has them, but
  // those in `ignored`, which it starts with ignored.
  Child(const std::vector<std::string>& args, const std::string& dir, const std::string& stdin_path,
        int out_fd, const std::vector<int>& ignored = {}) {
    std::vector<std::string> argv = LnsCommand();
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ != 0) return;
    setpgid(0, 0);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    for (int s : ignored) signal(s, SIG_IGN);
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
  // The signal to its process group and to itself, as `timeout` sends it.
  void SignalLikeTimeout(int signal_number) const {
    kill(-pid_, signal_number);
    kill(pid_, signal_number);
  }

  // Waits until the child sleeps in the kernel function whose name contains
  // `wait` (/proc/PID/wchan: "pipe_write", "pipe_read", "fifo_open" ...),
  // for at most a minute.
  bool WaitUntilSleepingIn(const std::string& wait) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile("/proc/" + std::to_string(pid_) + "/wchan").find(wait) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Waits until the child has taken `signal_number` (it is no longer pending:
  // /proc/PID/status), for at most a minute.
  bool WaitUntilTaken(int signal_number) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const uint64_t bit = uint64_t(1) << (signal_number - 1);
    for (;;) {
      std::istringstream status(ReadFile("/proc/" + std::to_string(pid_) + "/status"));
      bool pending = false;
      for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
          pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
        }
      }
      if (!pending) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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

// The last record of a transcript, each one before it checked whole; an
// empty object when there is none or one is cut short.
nlohmann::json LastRecord(const std::string& transcript) {
  std::istringstream records(transcript);
  nlohmann::json last = nlohmann::json::object();
  for (std::string line; std::getline(records, line);) {
    last = nlohmann::json::parse(line, nullptr, false);
    if (last.is_discarded() || !last.is_object()) return nlohmann::json::object();
  }
  return last;
}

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

  // Boxes.LNS, a message box shown again and again, and enough Enters for
  // it in enters.txt to fill any pipe with its boxes.
  void WriteEndlessBoxes() {
    WriteFile(dir_ + "/Boxes.LNS", PackLines({"Msgbox one", "Go to 1"}));
    WriteFile(dir_ + "/enters.txt", std::string(100000, '\n'));
  }

  // Runs that write to standard output without end (Loop.LNS traced and
  // the boxes of WriteEndlessBoxes), the second with a transcript of its own.
  struct StandardOutputRun {
    std::vector<std::string> args;
    std::string stdin_path;
    const char* transcript;  // a file of its own, or none
  };
  std::vector<StandardOutputRun> StandardOutputRuns() const {
    return {{{"--ui=batch", "--trace", "Loop.LNS"}, "/dev/null", nullptr},
            {{"--ui=tty", "--transcript=t.jsonl", "Boxes.LNS"}, dir_ + "/enters.txt", "t.jsonl"}};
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
  // One that cannot even be made is an output that cannot be written too, not a wrong command line.
  const ProcessResult nowhere = Lns({"--answers=ans.txt", "--transcript=none/t.jsonl", "Game.LNS"});
  EXPECT_EQ(nowhere.status, 1) << nowhere.err;
  EXPECT_EQ(nowhere.err,
            "lns: cannot write transcript file none/t.jsonl: No such file or directory\n");
  EXPECT_EQ(nowhere.out, "");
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
  // Whatever SIGPIPE was at start: a write error, the stream named, status 1;
  // a transcript of its own still gets its end record.
  if (WindowsPaths()) GTEST_SKIP() << "SIGPIPE and its EPIPE are Unix's";
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  WriteEndlessBoxes();
  for (const StandardOutputRun& run : StandardOutputRuns()) {
    if (WebBuild() && run.args[0] == "--ui=tty") continue;
    for (const bool ignored : {false, true}) {
      SCOPED_TRACE(run.args[0] + (ignored ? ", SIGPIPE ignored" : ", SIGPIPE as it is"));
      int pipe_fds[2];
      ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);  // the child keeps no reader of its own
      const Child child(run.args, dir_, run.stdin_path, pipe_fds[1],
                        ignored ? std::vector<int>{SIGPIPE} : std::vector<int>{});
      close(pipe_fds[0]);
      close(pipe_fds[1]);
      EXPECT_EQ(child.Wait(), 1);
      EXPECT_NE(Err().find("cannot write standard output: Broken pipe"), std::string::npos)
          << Err();
      if (!run.transcript) continue;
      const nlohmann::json end = LastRecord(ReadFile(dir_ + "/" + run.transcript));
      EXPECT_EQ(end.value("error", ""), "interrupted") << end;
      EXPECT_NE(end.value("message", "").find("cannot write standard output: Broken pipe"),
                std::string::npos)
          << end;
    }
  }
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
      const Child child(run.args, dir_, dir_ + "/fifo", out);
      close(out);
      ASSERT_TRUE(WaitForText(dir_ + "/.out", run.started)) << Err();
      // A dialog is stopped in its read, once it waits there.
      if (std::string(run.started) != R"({"line":1})") {
        ASSERT_TRUE(child.WaitUntilSleepingIn("pipe_read"));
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

TEST_F(RunReliability, MoreSignalsThanOneStillEndWithTheEndRecord) {
  // timeout sends SIGTERM to the run and to its process group at once; a
  // user presses Ctrl+C twice: the first stops the run, the others find it
  // stopping and leave it to write its end record, even while its standard
  // output keeps it waiting.
  if (WindowsPaths()) GTEST_SKIP() << "Unix signals";
  if (WebBuild()) GTEST_SKIP() << "Node takes a signal only when the run returns to it";
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  WriteFile(dir_ + "/Ask.LNS", PackLines({"Msgbox ready", "A = InputBox(Name?)"}));
  WriteEndlessBoxes();
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  enum class Output { kFile, kPipeNoOneReads };
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string stdin_path;
    Output output;
    const char* started;  // in .out once the run is where it is stopped; nothing: a full pipe
    int signal_number;
    bool like_timeout;       // to the process group and the run at once, else one after the other
    const char* transcript;  // the file that holds the records
  } runs[] = {
      {"a loop, as timeout stops it",
       {"--ui=batch", "--trace", "Loop.LNS"},
       dir_ + "/fifo",
       Output::kFile,
       R"({"line":1})",
       SIGTERM,
       true,
       ".out"},
      {"a terminal dialog, Ctrl+C twice",
       {"--ui=tty", "--transcript=t.jsonl", "Ask.LNS"},
       dir_ + "/fifo",
       Output::kFile,
       "press Enter",
       SIGINT,
       false,
       "t.jsonl"},
      {"boxes to a pipe no one reads, SIGTERM twice",
       {"--ui=tty", "--transcript=t.jsonl", "Boxes.LNS"},
       dir_ + "/enters.txt",
       Output::kPipeNoOneReads,
       nullptr,
       SIGTERM,
       false,
       "t.jsonl"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const int fifo = open((dir_ + "/fifo").c_str(), O_RDWR | O_CLOEXEC);  // never written
    int pipe_fds[2] = {-1, -1};
    int out = -1;
    if (run.output == Output::kFile) {
      out = open((dir_ + "/.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } else {
      ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
      out = pipe_fds[1];
    }
    const Child child(run.args, dir_, run.stdin_path, out);
    close(out);
    if (run.started) {
      ASSERT_TRUE(WaitForText(dir_ + "/.out", run.started));
      if (run.args[0] == "--ui=tty") {
        ASSERT_TRUE(child.WaitUntilSleepingIn("pipe_read"));
      }
    } else {
      ASSERT_TRUE(child.WaitUntilSleepingIn("pipe_write"));
    }
    if (run.like_timeout) {
      child.SignalLikeTimeout(run.signal_number);
    } else {
      child.Signal(run.signal_number);
      ASSERT_TRUE(child.WaitUntilTaken(run.signal_number));
      child.Signal(run.signal_number);
    }
    EXPECT_EQ(child.Wait(), 128 + run.signal_number) << Err();
    close(fifo);
    if (pipe_fds[0] >= 0) close(pipe_fds[0]);
    const nlohmann::json end = LastRecord(ReadFile(dir_ + "/" + run.transcript));
    EXPECT_EQ(end.value("end", ""), "error") << end;
    EXPECT_EQ(end.value("error", ""), "interrupted") << end;
  }
  // timeout itself, around a run in batch mode.
  const ProcessResult r = RunProcess(
      {"timeout", "-s", "TERM", "1", LnsCommand().back(), "--ui=batch", "--trace", "Loop.LNS"},
      dir_);
  EXPECT_EQ(r.status, 124) << r.err;
  EXPECT_EQ(LastRecord(r.out).value("error", ""), "interrupted");
}

TEST_F(RunReliability, ASignalIgnoredAtStartStaysIgnored) {
  // As under nohup: SIGHUP goes by; the SIGTERM after it stops the run.
  if (WindowsPaths()) GTEST_SKIP() << "Unix signals";
  if (WebBuild()) GTEST_SKIP() << "Node takes a signal only when the run returns to it";
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  const int out = open((dir_ + "/.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const Child child({"--ui=batch", "--trace", "Loop.LNS"}, dir_, "/dev/null", out, {SIGHUP});
  close(out);
  ASSERT_TRUE(WaitForText(dir_ + "/.out", R"({"line":1})"));
  child.Signal(SIGHUP);
  child.Signal(SIGTERM);
  EXPECT_EQ(child.Wait(), 128 + SIGTERM) << Err();
  EXPECT_EQ(LastRecord(ReadFile(dir_ + "/.out")).value("error", ""), "interrupted");
}

TEST_F(RunReliability, ASignalWhileTheScriptLoadsIsAnInterruption) {
  // The script a FIFO that no one opens, or standard input that sends nothing.
  if (WindowsPaths()) GTEST_SKIP() << "Unix signals and FIFOs";
  if (WebBuild()) GTEST_SKIP() << "Node takes a signal only when the run returns to it";
  ASSERT_EQ(mkfifo((dir_ + "/Waits.LNS").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir_ + "/waits.txt").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir_ + "/input").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* waits_in;  // where the loading sleeps
    int signal_number;
  } runs[] = {
      {"a script file", {"--ui=batch", "Waits.LNS"}, "wait_for_partner", SIGINT},
      {"a text source", {"--ui=batch", "waits.txt"}, "wait_for_partner", SIGTERM},
      {"standard input", {"--ui=batch", "-"}, "pipe_read", SIGHUP},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const int input = open((dir_ + "/input").c_str(), O_RDWR | O_CLOEXEC);  // never written
    const int out = open((dir_ + "/.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const Child child(run.args, dir_, dir_ + "/input", out);
    close(out);
    ASSERT_TRUE(child.WaitUntilSleepingIn(run.waits_in));
    child.Signal(run.signal_number);
    EXPECT_EQ(child.Wait(), 128 + run.signal_number) << Err();
    close(input);
    const nlohmann::json end = LastRecord(ReadFile(dir_ + "/.out"));
    EXPECT_EQ(end.value("error", ""), "interrupted") << end;
    EXPECT_EQ(end["vars"].size(), 4u);
    EXPECT_NE(Err().find("interrupted"), std::string::npos) << Err();
  }
}

TEST_F(RunReliability, SigtermStopsARunBlockedOnAPipeNoOneReads) {
  // The pipe is full and its reader never reads: the write that waits ends
  // with the stop, and what cannot be written is given up; a transcript of
  // its own still gets its end record.
  if (WindowsPaths()) GTEST_SKIP() << "Unix signals and pipes";
  if (WebBuild()) GTEST_SKIP() << "Node takes a signal only when the run returns to it";
  WriteFile(dir_ + "/Loop.LNS", PackLines({"Go to 1"}));
  WriteEndlessBoxes();
  for (const StandardOutputRun& run : StandardOutputRuns()) {
    SCOPED_TRACE(run.args[0]);
    int pipe_fds[2];
    ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
    const Child child(run.args, dir_, run.stdin_path, pipe_fds[1]);
    close(pipe_fds[1]);
    ASSERT_TRUE(child.WaitUntilSleepingIn("pipe_write"));
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 128 + SIGTERM) << Err();
    close(pipe_fds[0]);
    EXPECT_NE(Err().find("cannot write standard output: nothing took it for 2 seconds after the "
                         "run was asked to stop"),
              std::string::npos)
        << Err();
    if (run.transcript) {
      EXPECT_EQ(LastRecord(ReadFile(dir_ + "/" + run.transcript)).value("error", ""),
                "interrupted");
    }
  }
}

}  // namespace
}  // namespace lns::testing
