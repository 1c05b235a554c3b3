// Fuzz target: the whole command line in-process, as the program runs it,
// against a small script, its text and an answers file in a directory of its
// own, which is made afresh for every input. The input is the argument vector:
// words separated by NUL bytes; a word that is one byte below 0x20 stands for
// that entry of the word list below (commands, options and the files of the
// directory), any other word is taken as it is, except that it cannot name a
// file outside the directory (slashes become underscores, ".." loses its
// second dot). A run always uses the batch front end; standard input reads
// nothing. The command must return an exit status of 0, 1 or 2.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "fuzz/fuzz_check.h"
#include "lang/script_file.h"

namespace {

namespace fs = std::filesystem;
using lns::fuzz::Check;

constexpr const char* kWords[] = {
    "run",       "check",        "pack",        "unpack",
    "--help",    "--version",    "--ui=batch",  "--answers=answers.txt",
    "--answers", "answers.txt",  "Sample.LNS",  "Sample.txt",
    "--trace",   "--transcript", "out.json",    "--max-steps",
    "3",         "--seed",       "--title",     "--encoding",
    "UTF-8",     "CP932",        "-o",          "out.LNS",
    "-",         "--list",       "--numbered",  "-h",
    "--",        "UTF-16LE",     "Missing.LNS", "help",
    "renumber",  "--inserted=1", "--deleted=2,1", "--since",
};
constexpr size_t kMaxWords = 32;

constexpr const char* kScript[] = {
    "B = InputBox(Name?)",
    "Msgbox B",
    "A = MsgBox(Again?, 4)",
    "If A = 6 Then",
    "Go to 1",
    "End If",
    "Do",
    "C = C + 1",
    "If C = 3 Then",
    "Exit Do",
    "End If",
    "Loop",
    "Msgbox C",
};
constexpr const char* kAnswers = "Taro\nyes\nHanako\nno\n";

fs::path& Home() {
  static fs::path home;
  return home;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  Check(out.good(), "cannot write " + path.string());
}

// The directory with the script, its text and the answers, nothing else.
void MakeHome() {
  std::error_code ec;
  fs::remove_all(Home(), ec);
  fs::create_directory(Home(), ec);
  Check(!ec, "cannot make " + Home().string());
  std::string script, text;
  for (const char* line : kScript) {
    script += lns::TextRecord(line);
    text += std::string(line) + "\n";
  }
  WriteFile(Home() / "Sample.LNS", script + lns::TextRecord("End!"));
  WriteFile(Home() / "Sample.txt", text);
  WriteFile(Home() / "answers.txt", kAnswers);
}

// A word as it may stand in the vector: naming nothing outside the directory.
std::string Confined(std::string word) {
  for (char& c : word) {
    if (c == '/' || c == '\\') c = '_';
  }
  for (size_t at; (at = word.find("..")) != std::string::npos;) word[at + 1] = '_';
  return word;
}

std::vector<std::string> WordsOf(std::string_view input) {
  std::vector<std::string> words;
  while (!input.empty() && words.size() < kMaxWords) {
    const size_t end = input.find('\0');
    const std::string_view word = input.substr(0, end);
    if (word.size() == 1 && uint8_t(word[0]) < std::size(kWords)) {
      words.emplace_back(kWords[uint8_t(word[0])]);
    } else {
      words.push_back(Confined(std::string(word)));
    }
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return words;
}

bool IsToolOrTopOption(const std::string& word) {
  for (const char* known : {"check", "pack", "unpack", "renumber", "help", "version", "--help", "-h", "--version", "-V"}) {
    if (word == known) return true;
  }
  return false;
}

// Every front end other than batch would wait for a person: a run always has
// --ui=batch, and no other --ui.
void Batch(std::vector<std::string>& words) {
  for (std::string& w : words) {
    if (w.starts_with("--ui")) w = "--ui=batch";
  }
  if (words.empty() || !IsToolOrTopOption(words.front())) {
    words.insert(words.begin() + (!words.empty() && words.front() == "run"), "--ui=batch");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/lns-command-fuzz-XXXXXX";
  Check(mkdtemp(pattern) != nullptr, "cannot make a temporary directory");
  Home() = pattern;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const int nothing = open("/dev/null", O_RDONLY);
  Check(nothing >= 0 && dup2(nothing, STDIN_FILENO) >= 0,
        "cannot read standard input from /dev/null");
  close(nothing);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Home(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words =
      WordsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  Batch(words);
  std::vector<char*> argv{const_cast<char*>("Sample")};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  MakeHome();
  const int back = open(".", O_RDONLY | O_DIRECTORY);
  Check(back >= 0 && chdir(Home().c_str()) == 0, "cannot enter " + Home().string());
  const int status = lns::RunCommandLine(int(argv.size() - 1), argv.data());
  std::fflush(stdout);
  Check(fchdir(back) == 0, "cannot go back to the starting directory");
  close(back);
  Check(status >= 0 && status <= 2, "exit status " + std::to_string(status));
  return 0;
}
