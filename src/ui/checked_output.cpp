// Checked writes.
#include "ui/checked_output.h"

#include <cerrno>

#include "base/failure.h"

namespace lns {

namespace {

// After a failed write: carries on after an interruption, else raises.
void CarryOnAfterInterruption(std::FILE* out) {
  const int error = errno;
  if (error != EINTR) throw WriteError(out, error);
  std::clearerr(out);
}

}  // namespace

void WriteOut(std::FILE* out, std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    bytes.remove_prefix(written);
    if (!bytes.empty()) CarryOnAfterInterruption(out);
  }
}

void FlushOut(std::FILE* out) {
  while (std::fflush(out) != 0) CarryOnAfterInterruption(out);
}

}  // namespace lns
