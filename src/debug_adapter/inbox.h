// What the adapter's reading threads (the client's messages, the terminal's
// lines) hand to the loop that serves the client, in the order they came.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "debug_adapter/connections.h"
#include "language_server/message_framing.h"

namespace lns {

/// One thing that came in.
struct Incoming {
  enum class From { kClient, kTerminalConnected, kTerminal, kTerminalEnded } from = From::kClient;
  Frame frame;                             // kClient
  std::string line;                        // kTerminal
  std::shared_ptr<Connection> connection;  // kTerminalConnected
};

/// The things that came in, taken by one loop and handed in by many threads.
class Inbox {
 public:
  void Push(Incoming item) {
    monitor_.Lock();
    items_.push_back(std::move(item));
    monitor_.Notify();
    monitor_.Unlock();
  }
  /// The next thing, waiting for it.
  Incoming Pop() {
    monitor_.Lock();
    while (items_.empty()) monitor_.Wait();
    Incoming item = std::move(items_.front());
    items_.pop_front();
    monitor_.Unlock();
    return item;
  }
  /// The next thing, or nothing when none has come.
  std::optional<Incoming> TryPop() {
    monitor_.Lock();
    std::optional<Incoming> item;
    if (!items_.empty()) {
      item = std::move(items_.front());
      items_.pop_front();
    }
    monitor_.Unlock();
    return item;
  }

 private:
  Monitor monitor_;
  std::deque<Incoming> items_;
};

}  // namespace lns
