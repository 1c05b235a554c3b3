// The command's operating system pieces on Unix: all of them plain C and C++.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cli/platform.h"
#include "host/stop_request.h"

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

bool IsStandardInput(const std::string& path) {
  struct stat file, in;
  return stat(path.c_str(), &file) == 0 && fstat(STDIN_FILENO, &in) == 0 &&
         file.st_dev == in.st_dev && file.st_ino == in.st_ino;
}

namespace {

void StopHandler(int signal_number) {
  if (StopRequested() != 0) {
    // The run did not stop for the first one (a desktop dialog waits): now the signal acts.
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    return;
  }
  RequestStop(signal_number);
}

}  // namespace

void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = StopHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for an answer returns EINTR
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void PrepareStandardStreams() {}

}  // namespace lns
