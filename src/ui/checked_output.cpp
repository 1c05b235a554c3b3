// Checked writes.
#include "ui/checked_output.h"

#include <cerrno>

#include "base/failure.h"
#ifdef _WIN32
#include "ui/console_output.h"
#endif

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
#ifdef _WIN32
  if (WriteToConsole(out, bytes)) return;
#endif
  while (!bytes.empty()) {
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    bytes.remove_prefix(written);
    if (!bytes.empty()) CarryOnAfterInterruption(out);
  }
}

void WriteToStandardError(std::string_view text) {
  try {
    WriteOut(stderr, text);
  } catch (const WriteError&) {
  }
}

void FlushOut(std::FILE* out) {
  while (std::fflush(out) != 0) CarryOnAfterInterruption(out);
}

}  // namespace lns
