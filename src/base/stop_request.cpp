// The stop request.
#include "base/stop_request.h"

#include "base/failure.h"

namespace lns {

std::atomic<int> requested_stop{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

void RequestStop(int signal_number) {
  // Relaxed order is enough: the number is the whole message, and no other data is published with
  // it.
  requested_stop.store(signal_number, std::memory_order_relaxed);
}

void StopNow() {
  Fail(Failure::kInterrupted);
}

}  // namespace lns
