// Threads, locks and loopback connections with Win32 and Winsock.
// Winsock 2's header comes before windows.h, which would otherwise bring the older winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include "base/messages.h"
#include "debug_adapter/connections.h"

namespace lns {

namespace {

// Gives the adapter threads, a lock with a condition and loopback TCP streams through Win32 and
// Winsock. StartThread hands its body over on the heap, and the new thread owns and deletes it.
// Listener::Open and ConnectToLoopback start Winsock before their first socket call, and the
// Listener or Connection they return closes its socket when destroyed. Socket failures come back
// as nullptr, 0 or false, with the system's reason as UTF-8 text where the caller passes `why`.
DWORD WINAPI ThreadBody(void* body) {
  std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(body));
  (*run)();
  return 0;
}

// Winsock, started once.
bool SocketsReady() {
  // A local static is initialised once even when threads race to it, and its result is kept, so a
  // failed start is not tried again.
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(u_short(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The system's reason for the last socket error.
std::string SocketReason() {
  // Read first, since the calls below may change the last error.
  const int code = WSAGetLastError();
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, so
  // LocalFree must release it. IGNORE_INSERTS leaves placeholders alone, as no arguments are given
  // for them.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Stays the answer when the system has no text for the code, as in "error 10061".
  std::string reason = "error " + std::to_string(code);
  if (text) {
    // A length of -1 makes n count the closing zero: "Abc.\r\n" gives n = 7, a string of 6, and
    // "Abc" once the end is trimmed.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
      reason.assign(size_t(n - 1), '\0');
      WideCharToMultiByte(CP_UTF8, 0, text, -1, reason.data(), n, nullptr, nullptr);
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                                 reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
      }
    }
    LocalFree(text);
  }
  return reason;
}

}  // namespace

void StartThread(std::function<void()> body) {
  auto* owned = new std::function<void()>(std::move(body));
  const HANDLE thread = CreateThread(nullptr, 0, ThreadBody, owned, 0, nullptr);
  if (thread) {
    // Closing the handle does not end the thread; it only gives up this reference to it.
    CloseHandle(thread);
  } else {
    // ThreadBody will not run, so ownership of the body is still here.
    delete owned;
  }
}

struct Monitor::Parts {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

Monitor::Monitor() : parts_(std::make_unique<Parts>()) {}
Monitor::~Monitor() = default;
void Monitor::Lock() {
  AcquireSRWLockExclusive(&parts_->lock);
}
void Monitor::Unlock() {
  ReleaseSRWLockExclusive(&parts_->lock);
}
void Monitor::Wait() {
  // The flags of 0 mean the lock is held exclusively, matching Lock. A wait may end without a
  // Notify, so callers test their condition again.
  SleepConditionVariableSRW(&parts_->condition, &parts_->lock, INFINITE, 0);
}
void Monitor::Notify() {
  WakeAllConditionVariable(&parts_->condition);
}

Connection::~Connection() {
  closesocket(SOCKET(socket_));
}

size_t Connection::Read(char* out, size_t n) {
  const int got = recv(SOCKET(socket_), out, int(n), 0);
  return got > 0 ? size_t(got) : 0;
}

bool Connection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const int sent = send(SOCKET(socket_), bytes.data(), int(bytes.size()), 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(size_t(sent));
  }
  return true;
}

void Connection::ShutDown() {
  shutdown(SOCKET(socket_), SD_BOTH);
}

std::unique_ptr<Listener> Listener::Open(int port, std::string& why) {
  if (!SocketsReady()) {
    why = SocketReason();
    return nullptr;
  }
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    why = SocketReason();
    return nullptr;
  }
  sockaddr_in address = Loopback(port);
  int size = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // The reason is fetched before closesocket, which may replace the last error.
    why = Format(Tr("cannot listen on 127.0.0.1:{1}: {2}"), port, SocketReason());
    closesocket(s);
    return nullptr;
  }
  return std::unique_ptr<Listener>(new Listener(intptr_t(s), ntohs(address.sin_port)));
}

Listener::~Listener() {
  closesocket(SOCKET(socket_));
}

std::unique_ptr<Connection> Listener::Accept(std::string& why) {
  // Winsock is already started here: only Open makes a Listener, after SocketsReady has succeeded.
  const SOCKET c = accept(SOCKET(socket_), nullptr, nullptr);
  if (c == INVALID_SOCKET) {
    why = SocketReason();
    return nullptr;
  }
  return std::make_unique<Connection>(intptr_t(c));
}

std::unique_ptr<Connection> ConnectToLoopback(int port, std::string& why) {
  if (!SocketsReady()) {
    why = SocketReason();
    return nullptr;
  }
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    why = SocketReason();
    return nullptr;
  }
  const sockaddr_in address = Loopback(port);
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    why = Format(Tr("cannot connect to 127.0.0.1:{1}: {2}"), port, SocketReason());
    closesocket(s);
    return nullptr;
  }
  return std::make_unique<Connection>(intptr_t(s));
}

}  // namespace lns
