// Runs every end-to-end case through the real lns binary in batch mode and
// compares its transcript, standard error and exit status with the case's.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/case_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CasePaths() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(E2E_CASE_DIR)) {
    if (entry.path().extension() == ".case") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The case's directory in place of {dir}, spelled as the program writes it:
// under Wine "{dir}/Sample.LNS" is "Z:\\...\\Sample.LNS", each backslash
// doubled inside the transcript's JSON strings.
std::string Substitute(std::string text, const std::string& dir, bool json) {
  std::string seen = DirAsProgramSeesIt(dir), separator = "/";
  if (WindowsPaths()) {
    separator = json ? "\\\\" : "\\";
    if (json) {
      for (size_t at = 0; (at = seen.find('\\', at)) != std::string::npos; at += 2) {
        seen.insert(at, 1, '\\');
      }
    }
  }
  for (size_t at; (at = text.find("{dir}/")) != std::string::npos;) {
    text.replace(at, 6, seen + separator);
  }
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, seen);
  return text;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, TranscriptAndStatus) {
  const CaseFile c = ReadCaseFile(GetParam());
  const std::string dir = MakeTempDir();
  if (c.script_bytes) WriteFile(dir + "/Sample.LNS", *c.script_bytes);
  std::vector<std::string> argv = LnsCommand();
  argv.push_back("run");
  bool has_ui = false;
  for (const std::string& a : c.args)
    has_ui |= a.rfind("--ui", 0) == 0 || a.rfind("--answers", 0) == 0;
  if (!has_ui) argv.push_back("--ui=batch");
  if (c.answers) {
    WriteFile(dir + "/answers.txt", *c.answers);
    argv.push_back("--answers=answers.txt");
  }
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  argv.push_back("Sample.LNS");

  const ProcessResult r = RunProcess(argv, dir);
  EXPECT_EQ(r.out, Substitute(c.transcript, dir, true)) << c.name;
  if (c.stderr_text) {
    EXPECT_EQ(r.err, Substitute(*c.stderr_text, dir, false)) << c.name;
  }
  EXPECT_EQ(r.status, c.status) << c.name << "\nstderr: " << r.err;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(CasePaths()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = fs::path(info.param).stem().string();
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace lns::testing
