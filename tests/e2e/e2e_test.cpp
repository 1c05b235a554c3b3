// Runs every end-to-end case through the real lns binary in batch mode and
// compares its transcript, standard error and exit status with the case's:
// once from its script file, once from its text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// The case's options that name the script's code page, for pack and unpack.
std::vector<std::string> EncodingArgs(const CaseFile& c) {
  std::vector<std::string> args;
  for (const std::string& a : c.args) {
    if (a.rfind("--encoding=", 0) == 0) args.push_back(a);
  }
  return args;
}

// lns with `args`, run in `dir`.
ProcessResult RunLns(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv = LnsCommand();
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, dir);
}

// The case run in `dir` with its options and answers, `script` naming what
// lns runs (a script file or a text source).
ProcessResult RunCase(const CaseFile& c, const std::string& dir, const std::string& script) {
  std::vector<std::string> args = {"run"};
  bool has_ui = false;
  for (const std::string& a : c.args)
    has_ui |= a.rfind("--ui", 0) == 0 || a.rfind("--answers", 0) == 0;
  if (!has_ui) args.push_back("--ui=batch");
  if (c.answers) {
    WriteFile(dir + "/answers.txt", *c.answers);
    args.push_back("--answers=answers.txt");
  }
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(script);
  return RunLns(args, dir);
}

void ExpectCaseResult(const CaseFile& c, const std::string& dir, const ProcessResult& r) {
  EXPECT_EQ(r.out, Substitute(c.transcript, dir, true)) << c.name;
  if (c.stderr_text) {
    EXPECT_EQ(r.err, Substitute(*c.stderr_text, dir, false)) << c.name;
  }
  EXPECT_EQ(r.status, c.status) << c.name << "\nstderr: " << r.err;
}

TEST_P(EndToEnd, TranscriptAndStatus) {
  const CaseFile c = ReadCaseFile(GetParam());
  const std::string dir = MakeTempDir();
  if (c.script_bytes) WriteFile(dir + "/Sample.LNS", *c.script_bytes);
  ExpectCaseResult(c, dir, RunCase(c, dir, "Sample.LNS"));
  fs::remove_all(dir);
}

// The case once more from its text: what lns unpack writes of its script
// file, run as a text source. A text that packs back to the script file
// must give the case's very transcript, report and status; any other (the
// script file has records that no text gives, or there is none) must run
// exactly as what lns pack makes of it, or be refused as pack refuses it.
TEST_P(EndToEnd, SameFromItsText) {
  const CaseFile c = ReadCaseFile(GetParam());
  const std::string dir = MakeTempDir();
  std::vector<std::string> encoding = EncodingArgs(c);
  bool faithful = false;
  if (c.script_bytes) {
    WriteFile(dir + "/Sample.LNS", *c.script_bytes);
    std::vector<std::string> unpack = {"unpack"};
    unpack.insert(unpack.end(), encoding.begin(), encoding.end());
    unpack.push_back("Sample.LNS");
    const ProcessResult text = RunLns(unpack, dir);
    faithful = text.status == 0;
    WriteFile(dir + "/Sample.txt", text.out);
    fs::remove(dir + "/Sample.LNS");
  }
  const ProcessResult from_text = RunCase(c, dir, "Sample.txt");
  if (faithful) {
    ExpectCaseResult(c, dir, from_text);
  } else {
    fs::create_directory(dir + "/packed");
    std::vector<std::string> pack = {"pack", "-o", "packed/Sample.LNS"};
    pack.insert(pack.end(), encoding.begin(), encoding.end());
    pack.push_back("Sample.txt");
    const ProcessResult packed = RunLns(pack, dir);
    if (packed.status == 0) {
      const ProcessResult from_packed = RunCase(c, dir, "packed/Sample.LNS");
      EXPECT_EQ(from_text.out, from_packed.out) << c.name;
      EXPECT_EQ(from_text.err, from_packed.err) << c.name;
      EXPECT_EQ(from_text.status, from_packed.status) << c.name;
    } else {
      // Refused as pack refuses it; the transcript still ends with its end
      // record, as for a script file that cannot be opened.
      EXPECT_EQ(from_text.err, packed.err) << c.name;
      EXPECT_EQ(from_text.status, packed.status) << c.name;
      const nlohmann::json end = nlohmann::json::parse(from_text.out);
      EXPECT_EQ(end.value("error", ""), "cannot-open") << c.name;
      EXPECT_EQ(end.value("message", "") + "\n", packed.err) << c.name;
    }
  }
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
