// Running the real lns binary from tests: a command line, a working
// directory, standard input from a file, and what it wrote and returned.
#pragma once

#include <string>
#include <vector>

namespace lns::testing {

struct ProcessResult {
  int status = -1;  // exit status; -1 when killed or not started
  std::string out;  // standard output
  std::string err;  // standard error
};

/// Runs argv in `dir` with standard input from `stdin_path` (or /dev/null when
/// empty); kills it after `timeout_seconds` so that a hang fails the test.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& dir,
                         const std::string& stdin_path = {}, int timeout_seconds = 60);

/// The command that starts lns: the LNS_COMMAND environment variable split at
/// blanks (for example "wine /path/lns.exe"), else the binary built with the tests.
std::vector<std::string> LnsCommand();

/// The command that starts lns under another program name, for the rule by
/// which the name picks the script: a link dir/NAME to the binary, or for a
/// Windows program (which goes by its own file) a copy dir/NAME.exe.
std::vector<std::string> LnsCommandNamed(const std::string& dir, const std::string& name);

/// True when LNS_PATH_STYLE is "windows": the command is a Windows program
/// (under Wine), which sees the file system through its own drive letters.
bool WindowsPaths();

/// True when LNS_BUILD is "web": the command is the web build under Node
/// (web/lns.mjs), which has the batch front end alone and only the code pages
/// compiled into it, and which takes no signal while a run works.
bool WebBuild();

/// A directory as the program under test writes it in reports: the path
/// itself, or under Wine its Z: form (Z:\tmp\x for /tmp/x).
std::string DirAsProgramSeesIt(const std::string& dir);

/// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();

/// Reads and writes whole files.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace lns::testing
