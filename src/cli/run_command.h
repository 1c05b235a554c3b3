// The run command: options, front end, transcript and exit status.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/codec.h"
#include "lang/run_loop.h"
#include "tools/run_explanation.h"

namespace lns {

struct RunOptions {
  std::string ui = "auto";
  std::string answers;
  std::optional<std::string> title;
  std::string encoding = kDefaultEncoding;
  std::string from = "UTF-8";  // a text source's encoding, when no byte-order mark names it
  std::optional<uint64_t> seed;
  bool trace = false;
  std::string transcript;
  std::optional<uint64_t> max_steps;
  std::string script;
};

/// Loads a script given as bytes into the machine, a script file or a text
/// source as IsScriptFile tells them apart by `name` (as the user named it;
/// none for standard input). A failure to load, or a text source's refusal (its
/// first problem; the others in `more`), in `load_failure`.
void LoadBytes(Machine& machine, const Text& caption, std::string_view bytes,
               const std::optional<std::string>& name, Codec& codec, const RunOptions& options,
               std::optional<Outcome>& load_failure, std::vector<Bilingual>& more);

/// Closes a file that the command opened.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// What is wrong with the transcript when it names one of the run's inputs
/// (also through a link or under another name), the script at `script` or
/// the answers; nothing when it names none.
std::optional<std::string> TranscriptProblem(const RunOptions& options,
                                             const std::filesystem::path& script);

/// Opens the answers file at `path` (none for "" and "-"); what is wrong with
/// it when it cannot be read.
std::optional<std::string> OpenAnswers(const std::string& path, File& file);

/// Loads the text source at `path` into the machine as the script file that
/// packing it makes; a failure to load, or the refusal, in `load_failure`.
void LoadText(Machine& machine, const Text& caption, const std::string& path, Codec& codec,
              const RunOptions& options, std::optional<Outcome>& load_failure,
              std::vector<Bilingual>& more);

/// Adds the run options (and the optional SCRIPT operand) to a command.
void AddRunOptions(CLI::App& command, RunOptions& options);

/// Runs a script; `program_name` is the base name the program was invoked as,
/// for the rule that picks NAME.LNS when no script is given. Returns the exit status.
int RunCommand(const RunOptions& options, const std::string& program_name);

}  // namespace lns
