// Child processes on pipes and pseudo-terminals.
#include "child_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/codec.h"

namespace lns::testing {

namespace {

// Only guards against a run that hangs; nothing is measured against it.
constexpr auto kDeadline = std::chrono::seconds(30);

// The header is four bytes: 08 00, then the length with its low byte first, so "End!" becomes 08
// 00 04 00 and its four characters. The length has 16 bits: `bytes` must hold at most 65535 bytes.
std::string Record(const std::string& bytes) {
  std::string r{'\x08', '\x00', char(bytes.size() & 0xFF), char(bytes.size() >> 8)};
  return r + bytes;
}

// Runs in the forked child, whose image execv replaces; execv comes back only on failure. _exit
// then ends the child without the exit handlers and stdio buffers it copied from the test process.
[[noreturn]] void ExecLns(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(LNS_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(LNS_BINARY, argv.data());
  _exit(127);
}

// An exit code lies in 0 to 255, so -1 stays free for a child that a signal ended.
int StatusOf(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

std::string PackScript(const std::vector<std::u32string>& lines) {
  std::unique_ptr<Codec> codec = OpenCodec("CP932");
  if (!codec) throw std::runtime_error("no CP932 codec");
  std::string bytes;
  for (const std::u32string& line : lines) {
    std::string encoded;
    size_t bad = 0;
    if (!codec->Encode(line, encoded, bad)) throw std::runtime_error("not CP932");
    bytes += Record(encoded);
  }
  // The end record is added even when there are no lines, and needs no codec: its text is plain
  // ASCII.
  return bytes + Record("End!");
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Output goes to files because all input is written before any output is read: with pipes, a child
// blocked on a full output pipe would stop reading, and both sides would wait for each other.
PipedRun RunPiped(const std::vector<std::string>& args, const std::string& input) {
  char dir[] = "/tmp/lns-piped-XXXXXX";
  if (!mkdtemp(dir)) throw std::runtime_error("mkdtemp");
  const std::string out_path = std::string(dir) + "/out", err_path = std::string(dir) + "/err";
  int in_pipe[2];
  if (pipe(in_pipe) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    close(in_pipe[0]);
    // With its own copy of the write end open, the child would never see its input end.
    close(in_pipe[1]);
    dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    dup2(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    ExecLns(args);
  }
  close(in_pipe[0]);
  std::signal(SIGPIPE, SIG_IGN);  // lns may stop reading before the input is all written
  for (size_t at = 0; at < input.size();) {
    const ssize_t n = write(in_pipe[1], input.data() + at, input.size() - at);
    if (n <= 0) break;
    at += size_t(n);
  }
  // Ends the child's input; waiting before this would hang on a child that reads to the end.
  close(in_pipe[1]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  PipedRun run{StatusOf(raw), ReadFile(out_path), ReadFile(err_path)};
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  rmdir(dir);
  return run;
}

PtySession::PtySession(const std::vector<std::string>& args, int columns) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C", 1);  // the front end must still read and write UTF-8
    // LC_ALL and LC_CTYPE take precedence over LANG, so they must go for the value above to count.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    ExecLns(args);
  }
}

PtySession::~PtySession() {
  // Finish sets pid_ to -1 once the child is reaped, so no signal goes to a process id that may be
  // in use again.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtySession::ReadSome(int wait_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, wait_ms) <= 0) return true;  // nothing yet, still open
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO: the child closed the terminal
  screen_.append(buffer, size_t(n));
  return true;
}

bool PtySession::WaitFor(const std::vector<std::string>& texts) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    // npos is the largest size_t, so a text that is not found never wins. The earliest match does,
    // and seen_ moves past it: after "> " at offset 10 the next search starts at 12.
    size_t first = std::string::npos, length = 0;
    for (const std::string& t : texts) {
      const size_t at = screen_.find(t, seen_);
      if (at < first) first = at, length = t.size();
    }
    if (first != std::string::npos) {
      seen_ = first + length;
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return false;
  }
}

bool PtySession::WaitForKeyReading() {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    termios modes{};  // on Linux the master reports the terminal side's modes
    if (tcgetattr(master_, &modes) == 0 && !(modes.c_lflag & ICANON)) return true;
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(10)) return false;
  }
}

void PtySession::Resize(int columns) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Send(const std::string& keys) {
  for (size_t at = 0; at < keys.size();) {
    const ssize_t n = write(master_, keys.data() + at, keys.size() - at);
    if (n <= 0) return;
    at += size_t(n);
  }
}

int PtySession::Finish() {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  // Draining comes before waitpid: a child blocked on a full terminal buffer could not exit.
  while (std::chrono::steady_clock::now() < deadline && ReadSome(100)) {
  }
  int raw = 0;
  // Past the deadline WNOHANG returns 0 for a child still running; pid_ then stays set and the
  // destructor kills it.
  if (waitpid(pid_, &raw, std::chrono::steady_clock::now() < deadline ? 0 : WNOHANG) <= 0) {
    return -1;
  }
  pid_ = -1;
  return StatusOf(raw);
}

}  // namespace lns::testing
