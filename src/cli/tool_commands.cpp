// The check, pack and unpack commands: options, files and exit status. The
// work itself is done by the tools library.
#include "cli/tool_commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "host/codec.h"
#include "host/path_text.h"
#include "tools/check.h"
#include "tools/pack.h"
#include "tools/script_load.h"
#include "ui/checked_output.h"
#include "ui/visible_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lns {

namespace fs = std::filesystem;

struct ToolCommands::Options {
  CLI::App* check = nullptr;
  CLI::App* pack = nullptr;
  CLI::App* unpack = nullptr;
  std::string encoding = kDefaultEncoding;
  bool list = false;
  bool numbered = false;
  std::string out;
  std::vector<std::string> scripts;
  std::string text;
};

namespace {

// A path as it may be shown on a terminal.
std::string Shown(const std::string& path) {
  return VisibleText(FromUtf8(path));
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lns: %s\n", message.c_str());
  return 2;
}

bool StdoutIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}

// The text with each line's control characters made visible; the line
// feeds between the lines stay.
std::string VisibleLines(const std::string& text) {
  std::string shown;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) shown += VisibleText(FromUtf8(line)) + "\n";
  return shown;
}

void BinaryStdout() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return !in.bad();
}

// Writes the bytes to a new file beside `out` and renames it over `out`, so
// that `out` is either left as it was or replaced whole.
bool ReplaceFile(const fs::path& out, const std::string& bytes, std::string& why) {
  std::random_device random;
  const fs::path dir = out.has_parent_path() ? out.parent_path() : fs::path(".");
  fs::path temp;
  std::error_code ec;
  do {
    temp = dir / PathFromUtf8("." + Utf8Of(out.filename()) + ".tmp" + std::to_string(random()));
  } while (fs::exists(temp, ec));
  {
    std::ofstream file(temp, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
      fs::remove(temp, ec);
      why = "cannot write " + Utf8Of(temp);
      return false;
    }
  }
  fs::rename(temp, out, ec);
  if (ec) {
    fs::remove(temp, ec);
    why = "cannot replace " + Utf8Of(out) + ": " + ec.message();
    return false;
  }
  return true;
}

int Check(const ToolCommands::Options& o, Codec& codec) {
  bool any_error = false;
  for (const std::string& path : o.scripts) {
    const LoadedScript script = LoadScriptFile(path, codec);
    if (script.failure) {
      WriteOut(stdout, Shown(path) + ": error: " +
                           VisibleText(FromUtf8(LoadFailureText(*script.failure))) + "\n");
      any_error = true;
      continue;
    }
    for (const Finding& f : CheckProgram(script.lines, o.list)) {
      WriteOut(stdout, FormatFinding(Shown(path), f) + "\n");
      any_error |= f.severity == Severity::kError;
    }
  }
  return any_error ? 1 : 0;
}

int Pack(const ToolCommands::Options& o, Codec& codec) {
  std::string text;
  if (!ReadWhole(o.text, text)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", Shown(o.text).c_str());
    return 1;
  }
  fs::path out =
      o.out.empty() ? PathFromUtf8(o.text).replace_extension(".LNS") : PathFromUtf8(o.out);
  std::error_code ec;
  if (o.out != "-" && fs::equivalent(out, PathFromUtf8(o.text), ec)) {
    return UsageError("pack would write over its own input " + Shown(o.text) +
                      "; name another "
                      "file with -o");
  }
  const PackResult packed = PackText(text, codec, o.encoding);
  for (const LineProblem& p : packed.problems) {
    std::fprintf(stderr, "%s:%d: error: %s\n", Shown(o.text).c_str(), p.line, p.message.c_str());
  }
  if (!packed.problems.empty()) return 1;
  if (o.out == "-") {
    BinaryStdout();
    WriteOut(stdout, packed.bytes);
    FlushOut(stdout);
    return 0;
  }
  std::string why;
  if (!ReplaceFile(out, packed.bytes, why)) {
    std::fprintf(stderr, "lns: %s\n", Shown(why).c_str());
    return 1;
  }
  return 0;
}

int Unpack(const ToolCommands::Options& o, Codec& codec) {
  const std::string& path = o.scripts.front();
  const LoadedScript script = LoadScriptFile(path, codec);
  const UnpackResult unpacked = UnpackScript(script, codec, o.encoding, o.numbered);
  // A terminal gets no control characters; a pipe or file gets the lines as they are.
  BinaryStdout();
  const std::string shown = StdoutIsTerminal() ? VisibleLines(unpacked.text) : unpacked.text;
  WriteOut(stdout, shown);
  for (const LineProblem& p : unpacked.problems) {
    if (p.line == 0) {
      std::fprintf(stderr, "%s: error: %s\n", Shown(path).c_str(), p.message.c_str());
    } else {
      std::fprintf(stderr, "%s:%d: error: %s\n", Shown(path).c_str(), p.line, p.message.c_str());
    }
  }
  if (script.failure) {
    std::fprintf(stderr, "%s: error: %s\n", Shown(path).c_str(),
                 VisibleText(FromUtf8(LoadFailureText(*script.failure))).c_str());
  }
  return script.failure || !unpacked.problems.empty() ? 1 : 0;
}

}  // namespace

ToolCommands::ToolCommands(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  o.check = app.add_subcommand("check",
                               "Report what each line of a script runs as, what is "
                               "certain to stop the run and what is probably a mistake");
  o.pack = app.add_subcommand("pack",
                              "Write a script file from a UTF-8 text file, one script "
                              "line per text line");
  o.unpack = app.add_subcommand("unpack", "Print the lines of a script file as UTF-8 text");
  for (CLI::App* c : {o.check, o.pack, o.unpack}) {
    c->add_option("--encoding", o.encoding, "Code page of the script file")
        ->default_val(kDefaultEncoding);
  }
  o.check->add_flag("--list", o.list, "Also note what every line runs as");
  o.check->add_option("SCRIPT", o.scripts, "Script files to check")->required();
  o.pack->add_option("-o", o.out,
                     "The script file to write (- for standard output; default: TEXT with the "
                     "extension .LNS)");
  o.pack->add_option("TEXT", o.text, "UTF-8 text file")->required();
  o.unpack->add_flag("--numbered", o.numbered, "Put each line's number (from 1) before it");
  o.unpack->add_option("SCRIPT", o.scripts, "Script file")->required()->expected(1);
}

ToolCommands::~ToolCommands() = default;

std::optional<int> ToolCommands::RunChosen() const {
  const Options& o = *options_;
  if (!*o.check && !*o.pack && !*o.unpack) return std::nullopt;
  std::unique_ptr<Codec> codec = OpenCodec(o.encoding);
  if (!codec) return UsageError("unknown encoding '" + o.encoding + "'");
  if (*o.check) return Check(o, *codec);
  if (*o.pack) return Pack(o, *codec);
  return Unpack(o, *codec);
}

}  // namespace lns
