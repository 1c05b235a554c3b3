// lns: runs .LNS scripts, and the tools that go with them.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/codec.h"
#include "base/failure.h"
#include "base/messages.h"
#include "base/path_text.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#ifdef _WIN32
#include "cli/file_association.h"
#endif
#include "cli/near_miss.h"
#include "cli/platform.h"
#include "cli/usage_error.h"
#include "lns_version.h"
#include "ui/checked_output.h"

namespace {

namespace fs = std::filesystem;
using lns::Format;
using lns::Tr;
using lns::TrLater;

// The words of CLI11's help, translated where the help is made.
constexpr const char* kHelpLabels[] = {TrLater("Usage"), TrLater("OPTIONS"), TrLater("SUBCOMMAND"),
                                       TrLater("SUBCOMMANDS"), TrLater("REQUIRED")};
[[maybe_unused]] constexpr const char* kHelpGroups[] = {TrLater("Options"), TrLater("Subcommands"),
                                                        TrLater("Positionals")};

lns::CommandRun AddHelpCommand(CLI::App& command, const lns::CommandContext& context);
lns::CommandRun AddVersionCommand(CLI::App& command, const lns::CommandContext& context);

// The commands, in the order the help lists them.
constexpr lns::Command kCommandTable[] = {
    {.name = "run",
     .summary = TrLater("Run a script file or a text source"),
     .add = lns::AddRunCommand,
     .reports_own_writes = true},
    {"check",
     TrLater("Report what each line of a script runs as, what is certain to stop the run and what "
             "is probably a mistake"),
     lns::AddCheckCommand},
    {"pack", TrLater("Write a script file from a text file, one script line per text line"),
     lns::AddPackCommand},
    {"unpack", TrLater("Print the lines of a script file as UTF-8 text"), lns::AddUnpackCommand},
    {"renumber",
     TrLater("Rewrite the Go to targets of a text source after lines were inserted or deleted, so "
             "that each still names the same line"),
     lns::AddRenumberCommand},
    {"lsp",
     TrLater("Serve an editor over the Language Server Protocol on standard input and output"),
     lns::AddLanguageServerCommand},
#ifndef __EMSCRIPTEN__
    {"dap",
     TrLater("Serve a debugger over the Debug Adapter Protocol on standard input and output"),
     lns::AddDapCommand},
#endif
    {.name = "help",
     .summary = TrLater("Print this help, or the help of COMMAND"),
     .add = AddHelpCommand,
     .takes_version_option = false},
    {.name = "version",
     .summary = TrLater("Print the version"),
     .add = AddVersionCommand,
     .takes_version_option = false},
};

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const lns::Command& command : kCommandTable) names.emplace_back(command.name);
  return names;
}

const std::vector<std::string> kCommands = CommandNames();

bool IsCommandOrTopOption(const std::string& arg) {
  for (const char* known : {"--help", "-h", "--version", "-V"}) {
    if (arg == known) return true;
  }
  return std::find(kCommands.begin(), kCommands.end(), arg) != kCommands.end();
}

// How "lns WORD" tells a command from a FILE when WORD is neither a command
// nor a file that exists: a word of letters alone that misses a command's name
// by a letter or two is taken for that command mistyped; any other word is a
// FILE, whose run then says that it cannot be read.
std::optional<std::string> MistypedCommand(const std::string& word) {
  if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      })) {
    return std::nullopt;
  }
  std::error_code ec;
  if (fs::exists(lns::PathFromUtf8(word), ec)) return std::nullopt;
  return lns::NearMiss(word, kCommands);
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

// The report of a failed write to standard output.
void SayCannotWriteStandardOutput(int error_number) {
  const std::string report =
      "lns: " + Format(Tr("cannot write standard output: {1}"), lns::SystemReason{error_number});
  lns::WriteToStandardError(report + "\n");
}

// Standard output is written whole or the command fails: every write is
// checked where it is made (WriteOut), the last ones here in the flush.
int FlushStandardOutput(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  SayCannotWriteStandardOutput(errno);
  return 1;
}

// The help: the top one lists the run's options after the commands, since
// "lns FILE" takes them; operands show their name alone.
class Help : public CLI::Formatter {
 public:
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
    std::string text = CLI::Formatter::make_subcommands(app, mode);
    if (app->get_parent() != nullptr || mode != CLI::AppFormatMode::Normal) return text;
    const CLI::App* run = app->get_subcommand_ptr("run").get();
    return text + make_group(Tr("Run options (lns [run] [OPTIONS] [FILE])"), false,
                             run->get_options([run](const CLI::Option* opt) {
                               return opt->nonpositional() && opt != run->get_help_ptr() &&
                                      opt != run->get_version_ptr();
                             }));
  }
  // The groups that CLI11 names itself, in the user's language.
  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> opts) const override {
    return CLI::Formatter::make_group(Tr(group.c_str()), is_positional, std::move(opts));
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_positional() ? "" : CLI::Formatter::make_option_opts(opt);
  }
};

// The options that `command` knows, as they are written, for suggestions.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* opt : command.get_options()) {
    for (const std::string& s : opt->get_snames()) names.push_back("-" + s);
    for (const std::string& l : opt->get_lnames()) names.push_back("--" + l);
  }
  return names;
}

// The command that the command line chose (the deepest one that was given).
const CLI::App& ChosenCommand(const CLI::App& app) {
  const std::vector<CLI::App*> given = app.get_subcommands();
  return given.empty() ? app : *given.front();
}

// What is wrong with the words that no option or operand took: the first
// unknown option (with a suggestion), else the first word too many. The
// parser leaves the "--" that ends the options among them.
std::optional<std::string> LeftOverProblem(const CLI::App& command) {
  std::vector<std::string> left = command.remaining();
  const auto end_of_options = std::find(left.begin(), left.end(), "--");
  for (auto word = left.begin(); word != end_of_options; ++word) {
    if (word->size() < 2 || (*word)[0] != '-') continue;
    const std::string option = word->substr(0, word->find('='));
    return Format(Tr("unknown option '{1}'"), option) +
           lns::DidYouMean(option, OptionNames(command));
  }
  if (end_of_options != left.end()) left.erase(end_of_options);
  if (left.empty()) return std::nullopt;
  std::string operand;
  for (const CLI::Option* opt : command.get_options()) {
    if (opt->get_positional()) operand = opt->get_name();
  }
  if (operand.empty()) {
    return Format(Tr("unexpected argument '{1}' ({2} takes no argument)"), left.front(),
                  command.get_name());
  }
  return Format(Tr("unexpected argument '{1}' ({2} takes one {3})"), left.front(),
                command.get_name(), operand);
}

// A parser error as lns says it: the option or operand that is wrong, and why.
std::string UsageMessageOf(const CLI::ParseError& e, const CLI::App& app) {
  const CLI::App& command = ChosenCommand(app);
  const std::string what = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    for (const CLI::Option* opt : command.get_options()) {
      if (opt->get_positional() && opt->get_required() && opt->count() == 0) {
        return Format(Tr("{1} needs a {2}"), command.get_name(), opt->get_name());
      }
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    return Format(Tr("{1} needs a value"), what.substr(0, what.find(':')));
  }
  return what;
}

// "lns help encodings": the table of encoding names, with what the platform
// converter adds to it.
std::string EncodingsHelp() {
  std::string help = std::string(Tr("The encodings that lns knows by the same names on every "
                                    "system, converted to the same bytes everywhere (the names "
                                    "in any letter case):")) +
                     "\n\n";
  for (const lns::EncodingName& e : lns::EncodingNames()) {
    std::string name(e.name);
    name.resize(std::max<size_t>(name.size(), 10), ' ');
    help += "  " + name + Tr(e.description) + "\n";
    if (e.aliases.empty()) continue;
    std::string aliases;
    for (const char c : e.aliases) aliases += c == ',' ? std::string(", ") : std::string(1, c);
    help += "            " + Format(Tr("also {1}"), aliases) + "\n";
  }
  return help + "\n" +
         Tr("--encoding (the script file's code page) takes the code pages and UTF-8; --from (a "
            "text source's encoding) and --answers-encoding also take UTF-16.") +
         "\n" + lns::PlatformEncodingsNote() + "\n";
}

// "lns help [COMMAND]": the help of the program or of one command.
int ShowHelp(const CLI::App& app, const std::string& topic) {
  const CLI::FormatterBase& help = *app.get_formatter();
  if (topic.empty()) {
    lns::WriteOut(stdout, help.make_help(&app, app.get_name(), CLI::AppFormatMode::Normal));
    return 0;
  }
  if (topic == "encodings") {
    lns::WriteOut(stdout, EncodingsHelp());
    return 0;
  }
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() != topic) continue;
    lns::WriteOut(
        stdout, help.make_help(command, app.get_name() + " " + topic, CLI::AppFormatMode::Normal));
    return 0;
  }
  return lns::UsageError(Format(Tr("unknown command '{1}'"), topic) +
                         lns::DidYouMean(topic, kCommands));
}

// The names of the commands as the help lists them: "run, check, ... or version".
std::string CommandList() {
  std::string list;
  for (size_t i = 0; i + 1 < kCommands.size(); ++i) {
    list += (i == 0 ? "" : Tr(", ")) + kCommands[i];
  }
  return Format(Tr("{1} or {2}"), list, kCommands.back());
}

lns::CommandRun AddHelpCommand(CLI::App& command, const lns::CommandContext& context) {
  auto topic = std::make_shared<std::string>();
  command.add_option(
      "COMMAND", *topic,
      Format(Tr("{1}; or encodings, for the names of the encodings"), CommandList()));
  return [topic, &app = context.app] { return ShowHelp(app, *topic); };
}

lns::CommandRun AddVersionCommand(CLI::App&, const lns::CommandContext& context) {
  return [version = context.version] {
    lns::WriteOut(stdout, version + "\n");
    return 0;
  };
}

int RunParsedCommand(std::vector<std::string> args, const std::string& program_name) {
  if (const std::string* arg = OptionWithoutValue(args)) {
    return lns::UsageError(Format(Tr("{1} needs a value after the '='"), *arg));
  }
  CLI::App app{
      std::string(Tr(
          "lns runs .LNS scripts: line-oriented scripts that talk to their user through message, "
          "question and input dialogs.\n\n"
          "  lns                  runs NAME.LNS from the current directory, NAME being the name "
          "the "
          "program was invoked as\n"
          "  lns FILE             the same as lns run FILE\n\n"
          "FILE is a script file when its name ends in .LNS (any letter case); any other name is a "
          "text source (UTF-8, or UTF-16 with a byte-order mark, or --from=NAME), run and checked "
          "as the script file that lns pack makes of it.\n"
          "The author's loop: edit Game.txt, lns check Game.txt, lns Game.txt, then lns pack "
          "Game.txt to ship Game.LNS.\n"))
#ifdef _WIN32
          + Tr("\nlns.exe is the desktop program: double-click it or drop a script on it, and it "
               "shows "
               "the dialogs without a console window. lnsc.exe is the same program for cmd and "
               "PowerShell, which wait for it and show what it writes: use it for check, pack, "
               "unpack, "
               "--help, --ui=batch and --ui=tty.\n") +
          Tr("lnsc.exe --register makes .LNS files open with lns.exe when double-clicked, for "
             "you alone (no administrator needed); lnsc.exe --unregister undoes it.\n")
#endif
          ,
      lns::CommandName()};
  const std::string version =
      std::string("lns ") + LNS_VERSION + "\n" + LNS_COPYRIGHT + "; " + LNS_LICENSE;
  auto help_format = std::make_shared<Help>();
  for (const char* label : kHelpLabels) {
    help_format->label(label, Tr(label));
  }
  app.formatter(help_format);
  app.set_help_flag("-h,--help", Tr("Print this help message and exit"));
  app.set_version_flag("-V,--version", version, Tr("Display program version information and exit"));
  app.require_subcommand(1);
  app.allow_extras();  // each command says what it did not take (LeftOverProblem)

  const lns::CommandContext context{app, program_name, version};
  // A command line that names a command needs that command's part alone (the
  // words after a command are its own); the help and the top options need all.
  const std::string& first = args.front();
  const bool whole = first == "help" || first.starts_with('-');
  struct Added {
    const lns::Command* row;
    CLI::App* command;
    lns::CommandRun run;
  };
  std::vector<Added> added;  // in the table's order
  for (const lns::Command& row : kCommandTable) {
    if (!whole && first != row.name) continue;
    CLI::App* command = app.add_subcommand(row.name, Tr(row.summary));
    added.push_back({&row, command, row.add(*command, context)});
    if (row.takes_version_option) {
      command->set_version_flag("-V,--version", version,
                                Tr("Display program version information and exit"));
    }
  }

  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() != 0) return lns::UsageError(UsageMessageOf(e, app));
    // Help and version go to standard output through the checked writes.
    std::ostringstream out;
    app.exit(e, out, std::cerr);
    lns::WriteOut(stdout, out.str());
    return FlushStandardOutput(0);
  }
  if (std::optional<std::string> problem = LeftOverProblem(ChosenCommand(app))) {
    return lns::UsageError(*problem);
  }
  for (const Added& a : added) {
    if (!*a.command) continue;
    const int status = a.run();
    return a.row->reports_own_writes ? status : FlushStandardOutput(status);
  }
  return 2;
}

}  // namespace

int lns::RunCommandLine(int argc, char** argv) {
  lns::PrepareStandardStreams();
  lns::UseUserLanguage(lns::MessageCatalogueDir());
  const std::string program_name = lns::ProgramBaseName(argc > 0 ? argv[0] : nullptr);

  // "lns" alone and "lns SCRIPT" (or run options first) are the run command.
  std::vector<std::string> args = lns::ProgramArguments(argc, argv);
#ifdef _WIN32
  // The file association, for set-ups that script it; each takes nothing more.
  for (const char* option : {"--register", "--unregister"}) {
    if (args.empty() || args.front() != option) continue;
    if (args.size() > 1) {
      return lns::UsageError(
          Format(Tr("unexpected argument '{1}' ({2} takes no argument)"), args[1], option));
    }
    return args.front() == "--register" ? lns::RegisterScriptFiles() : lns::UnregisterScriptFiles();
  }
#endif
  if (!args.empty() && !IsCommandOrTopOption(args.front())) {
    if (std::optional<std::string> command = MistypedCommand(args.front())) {
      return lns::UsageError(Format(Tr("unknown command '{1}'"), args.front()) +
                             Format(Tr(" (did you mean '{1}'?)"), *command));
    }
  }
  if (args.empty() || !IsCommandOrTopOption(args.front())) args.insert(args.begin(), "run");

  try {
    return RunParsedCommand(std::move(args), program_name);
  } catch (const lns::WriteError& e) {
    SayCannotWriteStandardOutput(e.error_number());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "lns: %s\n", Tr("out of memory"));
    return 1;
  }
}

int lns::CloseStandardOutput(int status) {
  if (std::ferror(stdout)) {
    // Reported where it failed; what is left in the buffer goes nowhere.
    lns::DiscardBuffered(stdout);
    std::fclose(stdout);
    return status == 0 ? 1 : status;
  }
  const bool flushed = std::fflush(stdout) == 0;
  int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (flushed && closed) return status;
  // A standard output that leads nowhere (closed by the starter, or none at
  // all for a program started from Explorer) fails to close; when everything
  // was written that is no failure: nothing was written to it.
  if (flushed && errno == EBADF) return status;
  if (flushed) error = errno;
  SayCannotWriteStandardOutput(error);
  return 1;
}
