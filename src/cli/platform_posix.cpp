// The command's operating system pieces on Unix: all of them plain C and C++.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cli/platform.h"

namespace lns {

std::string ProgramBaseName(const char* argv0) {
  return std::filesystem::path(argv0 ? argv0 : "lns").stem().string();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

namespace {

// The file that a signal removes: a fixed buffer, as the handler may use no
// allocation.
char file_removed_on_signal[4096];

void RemoveFileAndExit(int signal_number) {
  if (file_removed_on_signal[0] != '\0') unlink(file_removed_on_signal);
  _exit(128 + signal_number);
}

}  // namespace

void RemoveFileOnSignal(const std::string& path) {
  struct sigaction action {};
  action.sa_handler = RemoveFileAndExit;
  sigemptyset(&action.sa_mask);
  sigset_t blocked, old;
  sigemptyset(&blocked);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&blocked, s);
  sigprocmask(SIG_BLOCK, &blocked, &old);
  const size_t n = std::min(path.size(), sizeof file_removed_on_signal - 1);
  std::memcpy(file_removed_on_signal, path.data(), n);
  file_removed_on_signal[n] = '\0';
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void PrepareStandardStreams() {}

}  // namespace lns
