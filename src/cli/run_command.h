// The run command: options, front end, transcript and exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/codec.h"
#include "lang/run_loop.h"

namespace lns {

struct RunOptions {
  std::string ui = "auto";
  std::string answers;
  std::optional<std::string> title;
  std::string encoding = "CP932";
  std::string
      from;  // a text source's encoding when no byte-order mark names it; "": its bytes decide
  std::string
      answers_encoding;  // "": UTF-8, or what RedirectedAnswersEncoding says for standard input
  std::optional<uint64_t> seed;
  bool trace = false;
  std::string transcript;
  std::optional<uint64_t> max_steps;
  std::string script;
};

/// What lns check says about the line whose statement stopped the run, one
/// text per finding (in the language of the scope, InEnglish); nothing for a
/// failure that is not the line's own (an answer, a signal, the memory).
std::vector<std::string> ExplanationOf(const Outcome& outcome, const ProgramList& program);

/// The whole report in English (the transcript's): the outcome's message,
/// then the explanation's lines.
std::string WholeReport(const Outcome& outcome, const std::vector<std::string>& explanation);

/// Loads a script given as bytes into the machine, a script file or a text
/// source as IsScriptFile tells them apart by `name` (as the user named it;
/// none for standard input). A failure to load, or a text source's refusal (its
/// first problem; the others in `more`), in `load_failure`.
void LoadBytes(Machine& machine, const Text& caption, std::string_view bytes,
               const std::optional<std::string>& name, Codec& codec, const RunOptions& options,
               std::optional<Outcome>& load_failure, std::vector<Bilingual>& more);

/// Adds the run options (and the optional SCRIPT operand) to a command.
void AddRunOptions(CLI::App& command, RunOptions& options);

/// Runs a script; `program_name` is the base name the program was invoked as,
/// for the rule that picks NAME.LNS when no script is given. Returns the exit status.
int RunCommand(const RunOptions& options, const std::string& program_name);

}  // namespace lns
