// The adapter's side of the terminal that shows a debugged run's dialogs
// (debug_adapter/terminal_dialogs.h): the thread that waits for it to connect
// and reads what it sends.
#pragma once

#include <memory>
#include <string>

#include "debug_adapter/connections.h"
#include "debug_adapter/inbox.h"

namespace lns {

/// Waits, on a thread of its own, for the first connection to `listener`
/// whose first line is `token`: that one is the terminal. Hands `inbox` the
/// connection (kTerminalConnected), each line it sends after (kTerminal) and
/// its end (kTerminalEnded).
void ListenForTerminal(std::shared_ptr<Listener> listener, std::string token,
                       std::shared_ptr<Inbox> inbox);

}  // namespace lns
