// lns dap: a debug adapter over the Debug Adapter Protocol (the base
// protocol's framing, as the language server's). It launches one run at a
// time, as the command makes it (the launcher), and lets the debugger
// (debugger/) drive it: breakpoints, stepping, the variables and the runner's
// state, failures as exceptions. Dialogs are answered by the run's front end
// when it answers at once (an answers file, the desktop), else in the debug
// console (evaluate) or in the client's terminal (runInTerminal, where
// `lns dap --terminal=PORT` shows them).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/messages.h"
#include "lang/run_loop.h"
#include "language_server/message_framing.h"
#include "ui/front_end.h"
#include "ui/transcript.h"

namespace lns {

/// How a launch asks for its run, from the launch request's arguments.
struct LaunchSettings {
  std::string program;  // a script file or a text source, as lns run takes it
  std::optional<std::string> title;
  std::string encoding = kDefaultEncoding;
  std::string from = "UTF-8";
  std::optional<uint64_t> seed;
  std::string answers;     // a file: the batch front end's answers
  std::string ui;          // "console" (the default), "gui" or "tty"
  std::string transcript;  // a file for the transcript records; empty: none
  bool trace = false;      // a line record in the transcript as each line starts
  std::optional<uint64_t> max_steps;
  bool stop_on_entry = false;
};

/// A run that the command has made ready: the script loaded into the
/// machine (or why it did not load), the front end and the transcript.
class LaunchedRun {
 public:
  virtual ~LaunchedRun() = default;

  Machine* machine = nullptr;
  /// The front end that answers each dialog at once (answers, the desktop);
  /// nullptr when the adapter asks (the console, the terminal).
  FrontEnd* answering = nullptr;
  /// Where the records go; nullptr for no transcript.
  Transcript* transcript = nullptr;
  /// The failure that loading ended with, and a refused text's further lines.
  std::optional<Outcome> load_failure;
  std::vector<Bilingual> refusal;
  /// The script as the client named it, and its lines for the client's view.
  std::string path;
};

/// Makes a run ready for `settings`; nullptr and the reason in `refusal`
/// when the settings cannot be taken (a front end that cannot be had, an
/// unknown code page, a transcript over an input).
using Launcher = std::function<std::unique_ptr<LaunchedRun>(const LaunchSettings& settings,
                                                            std::string& refusal)>;

/// Takes the bytes of each framed message the adapter sends.
using FramedWriter = std::function<void(std::string_view framed)>;

/// The command that shows a run's dialogs in the client's terminal, before
/// its --terminal=PORT: the running lns and "dap".
using TerminalCommand = std::vector<std::string>;

/// Serves one client on `in` and `out` until it disconnects or its input
/// ends; the status to exit with.
int ServeDebugAdapter(ByteSource in, FramedWriter out, const Launcher& launch,
                      const TerminalCommand& terminal);

}  // namespace lns
