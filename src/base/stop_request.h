// A request from outside the run (a signal, a console's Ctrl+C) to stop it.
// Set from a signal handler, so it is a lock-free atomic and nothing more; the
// run loop looks at it between lines, and a read that the signal interrupted
// looks at it before it reads on.
#pragma once

#include <atomic>

namespace lns {

/// How long a run that was asked to stop may take to end and write its end
/// record: a second signal that comes sooner is ignored (one that comes later
/// ends the program at once), and an output that takes nothing for so long
/// after the stop is given up.
inline constexpr int kStopGraceMilliseconds = 2000;

/// The signal number of the request; 0 while none came. Only through the
/// functions below.
extern std::atomic<int> requested_stop;

/// Asks the run to stop; `signal_number` says why (SIGINT, SIGTERM, SIGHUP).
/// Safe to call from a signal handler.
void RequestStop(int signal_number);

/// The signal number of the request, or 0 when none came.
inline int StopRequested() {
  return requested_stop.load(std::memory_order_relaxed);
}

/// Raises `interrupted`; for StopWhenRequested.
[[noreturn]] void StopNow();

/// Raises `interrupted` when a stop was requested. Inline: the run loop asks
/// before every line.
inline void StopWhenRequested() {
  if (StopRequested() != 0) [[unlikely]]
    StopNow();
}

}  // namespace lns
