// The commands of lns, listed once in kCommandTable (cli/main.cpp): the
// command line registers them in the table's order, the help lists them so,
// and "lns WORD" knows a command, or a command mistyped, by the names there.
#pragma once

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace lns {

/// What a command may need from the program around it.
struct CommandContext {
  const CLI::App& app;       // the whole command line, for the help
  std::string program_name;  // the base name lns was invoked as
  std::string version;       // the text of --version
};

/// Runs a command with what the command line gave it; returns the exit status.
using CommandRun = std::function<int()>;

/// Adds a command's options and operands to its part of the command line;
/// gives back how to run it once the command line has been parsed.
using CommandAdder = CommandRun (*)(CLI::App& command, const CommandContext& context);

/// One command of lns.
struct Command {
  const char* name;
  const char* summary;  // its line in the help (marked with TrLater)
  CommandAdder add;
  bool takes_version_option = true;  // lns COMMAND --version
  bool reports_own_writes = false;   // else standard output is flushed and checked at its end
};

CommandRun AddRunCommand(CLI::App& command, const CommandContext& context);
CommandRun AddCheckCommand(CLI::App& command, const CommandContext& context);
CommandRun AddPackCommand(CLI::App& command, const CommandContext& context);
CommandRun AddUnpackCommand(CLI::App& command, const CommandContext& context);
CommandRun AddRenumberCommand(CLI::App& command, const CommandContext& context);
CommandRun AddLanguageServerCommand(CLI::App& command, const CommandContext& context);
CommandRun AddDapCommand(CLI::App& command, const CommandContext& context);

}  // namespace lns
