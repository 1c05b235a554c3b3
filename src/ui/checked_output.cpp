// Checked writes.
#include "ui/checked_output.h"

#include <algorithm>
#include <cerrno>

#include "base/failure.h"
#include "base/stop_request.h"
#ifdef _WIN32
#include "ui/console_output.h"
#else
#include <stdio_ext.h>
#endif
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <poll.h>

#include <chrono>
#include <optional>
#endif

namespace lns {

namespace {

// The most bytes handed to the stream at once: a write of at most this many
// to a pipe is all or nothing (PIPE_BUF), so that a signal always interrupts
// one that waits before it writes anything, and the write returns.
constexpr size_t kPiece = 4096;

// After a failed write: carries on after an interruption, else raises.
void CarryOnAfterInterruption(std::FILE* out) {
  const int error = errno;
  if (error != EINTR) throw WriteError(out, error);
  std::clearerr(out);
}

// Once the run has been asked to stop, waits until `out` can take a piece,
// for no longer than the grace that began when the stop was first seen
// here; a stream that takes nothing for so long (a pipe that no one reads)
// is given up with ETIMEDOUT, so that the stop ends the program.
void WaitWhileStopping([[maybe_unused]] std::FILE* out) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  if (StopRequested() == 0) return;
  using Clock = std::chrono::steady_clock;
  static std::optional<Clock::time_point> stop_seen;
  if (!stop_seen) stop_seen = Clock::now();
  const Clock::time_point until = *stop_seen + std::chrono::milliseconds(kStopGraceMilliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd stream{fileno(out), POLLOUT, 0};
    const int ready = poll(&stream, 1, int(std::max<int64_t>(left.count(), 0)));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;  // the write says what it can
    if (ready == 0) {
      DiscardBuffered(out);
      throw WriteError(out, ETIMEDOUT);
    }
  }
#endif
}

}  // namespace

void WriteOut(std::FILE* out, std::string_view bytes) {
#ifdef _WIN32
  if (WriteToConsole(out, bytes)) return;
#endif
  while (!bytes.empty()) {
    const size_t piece = std::min(bytes.size(), kPiece);
    if (StopRequested() != 0) {
      // Each write that may wait, waited for first: the buffer, then the piece.
      FlushOut(out);
      WaitWhileStopping(out);
    }
    const size_t written = std::fwrite(bytes.data(), 1, piece, out);
    bytes.remove_prefix(written);
    if (written < piece) CarryOnAfterInterruption(out);
  }
}

void DiscardBuffered([[maybe_unused]] std::FILE* out) {
#ifndef _WIN32
  __fpurge(out);
#endif
}

void WriteToStandardError(std::string_view text) {
  try {
    WriteOut(stderr, text);
  } catch (const WriteError&) {
  }
}

void FlushOut(std::FILE* out) {
  for (;;) {
    WaitWhileStopping(out);
    if (std::fflush(out) == 0) return;
    CarryOnAfterInterruption(out);
  }
}

}  // namespace lns
