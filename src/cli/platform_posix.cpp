// The command's operating system pieces on Unix: all of them plain C and C++.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "base/stop_request.h"
#include "cli/platform.h"
#include "ui/checked_output.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lns {

std::string ProgramBaseName(const char* argv0) {
  return std::filesystem::path(argv0 ? argv0 : "lns").stem().string();
}

std::string CommandName() {
  return "lns";
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

size_t ReadStandardInput(char* out, size_t n) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, out, n);
    if (got >= 0) return size_t(got);
    if (errno == EINTR) continue;
    WriteToStandardError(std::string("lns: cannot read standard input: ") + std::strerror(errno) +
                         "\n");
    return 0;
  }
}

bool StandardInputWaiting() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return poll(&in, 1, 0) > 0;
#endif
}

std::string RunningProgramPath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("lns") : self.string();
}

#ifdef __EMSCRIPTEN__
// Under Node (the web build) the standard streams are Emscripten's own, with
// nothing of the file behind them: Node's fstat tells.
// clang-format off
EM_JS(int, NodeIsStandardInput, (const char* path), {
  try {
    const fs = require('fs');
    const file = fs.statSync(UTF8ToString(path)), input = fs.fstatSync(0);
    return file.dev === input.dev && file.ino === input.ino ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on
#endif

bool IsStandardInput(const std::string& path) {
#ifdef __EMSCRIPTEN__
  return NodeIsStandardInput(path.c_str()) != 0;
#endif
  struct stat file, in;
  return stat(path.c_str(), &file) == 0 && fstat(STDIN_FILENO, &in) == 0 &&
         file.st_dev == in.st_dev && file.st_ino == in.st_ino;
}

std::string RedirectedAnswersEncoding() {
  return "";
}

bool CanReadAgain(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool SeekTo(std::FILE* file, uint64_t offset) {
  return fseeko(file, off_t(offset), SEEK_SET) == 0;
}

namespace {

// Whether `signal_number` is ignored now.
bool IgnoredNow(int signal_number) {
  struct sigaction now {};
  return sigaction(signal_number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// The file that a signal removes: a fixed buffer, as the handler may use no
// allocation.
char file_removed_on_signal[4096];

void RemoveFileAndExit(int signal_number) {
  if (file_removed_on_signal[0] != '\0') unlink(file_removed_on_signal);
  _exit(128 + signal_number);
}

// When the first stop was asked for (CLOCK_MONOTONIC), and whether one was:
// touched only by the handler, which runs with the stop signals held back.
struct timespec first_stop_at;
bool first_stop_seen = false;

void StopHandler(int signal_number) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (StopRequested() == 0 || !first_stop_seen) {
    // The first (or the first signal after a Stop button): the run stops and
    // writes its end record, however many more come while it does.
    first_stop_at = now;
    first_stop_seen = true;
    if (StopRequested() == 0) RequestStop(signal_number);
    return;
  }
  const int64_t waited_ms = int64_t(now.tv_sec - first_stop_at.tv_sec) * 1000 +
                            (now.tv_nsec - first_stop_at.tv_nsec) / 1000000;
  if (waited_ms < kStopGraceMilliseconds) return;
  // The run did not stop for the first one (a desktop dialog waits): now the signal acts.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Hands SIGINT, SIGTERM and SIGHUP to `handler`, without SA_RESTART (a read
// waiting for an answer returns EINTR), each held back while it runs. A
// signal that was ignored when the program started (nohup, a background job
// of a shell) stays ignored.
void HandleStopSignals(void (*handler)(int)) {
  static const bool ignored_at_start[] = {IgnoredNow(SIGINT), IgnoredNow(SIGTERM),
                                          IgnoredNow(SIGHUP)};
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = 0;
  int i = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    if (!ignored_at_start[i++]) sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void RemoveFileOnSignal(const std::string& path) {
  sigset_t blocked, old;
  sigemptyset(&blocked);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&blocked, s);
  sigprocmask(SIG_BLOCK, &blocked, &old);
  const size_t n = std::min(path.size(), sizeof file_removed_on_signal - 1);
  std::memcpy(file_removed_on_signal, path.data(), n);
  file_removed_on_signal[n] = '\0';
  HandleStopSignals(RemoveFileAndExit);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void StopOnSignals() {
  HandleStopSignals(StopHandler);
}

void PrepareStandardStreams() {
  // A closed pipe is a write error (EPIPE) that the command reports with the
  // stream's name and ends with status 1, not a silent death.
  signal(SIGPIPE, SIG_IGN);
}

bool UserSeesStandardError() {
  return isatty(STDERR_FILENO) != 0;
}

void ShowUnseenReport(const std::string&) {}  // no box without the desktop module

std::string MessageCatalogueDir() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) return {};
  if (fs::is_directory(bin / "locale", ec)) return (bin / "locale").string();
  return (bin / ".." / "share" / "locale").lexically_normal().string();
#endif
}

}  // namespace lns
