// The language guides and the example scripts against the real runner.
//
// Every program that a guide shows is marked by its fence's info string:
//
//   ```lns file=examples/Quiz.txt seed=1
//
// The fenced text must be that file's text, and packed and run with that seed
// and the answers file beside it (examples/Quiz.answers) it must print the
// transcript beside it (examples/Quiz.transcript), and so must the text
// itself, run as a text source. Any other fence with a
// file= (the answers and transcripts the guide shows) must be that file's text.
// Every text source in examples/ runs the same way, a script file there must be
// what packing its text source gives and run the same, and lns check must find
// nothing in any of them.
//
// A guide's demonstration of wrong forms is a program kept in the guide itself,
// with its answers and transcript in the fences named after it:
//
//   ```lns name=Traps seed=1      ```text name=Traps.answers      ```json name=Traps.transcript
//
// It must run as its transcript shows; lns check need not be silent on it,
// unless the fence says check=silent. The README's example is such a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/subprocess.h"

namespace fs = std::filesystem;
using lns::testing::LnsCommand;
using lns::testing::MakeTempDir;
using lns::testing::ProcessResult;
using lns::testing::ReadFile;
using lns::testing::RunProcess;
using lns::testing::WriteFile;

namespace {

// The seed with which every script in examples/ is run for its transcript.
constexpr int kExampleSeed = 1;

const char* const kGuides[] = {"docs/language.md", "docs/language.ja.md"};

// The documents whose programs are run: the guides and the README.
const char* const kDocuments[] = {"docs/language.md", "docs/language.ja.md", "README.md"};

struct Fence {
  std::string guide;  // the guide's path in the source tree
  int line = 0;       // the line of its opening ``` (from 1)
  std::string language;
  std::map<std::string, std::string> attributes;  // key=value words of the info string
  std::string text;                               // its lines, each with its line feed
};

std::vector<std::string> SplitAtBlanks(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<Fence> FencesOf(const std::string& guide) {
  std::istringstream in(ReadFile(std::string(SOURCE_DIR) + "/" + guide));
  std::vector<Fence> fences;
  Fence* open = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (open) {
      if (line == "```") {
        open = nullptr;
      } else {
        open->text += line + "\n";
      }
      continue;
    }
    if (line.rfind("```", 0) != 0) continue;
    Fence& f = fences.emplace_back();
    f.guide = guide;
    f.line = number;
    const std::vector<std::string> words = SplitAtBlanks(line.substr(3));
    for (size_t i = 0; i < words.size(); ++i) {
      const size_t eq = words[i].find('=');
      if (i == 0 && eq == std::string::npos) {
        f.language = words[i];
      } else if (eq != std::string::npos) {
        f.attributes[words[i].substr(0, eq)] = words[i].substr(eq + 1);
      }
    }
    open = &f;
  }
  return fences;
}

std::string Replaced(std::string path, const std::string& old_ext, const std::string& new_ext) {
  return path.substr(0, path.size() - old_ext.size()) + new_ext;
}

// One script run for its transcript: its text source, how it is named (which
// gives the caption), the seed and the answers and transcript files.
struct ScriptRun {
  std::string name;   // the test's name
  std::string label;  // where it comes from, for messages
  std::string text;   // the text source
  std::string stem;   // base name without extension: Quiz
  int seed = kExampleSeed;
  std::optional<std::string> answers;     // none: the answers file is missing
  std::optional<std::string> transcript;  // none: the transcript file is missing
  bool check_silent = true;               // lns check must find nothing
};

std::optional<std::string> FileText(const std::string& relative) {
  const std::string path = std::string(SOURCE_DIR) + "/" + relative;
  if (!fs::exists(path)) return std::nullopt;
  return ReadFile(path);
}

std::string TestNameOf(std::string s) {
  for (char& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return s;
}

ScriptRun RunOfExample(const std::string& relative_txt, int seed, std::string text,
                       std::string label) {
  ScriptRun r;
  r.label = std::move(label);
  r.name = TestNameOf(relative_txt);
  r.text = std::move(text);
  r.stem = fs::path(relative_txt).stem().string();
  r.seed = seed;
  r.answers = FileText(Replaced(relative_txt, ".txt", ".answers"));
  r.transcript = FileText(Replaced(relative_txt, ".txt", ".transcript"));
  return r;
}

int SeedOf(const Fence& f) {
  const auto seed = f.attributes.find("seed");
  return seed == f.attributes.end() ? -1 : std::stoi(seed->second);
}

std::string WhereIs(const Fence& f) {
  return f.guide + ":" + std::to_string(f.line);
}

std::optional<std::string> FenceNamed(const std::vector<Fence>& fences, const std::string& name) {
  for (const Fence& f : fences) {
    const auto n = f.attributes.find("name");
    if (n != f.attributes.end() && n->second == name) return f.text;
  }
  return std::nullopt;
}

// A demonstration program with its answers and transcript in the guide.
ScriptRun RunOfDemo(const std::vector<Fence>& fences, const Fence& f) {
  ScriptRun r;
  r.stem = f.attributes.at("name");
  r.label = WhereIs(f);
  r.name = TestNameOf(f.guide + "_" + r.stem);
  r.text = f.text;
  r.seed = SeedOf(f);
  r.answers = FenceNamed(fences, r.stem + ".answers");
  r.transcript = FenceNamed(fences, r.stem + ".transcript");
  const auto check = f.attributes.find("check");
  r.check_silent = check != f.attributes.end() && check->second == "silent";
  return r;
}

std::vector<ScriptRun> GuidePrograms() {
  std::vector<ScriptRun> runs;
  for (const char* guide : kDocuments) {
    const std::vector<Fence> fences = FencesOf(guide);
    for (const Fence& f : fences) {
      if (f.language != "lns") continue;
      if (f.attributes.count("file")) {
        runs.push_back(RunOfExample(f.attributes.at("file"), SeedOf(f), f.text, WhereIs(f)));
        runs.back().name = TestNameOf(std::string(guide) + "_" + runs.back().stem);
      } else if (f.attributes.count("name")) {
        runs.push_back(RunOfDemo(fences, f));
      }
    }
  }
  return runs;
}

std::vector<std::string> ExampleFiles(const std::string& extension) {
  std::vector<std::string> files;
  const fs::path root = fs::path(SOURCE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(root / "examples")) {
    if (e.is_regular_file() && e.path().extension() == extension) {
      files.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<ScriptRun> ExamplePrograms() {
  std::vector<ScriptRun> runs;
  for (const std::string& txt : ExampleFiles(".txt")) {
    runs.push_back(
        RunOfExample(txt, kExampleSeed, ReadFile(std::string(SOURCE_DIR) + "/" + txt), txt));
  }
  return runs;
}

ProcessResult Lns(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv = LnsCommand();
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, dir);
}

// Packs the text source in a fresh directory; gives the script file's name there.
std::string Packed(const ScriptRun& r, const std::string& dir) {
  WriteFile(dir + "/" + r.stem + ".txt", r.text);
  const ProcessResult pack = Lns({"pack", r.stem + ".txt"}, dir);
  EXPECT_EQ(pack.status, 0) << r.label << ": " << pack.err;
  return r.stem + ".LNS";
}

void ExpectRunGivesTranscript(const ScriptRun& r, const std::string& dir,
                              const std::string& script) {
  ASSERT_TRUE(r.answers) << r.label << ": its answers are missing";
  ASSERT_TRUE(r.transcript) << r.label << ": its transcript is missing";
  const std::string answers = dir + "/" + r.stem + ".answers";
  WriteFile(answers, *r.answers);
  const ProcessResult run =
      Lns({"run", "--answers=" + answers, "--seed=" + std::to_string(r.seed), script}, dir);
  EXPECT_EQ(run.out, *r.transcript) << r.label << " (stderr: " << run.err << ")";
  EXPECT_EQ(run.status, 0) << r.label << ": " << run.err;
}

void ExpectCheckSilent(const std::string& label, const std::string& dir,
                       const std::string& script) {
  const ProcessResult check = Lns({"check", script}, dir);
  EXPECT_EQ(check.out + check.err, "") << label;
  EXPECT_EQ(check.status, 0) << label;
}

class Program : public ::testing::TestWithParam<ScriptRun> {};

TEST_P(Program, RunsAsItsTranscriptShows) {
  const ScriptRun& r = GetParam();
  ASSERT_GE(r.seed, 0) << r.label << ": the fence names no seed=";
  const std::string dir = MakeTempDir();
  const std::string script = Packed(r, dir);
  ExpectRunGivesTranscript(r, dir, script);
  if (r.check_silent) ExpectCheckSilent(r.label, dir, script);
  // The text itself, as an author runs and checks it before packing.
  const std::string text = r.stem + ".txt";
  ExpectRunGivesTranscript(r, dir, text);
  if (r.check_silent) ExpectCheckSilent(r.label + " as text", dir, text);
}

std::string NameOf(const ::testing::TestParamInfo<ScriptRun>& info) {
  return info.param.name;
}

void PrintTo(const ScriptRun& r, std::ostream* os) {
  *os << r.label;
}

INSTANTIATE_TEST_SUITE_P(Guide, Program, ::testing::ValuesIn(GuidePrograms()), NameOf);
INSTANTIATE_TEST_SUITE_P(Examples, Program, ::testing::ValuesIn(ExamplePrograms()), NameOf);

TEST(Guide, ShowsThreeProgramsAndOnlyTheTextOfTheFilesItNames) {
  for (const char* guide : kGuides) {
    int programs = 0;
    for (const Fence& f : FencesOf(guide)) {
      const auto file = f.attributes.find("file");
      if (file == f.attributes.end()) continue;
      if (f.language == "lns") ++programs;
      const std::string path = std::string(SOURCE_DIR) + "/" + file->second;
      ASSERT_TRUE(fs::exists(path)) << guide << ":" << f.line << ": no file " << file->second;
      EXPECT_EQ(f.text, ReadFile(path))
          << guide << ":" << f.line << " differs from " << file->second;
    }
    EXPECT_GE(programs, 3) << guide << ": fewer than three programs marked ```lns file=...";
  }
}

// A script file in examples/ is its text source packed, and runs the same.
TEST(Examples, ScriptFilesArePackedFromTheirTextAndRunTheSame) {
  for (const std::string& lns : ExampleFiles(".LNS")) {
    const std::string txt = Replaced(lns, ".LNS", ".txt");
    ASSERT_TRUE(fs::exists(std::string(SOURCE_DIR) + "/" + txt)) << lns << ": no " << txt;
    const ScriptRun r =
        RunOfExample(txt, kExampleSeed, ReadFile(std::string(SOURCE_DIR) + "/" + txt), lns);
    const std::string dir = MakeTempDir();
    const std::string packed = Packed(r, dir);
    EXPECT_EQ(ReadFile(dir + "/" + packed), ReadFile(std::string(SOURCE_DIR) + "/" + lns)) << lns;
    const std::string original = r.stem + "-original/" + r.stem + ".LNS";
    fs::create_directory(dir + "/" + r.stem + "-original");
    fs::copy_file(std::string(SOURCE_DIR) + "/" + lns, dir + "/" + original);
    ExpectRunGivesTranscript(r, dir, original);
    ExpectCheckSilent(lns, dir, original);
  }
}

}  // namespace
