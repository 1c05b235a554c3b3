// Waiting for the terminal, and reading its lines.
#include "debug_adapter/terminal_listener.h"

namespace lns {

// Starts a thread that accepts connections one after another until one sends the token as its
// first line, then passes its lines to the inbox until it ends. The thread holds its own shared
// pointers, so listener and inbox live as long as it needs them.
void ListenForTerminal(std::shared_ptr<Listener> listener, std::string token,
                       std::shared_ptr<Inbox> inbox) {
  StartThread([listener, inbox, token] {
    // The first connection that knows the token is the terminal.
    for (;;) {
      std::string why;
      std::shared_ptr<Connection> c = listener->Accept(why);
      if (!c) return;
      std::string buffer;
      char chunk[4096];
      bool proved = false;
      for (;;) {
        const size_t n = c->Read(chunk, sizeof chunk);
        if (n == 0) break;
        buffer.append(chunk, n);
        const size_t end = buffer.find('\n');
        // A read may bring only part of the token line.
        if (end == std::string::npos) continue;
        proved = buffer.substr(0, end) == token;
        // Lines that arrived together with the token stay in the buffer and are handed on before
        // the next read.
        buffer.erase(0, end + 1);
        break;
      }
      if (!proved) continue;
      inbox->Push({Incoming::From::kTerminalConnected, {}, {}, c});
      for (;;) {
        for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
          inbox->Push({Incoming::From::kTerminal, {}, buffer.substr(0, end), c});
          buffer.erase(0, end + 1);
        }
        const size_t n = c->Read(chunk, sizeof chunk);
        if (n == 0) break;
        buffer.append(chunk, n);
      }
      inbox->Push({Incoming::From::kTerminalEnded, {}, {}, c});
      return;
    }
  });
}

}  // namespace lns
