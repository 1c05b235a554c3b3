// The command's operating system pieces on Unix: all of them plain C and C++.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/stop_request.h"
#include "cli/platform.h"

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

// The file that a signal removes: a fixed buffer, as the handler may use no
// allocation.
char file_removed_on_signal[4096];

void RemoveFileAndExit(int signal_number) {
  if (file_removed_on_signal[0] != '\0') unlink(file_removed_on_signal);
  _exit(128 + signal_number);
}

void StopHandler(int signal_number) {
  if (StopRequested() != 0) {
    // The run did not stop for the first one (a desktop dialog waits): now the signal acts.
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    return;
  }
  RequestStop(signal_number);
}

// Hands SIGINT, SIGTERM and SIGHUP to `handler`, without SA_RESTART: a read
// waiting for an answer returns EINTR.
void HandleStopSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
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

void PrepareStandardStreams() {}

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
