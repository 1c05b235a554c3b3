// The one way the command refuses a command line it cannot carry out.
#pragma once

#include <string>

#include "ui/checked_output.h"

namespace lns {

/// Writes "lns: MESSAGE" to standard error; returns the exit status of a
/// usage error, 2.
inline int UsageError(const std::string& message) {
  WriteToStandardError("lns: " + message + "\n");
  return 2;
}

}  // namespace lns
