// A request from outside the run (a signal, a console's Ctrl+C) to stop it.
// Set from a signal handler, so it is a lock-free atomic and nothing more; the
// run loop looks at it between lines, and a read that the signal interrupted
// looks at it before it reads on.
#pragma once

namespace lns {

/// Asks the run to stop; `signal_number` says why (SIGINT, SIGTERM, SIGHUP).
/// Safe to call from a signal handler.
void RequestStop(int signal_number);

/// The signal number of the request, or 0 when none came.
int StopRequested();

/// Raises `interrupted` when a stop was requested.
void StopWhenRequested();

}  // namespace lns
