// The pseudo-random generator: reseeded at the start of every line, drawn by
// the random-number statement.
#pragma once

#include <cstdint>
#include <optional>

namespace lns {

/// A monotonic clock with the finest resolution the platform has.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t Ticks() = 0;
};

/// The platform's steady clock, in nanoseconds.
Clock& SystemClock();

class RandomGenerator {
 public:
  virtual ~RandomGenerator() = default;

  /// Reseeds the generator; `lines_run` is the number of lines run so far.
  virtual void Reseed(uint64_t lines_run) = 0;

  /// The next number r, 0 <= r < 1, as a single.
  virtual float Next() = 0;
};

/// Seeds from the clock, or with a fixed seed from that seed and the number of
/// lines run. The seed is taken when the first draw after a reseed needs it,
/// so a line that draws nothing reads no clock; what a draw gives is the same
/// as with an eager reseed.
class SeededGenerator : public RandomGenerator {
 public:
  explicit SeededGenerator(Clock& clock, std::optional<uint64_t> fixed_seed = std::nullopt)
      : clock_(clock), fixed_seed_(fixed_seed) {}

  void Reseed(uint64_t lines_run) override {
    lines_run_ = lines_run;
    pending_ = true;
  }

  float Next() override;

 private:
  Clock& clock_;
  std::optional<uint64_t> fixed_seed_;
  uint64_t lines_run_ = 0;
  bool pending_ = true;
  uint64_t state_ = 0;
};

/// One step of splitmix64, the mixing function of the generator.
uint64_t SplitMix64(uint64_t& state);

}  // namespace lns
