// The dialogs of a debugged run shown in the client's terminal: the adapter
// listens on 127.0.0.1 and has the client run `lns dap --terminal=PORT`
// there (runInTerminal); that program connects, proves itself with the
// token the adapter put in its environment, shows each dialog it is sent
// with the terminal front end and sends back the answer. One JSON object a
// line each way.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "base/failure.h"
#include "lang/machine.h"

namespace lns {

/// The environment variable that carries the token to the terminal.
inline constexpr const char* kTerminalTokenVariable = "LNS_DAP_TOKEN";

/// A fresh token that no one else can guess.
std::string NewTerminalToken();

/// The line that asks the terminal for a dialog.
std::string TerminalDialogLine(const DialogRequest& dialog, const Text& caption);

/// What a line from the terminal says: the answer, or the failure that the
/// terminal front end raised (its input ended, say); nothing for a line that
/// does not read.
std::optional<std::variant<DialogAnswer, RunError>> TerminalAnswerOf(const std::string& line);

/// Shows the dialogs of the adapter listening on 127.0.0.1:`port` in this
/// terminal, until the adapter closes the connection; the exit status.
int ShowTerminalDialogs(int port);

}  // namespace lns
