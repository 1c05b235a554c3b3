// The one way the command refuses a command line it cannot carry out.
#pragma once

#include <string>

#include "cli/platform.h"
#include "ui/checked_output.h"

namespace lns {

/// Writes "lns: MESSAGE" to standard error, and shows it in a box where
/// nobody sees standard error (a Windows shortcut); returns the exit status
/// of a usage error, 2.
inline int UsageError(const std::string& message) {
  WriteToStandardError("lns: " + message + "\n");
  ShowUnseenReport("lns: " + message);
  return 2;
}

}  // namespace lns
