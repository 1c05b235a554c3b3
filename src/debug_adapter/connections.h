// What the debug adapter needs of the operating system beyond the standard
// library: threads that read while the run goes on, a lock with a condition
// for what they hand over, and TCP connections on the loopback address (the
// client that connects to --port=N, the terminal that shows the dialogs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lns {

/// Runs `body` on a thread of its own, left to end with the process.
void StartThread(std::function<void()> body);

/// A lock with a condition that threads wait on.
class Monitor {
 public:
  Monitor();
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  void Lock();
  void Unlock();
  /// With the lock held: lets it go until Notify, then takes it again.
  void Wait();
  /// Wakes every thread that waits.
  void Notify();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

/// A connected TCP stream; closed when destroyed.
class Connection {
 public:
  explicit Connection(intptr_t socket) : socket_(socket) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Reads up to n bytes; 0 at the end of the stream or after an error.
  size_t Read(char* out, size_t n);
  /// Writes all of `bytes`; false when the other side is gone.
  bool Write(std::string_view bytes);
  /// Ends both directions, so that a read waiting on either side returns.
  void ShutDown();

 private:
  intptr_t socket_;
};

/// A socket that listens on 127.0.0.1.
class Listener {
 public:
  /// Listens on `port` (0: one that the system chooses); nullptr and the
  /// system's reason in `why` when it cannot.
  static std::unique_ptr<Listener> Open(int port, std::string& why);
  ~Listener();

  int port() const { return port_; }
  /// Waits for the next connection; nullptr (and `why`) when accepting fails.
  std::unique_ptr<Connection> Accept(std::string& why);

 private:
  Listener(intptr_t socket, int port) : socket_(socket), port_(port) {}
  intptr_t socket_;
  int port_;
};

/// Connects to 127.0.0.1:`port`; nullptr and the system's reason in `why`
/// when it cannot.
std::unique_ptr<Connection> ConnectToLoopback(int port, std::string& why);

}  // namespace lns
