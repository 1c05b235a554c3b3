// Test support: running processes and scratch files.
#include "support/subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts a program as a child process, waits for it under a time limit and hands back its exit
// status and output, with helpers for temporary directories and whole files. Environment variables
// choose which command the tests run and whether paths take the Windows form. RunProcess sends the
// child's output to two scratch files in the working directory, then reads them back through
// ReadFile and removes them, so runs sharing a directory must not overlap.
extern char** environ;

namespace lns::testing {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> LnsCommandNamed(const std::string& dir, const std::string& name) {
  std::vector<std::string> argv = LnsCommand();
  const std::string named = dir + "/" + name + (WindowsPaths() ? ".exe" : "");
  if (WindowsPaths()) {
    std::filesystem::copy_file(argv.back(), named);
  } else {
    std::filesystem::create_symlink(argv.back(), named);
  }
  // Only the last word is the program: "wine /path/lns.exe" keeps "wine" in front and gets the new
  // path after it.
  argv.back() = named;
  return argv;
}

bool WindowsPaths() {
  const char* style = std::getenv("LNS_PATH_STYLE");
  return style && std::string(style) == "windows";
}

bool WebBuild() {
  const char* build = std::getenv("LNS_BUILD");
  return build && std::string(build) == "web";
}

std::string DirAsProgramSeesIt(const std::string& dir) {
  if (!WindowsPaths()) return dir;
  std::string windows = "Z:" + dir;  // Wine's drive for the root of the Unix file system
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lns-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so the pattern itself becomes the directory's
  // name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::vector<std::string> LnsCommand() {
  std::vector<std::string> argv;
  if (const char* command = std::getenv("LNS_COMMAND"); command && *command) {
    std::istringstream words(command);
    // Splitting knows no quotes, so a path containing a blank becomes two arguments.
    for (std::string w; words >> w;) argv.push_back(w);
    return argv;
  }
  argv.push_back(LNS_BINARY);
  return argv;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& dir,
                         const std::string& stdin_path, int timeout_seconds) {
  const std::string out_path = dir + "/.stdout", err_path = dir + "/.stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 0, stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order added: the opens come before this change of directory, so a
  // relative stdin_path is resolved against the caller's directory, not `dir`.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  if (rc != 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int wstatus = 0;
  for (;;) {
    // WNOHANG returns 0 while the child still runs, which lets the loop check the deadline between
    // polls.
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait collects the child and leaves no zombie.
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // An exit with 3 gives 3; death by a signal, including the kill above, gives -1.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return result;
}

}  // namespace lns::testing
