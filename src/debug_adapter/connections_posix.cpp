// Threads, locks and loopback connections with the C++ library and BSD sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/messages.h"
#include "debug_adapter/connections.h"

namespace lns {

// Gives the adapter threads, a lock with a condition and loopback TCP streams through the C++
// library and BSD sockets. Listener::Open and ConnectToLoopback make a socket, and the Listener or
// Connection they return owns its descriptor until the destructor closes it. Reads, writes and
// accepts that a signal interrupts are tried again, and socket failures come back as nullptr, 0 or
// false, not as exceptions. A started thread is detached and cannot be joined, so whatever its
// body uses must live as long as it runs.
void StartThread(std::function<void()> body) {
  std::thread(std::move(body)).detach();
}

struct Monitor::Parts {
  std::mutex mutex;
  std::condition_variable_any condition;
};

Monitor::Monitor() : parts_(std::make_unique<Parts>()) {}
// Defined here, where Parts is complete: the unique_ptr could not delete the type that the header
// only declares.
Monitor::~Monitor() = default;
void Monitor::Lock() {
  parts_->mutex.lock();
}
void Monitor::Unlock() {
  parts_->mutex.unlock();
}
void Monitor::Wait() {
  // May return without a Notify, so a caller tests its condition in a loop, as Inbox::Pop does.
  parts_->condition.wait(parts_->mutex);
}
void Monitor::Notify() {
  parts_->condition.notify_all();
}

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

std::string Reason(const char* what) {
  return Format("{1}: {2}", what, SystemReason{errno});
}

}  // namespace

Connection::~Connection() {
  close(int(socket_));
}

size_t Connection::Read(char* out, size_t n) {
  for (;;) {
    const ssize_t got = recv(int(socket_), out, n, 0);
    if (got >= 0) return size_t(got);
    if (errno != EINTR) return 0;
  }
}

bool Connection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, writing to a stream the other side closed would raise SIGPIPE, which
    // by default ends the process.
    const ssize_t sent = send(int(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(size_t(sent));
  }
  return true;
}

void Connection::ShutDown() {
  shutdown(int(socket_), SHUT_RDWR);
}

std::unique_ptr<Listener> Listener::Open(int port, std::string& why) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    why = Reason("socket");
    return nullptr;
  }
  const int yes = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address = Loopback(port);
  socklen_t size = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // The reason is taken from errno before close, which may change it.
    why = Format(Tr("cannot listen on 127.0.0.1:{1}: {2}"), port, SystemReason{errno});
    close(s);
    return nullptr;
  }
  // getsockname has written the bound address back, so a request for port 0 reports the port the
  // system chose.
  return std::unique_ptr<Listener>(new Listener(s, ntohs(address.sin_port)));
}

Listener::~Listener() {
  close(int(socket_));
}

std::unique_ptr<Connection> Listener::Accept(std::string& why) {
  for (;;) {
    const int c = accept4(int(socket_), nullptr, nullptr, SOCK_CLOEXEC);
    if (c >= 0) return std::make_unique<Connection>(c);
    if (errno == EINTR) continue;
    why = Reason("accept");
    return nullptr;
  }
}

std::unique_ptr<Connection> ConnectToLoopback(int port, std::string& why) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    why = Reason("socket");
    return nullptr;
  }
  const sockaddr_in address = Loopback(port);
  while (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == EINTR) continue;
    why = Format(Tr("cannot connect to 127.0.0.1:{1}: {2}"), port, SystemReason{errno});
    close(s);
    return nullptr;
  }
  return std::make_unique<Connection>(s);
}

}  // namespace lns
