// lns: runs .LNS scripts, and the tools that go with them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/failure.h"
#include "cli/command_line.h"
#include "cli/platform.h"
#include "cli/run_command.h"
#include "cli/tool_commands.h"
#include "lns_version.h"
#include "ui/checked_output.h"

namespace {

bool IsCommandOrTopOption(const std::string& arg) {
  for (const char* known : {"run", "check", "pack", "unpack", "--help", "-h", "--version"}) {
    if (arg == known) return true;
  }
  return false;
}

// "--name=" with nothing after the sign: CLI11 would take the next argument as
// the value (the script as the transcript), so it is refused before parsing.
const std::string* OptionWithoutValue(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg.starts_with("--") && arg.find('=') == arg.size() - 1) return &arg;
  }
  return nullptr;
}

// Standard output is written whole or the command fails: every write is
// checked where it is made (WriteOut), the last ones here in the flush.
int FlushStandardOutput(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "lns: cannot write standard output: %s\n", std::strerror(errno));
  return 1;
}

int RunParsedCommand(std::vector<std::string> args, const std::string& program_name) {
  if (const std::string* arg = OptionWithoutValue(args)) {
    lns::WriteToStandardError("lns: " + *arg + " needs a value after the '='\n");
    return 2;
  }

  CLI::App app{
      "lns runs .LNS scripts: line-oriented scripts that talk to their user through message, "
      "question and input dialogs.\n\n"
      "  lns                  runs NAME.LNS from the current directory, NAME being the name the "
      "program was invoked as\n"
      "  lns FILE             the same as lns run FILE\n\n"
      "FILE is a script file when its name ends in .LNS (any letter case); any other name is a "
      "text source (UTF-8, or UTF-16 with a byte-order mark, or --from=NAME), run and checked "
      "as the script file that lns pack makes of it.\n"
      "The author's loop: edit Game.txt, lns check Game.txt, lns Game.txt, then lns pack "
      "Game.txt to ship Game.LNS.\n"
#ifdef _WIN32
      "\nlns.exe is the desktop program: double-click it or drop a script on it, and it shows "
      "the dialogs without a console window. lnsc.exe is the same program for cmd and "
      "PowerShell, which wait for it and show what it writes: use it for check, pack, unpack, "
      "--help, --ui=batch and --ui=tty.\n"
#endif
      ,
      "lns"};
  app.set_version_flag("--version", std::string("lns ") + LNS_VERSION);
  app.require_subcommand(1);

  lns::RunOptions run_options;
  CLI::App* run = app.add_subcommand("run", "Run a script file or a text source");
  lns::AddRunOptions(*run, run_options);
  const lns::ToolCommands tools(app);

  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // Help and version go to standard output through the checked writes.
    std::ostringstream out;
    const int status = app.exit(e, out, std::cerr);
    lns::WriteOut(stdout, out.str());
    return FlushStandardOutput(status == 0 ? 0 : 2);
  }
  // The run checks its own writes, and reports them with the run.
  if (*run) return lns::RunCommand(run_options, program_name);
  return FlushStandardOutput(tools.RunChosen().value_or(2));
}

}  // namespace

int lns::RunCommandLine(int argc, char** argv) {
  lns::PrepareStandardStreams();
  const std::string program_name = lns::ProgramBaseName(argc > 0 ? argv[0] : nullptr);

  // "lns" alone and "lns SCRIPT" (or run options first) are the run command.
  std::vector<std::string> args = lns::ProgramArguments(argc, argv);
  if (args.empty() || !IsCommandOrTopOption(args.front())) args.insert(args.begin(), "run");

  try {
    return RunParsedCommand(std::move(args), program_name);
  } catch (const lns::WriteError& e) {
    std::fprintf(stderr, "lns: cannot write standard output: %s\n",
                 std::strerror(e.error_number()));
    return 1;
  } catch (const std::bad_alloc&) {
    std::fputs("lns: out of memory\n", stderr);
    return 1;
  }
}

int lns::CloseStandardOutput(int status) {
  const bool flushed = std::fflush(stdout) == 0;
  int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (flushed && closed) return status;
  if (flushed) error = errno;
  std::fprintf(stderr, "lns: cannot write standard output: %s\n", std::strerror(error));
  return 1;
}
