// The stop request.
#include "base/stop_request.h"

#include <atomic>

#include "base/failure.h"

namespace lns {

namespace {

std::atomic<int> requested_signal{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

}  // namespace

void RequestStop(int signal_number) {
  requested_signal.store(signal_number, std::memory_order_relaxed);
}

int StopRequested() {
  return requested_signal.load(std::memory_order_relaxed);
}

void StopWhenRequested() {
  if (StopRequested() != 0) Fail(Failure::kInterrupted);
}

}  // namespace lns
