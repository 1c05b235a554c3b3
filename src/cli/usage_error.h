// The one way the command refuses a command line it cannot carry out.
#pragma once

#include <cstdio>
#include <string>

namespace lns {

/// Writes "lns: MESSAGE" to standard error; returns the exit status of a
/// usage error, 2.
inline int UsageError(const std::string& message) {
  std::fprintf(stderr, "lns: %s\n", message.c_str());
  return 2;
}

}  // namespace lns
