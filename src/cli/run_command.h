// The run command: options, front end, transcript and exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace lns {

struct RunOptions {
  std::string ui = "auto";
  std::string answers;
  std::optional<std::string> title;
  std::string encoding = "CP932";
  std::string from = "UTF-8";  // a text source's encoding, when no byte-order mark names it
  std::optional<uint64_t> seed;
  bool trace = false;
  std::string transcript;
  std::optional<uint64_t> max_steps;
  std::string script;
};

/// Adds the run options (and the optional SCRIPT operand) to a command.
void AddRunOptions(CLI::App& command, RunOptions& options);

/// Runs a script; `program_name` is the base name the program was invoked as,
/// for the rule that picks NAME.LNS when no script is given. Returns the exit status.
int RunCommand(const RunOptions& options, const std::string& program_name);

}  // namespace lns
