// lns: runs .LNS scripts, and the tools that go with them.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/platform.h"
#include "cli/run_command.h"
#include "cli/tool_commands.h"
#include "lns_version.h"

namespace {

bool IsCommandOrTopOption(const std::string& arg) {
  for (const char* known : {"run", "check", "pack", "unpack", "--help", "-h", "--version"}) {
    if (arg == known) return true;
  }
  return false;
}

}  // namespace

int lns::RunCommandLine(int argc, char** argv) {
  lns::PrepareStandardStreams();
  const std::string program_name = lns::ProgramBaseName(argc > 0 ? argv[0] : nullptr);

  // "lns" alone and "lns SCRIPT" (or run options first) are the run command.
  std::vector<std::string> args = lns::ProgramArguments(argc, argv);
  if (args.empty() || !IsCommandOrTopOption(args.front())) args.insert(args.begin(), "run");

  CLI::App app{
      "lns runs .LNS scripts: line-oriented scripts that talk to their user through message, "
      "question and input dialogs.\n\n"
      "  lns                  runs NAME.LNS from the current directory, NAME being the name the "
      "program was invoked as\n"
      "  lns SCRIPT           the same as lns run SCRIPT\n",
      "lns"};
  app.set_version_flag("--version", std::string("lns ") + LNS_VERSION);
  app.require_subcommand(1);

  lns::RunOptions run_options;
  CLI::App* run = app.add_subcommand("run", "Run a script");
  lns::AddRunOptions(*run, run_options);
  const lns::ToolCommands tools(app);

  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : 2;
  }
  if (*run) return lns::RunCommand(run_options, program_name);
  return tools.RunChosen().value_or(2);
}
