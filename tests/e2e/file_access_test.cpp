// What a run does to the file system, watched with strace: it opens the
// script and the answers file for reading (besides the loader's libraries and
// the converter's modules) and creates, writes or removes no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/case_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

// Files the dynamic loader, the C library's converter and its locale support
// read, and the process's own status that the sanitizer runtimes read.
bool IsSystemFile(const std::string& path) {
  for (const char* prefix : {"/etc/ld.so.", "/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/",
                             "/usr/share/locale/", "/etc/locale.alias", "/proc/self/"}) {
    if (path.rfind(prefix, 0) == 0) return true;
  }
  // The program's own message catalogues, beside it in the build tree.
  const std::string catalogues = (fs::path(LNS_BINARY).parent_path() / "locale/").string();
  return path.rfind(catalogues, 0) == 0;
}

struct Access {
  std::vector<std::string> opened;    // every path opened by the run
  std::vector<std::string> problems;  // every call that breaks the rule
};

// Reads strace's output: open calls with their flags, writes with their
// descriptor (standard output, standard error, or a pipe the process made:
// the sanitizer runtimes probe memory through one), calls that change files.
Access ReadTrace(const std::string& trace, const std::vector<std::string>& own_files) {
  static const std::regex kOpen(
      R"re((?:^|\s)(?:open|openat|openat2)\((?:AT_FDCWD, |\d+, )?"([^"]*)", ([A-Z_|]+))re");
  static const std::regex kPipe(R"re((?:^|\s)pipe2?\(\[(\d+), (\d+)\])re");
  static const std::regex kClose(R"re((?:^|\s)close\((\d+)\))re");
  static const std::regex kWrite(R"re((?:^|\s)(?:write|writev|pwrite64|pwritev2?)\((\d+),)re");
  static const std::regex kChange(
      R"re((?:^|\s)(creat|mkdir|mkdirat|unlink|unlinkat|rename|renameat2?|truncate|ftruncate|link|linkat|symlink|symlinkat|chmod|fchmod|fchmodat|chown|fchownat|mknod|mknodat)\()re");
  Access access;
  std::set<std::string> pipes = {"1", "2"};
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kOpen)) {
      const std::string path = m[1], flags = m[2];
      access.opened.push_back(path);
      const bool read_only = flags.find("O_RDONLY") != std::string::npos &&
                             flags.find("O_CREAT") == std::string::npos &&
                             flags.find("O_TRUNC") == std::string::npos;
      // A directory is listed (read only) when the script is looked for
      // without regard to letter case.
      bool own = flags.find("O_DIRECTORY") != std::string::npos;
      for (const std::string& f : own_files) own |= path == f || path.ends_with("/" + f);
      if (!read_only || !(own || IsSystemFile(path))) access.problems.push_back(line);
    } else if (std::regex_search(line, m, kPipe)) {
      pipes.insert({m[1], m[2]});
    } else if (std::regex_search(line, m, kClose)) {
      if (m[1] != "1" && m[1] != "2") pipes.erase(m[1]);
    } else if (std::regex_search(line, m, kWrite)) {
      if (!pipes.contains(m[1])) access.problems.push_back(line);
    } else if (std::regex_search(line, m, kChange)) {
      access.problems.push_back(line);
    }
  }
  return access;
}

class FileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv("LNS_COMMAND")) GTEST_SKIP() << "traces only the binary built with the tests";
    if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    dir_ = MakeTempDir();
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs lns under strace and gives what it opened and what broke the rule.
  Access Trace(const std::vector<std::string>& args, const std::vector<std::string>& own_files) {
    const std::string trace_path = dir_ + ".strace";
    std::vector<std::string> argv = {"/usr/bin/strace",   "-f",      "-qq", "-o", trace_path, "-e",
                                     "trace=%file,%desc", LNS_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    last_ = RunProcess(argv, dir_);
    const std::string trace = ReadFile(trace_path);
    fs::remove(trace_path);
    if (trace.find("execve(") == std::string::npos) {
      ADD_FAILURE() << "strace traced nothing: " << last_.err;
    }
    return ReadTrace(trace, own_files);
  }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }

  std::string dir_;
  ProcessResult last_;
};

TEST_F(FileAccess, BatchRunsReadOnlyTheirTwoFiles) {
  WriteFile(dir_ + "/Sample.LNS",
            PackLines({"Msgbox hello", "A = InputBox(Name?)", "B = MsgBox(Again?, 4)",
                       "C = Int((6 * Rnd) + 1)", "Go to 6", "D = A + x"}));
  WriteFile(dir_ + "/answers.txt", "Taro\nyes\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
  } runs[] = {
      {"run to an error", {"run", "--answers=answers.txt", "--trace", "Sample.LNS"}, 1},
      {"step limit", {"run", "--answers=answers.txt", "--max-steps=2", "Sample.LNS"}, 1},
      {"no answers left", {"run", "--ui=batch", "--seed=3", "Sample.LNS"}, 1},
  };
  for (const auto& run : runs) {
    const Access access = Trace(run.args, {"Sample.LNS", "answers.txt"});
    EXPECT_EQ(last_.status, run.status) << run.what << ": " << last_.err;
    for (const std::string& problem : access.problems) ADD_FAILURE() << run.what << ": " << problem;
    bool script_read = false;
    for (const std::string& p : access.opened) script_read |= p.ends_with("/Sample.LNS");
    EXPECT_TRUE(script_read) << run.what << ": the trace does not show the script being read";
    EXPECT_EQ(Listing(), (std::set<std::string>{"Sample.LNS", "answers.txt"})) << run.what;
  }
}

TEST_F(FileAccess, TheWatchSeesAFileWritten) {
  // The one option that writes a file, to show that the trace would catch it.
  WriteFile(dir_ + "/Sample.LNS", PackLines({"Msgbox hello"}));
  const Access access =
      Trace({"run", "--ui=batch", "--transcript=t.jsonl", "Sample.LNS"}, {"Sample.LNS"});
  ASSERT_FALSE(access.problems.empty());
  EXPECT_NE(access.problems[0].find("t.jsonl"), std::string::npos) << access.problems[0];
}

TEST_F(FileAccess, RunsThatFailToLoadCreateNothing) {
  // A missing script and a truncated one: the report, and still no file made.
  for (const std::string& file : {std::string(), std::string("\x08\x00\x05\x00Msg", 7)}) {
    if (!file.empty()) WriteFile(dir_ + "/Sample.LNS", file);
    const Access access = Trace({"run", "--ui=batch", "Sample.LNS"}, {"Sample.LNS"});
    EXPECT_EQ(last_.status, 1) << last_.err;
    for (const std::string& problem : access.problems) ADD_FAILURE() << problem;
  }
  EXPECT_EQ(Listing(), std::set<std::string>{"Sample.LNS"});
}

}  // namespace
}  // namespace lns::testing
