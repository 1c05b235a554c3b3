// The generator: splitmix64 over a seed mixed from the clock or a fixed seed.
#include "base/random.h"

#include <chrono>

namespace lns {

namespace {

class SteadyClock : public Clock {
 public:
  uint64_t Ticks() override {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
  }
};

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float SeededGenerator::Next() {
  if (pending_) {
    uint64_t seed = fixed_seed_ ? *fixed_seed_ : clock_.Ticks();
    state_ = SplitMix64(seed) ^ (fixed_seed_ ? lines_run_ * 0xD1B54A32D192ED03ull : 0);
    SplitMix64(state_);
    pending_ = false;
  }
  // 24 random bits give every single in [0, 1) on a grid of 2^-24.
  return float(SplitMix64(state_) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace lns
