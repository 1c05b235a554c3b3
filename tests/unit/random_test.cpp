// The generator: reseeded every line from the clock, its draws spread evenly.
#include "base/random.h"

#include <array>
#include <cmath>

#include "unit/test_util.h"

namespace lns {
namespace {

// A clock that advances by a fixed step per reading, like lines run back to back.
class SteppingClock : public Clock {
 public:
  explicit SteppingClock(uint64_t step) : step_(step) {}
  uint64_t Ticks() override { return now_ += step_; }

 private:
  uint64_t now_ = 1'000'000'000;
  uint64_t step_;
};

TEST(SeededGenerator, ConsecutiveReseedsFallEvenlyIntoBins) {
  // Lines 100 ns apart: a coarse clock or a weak mix would pile draws up.
  SteppingClock clock(100);
  SeededGenerator g(clock);
  constexpr int kDraws = 100000;
  std::array<int, 10> bins{};
  int repeats = 0;
  float previous = -1;
  for (int i = 0; i < kDraws; ++i) {
    g.Reseed(uint64_t(i));
    const float r = g.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ++bins[size_t(r * 10)];
    repeats += r == previous;
    previous = r;
  }
  // Chi-square with 9 degrees of freedom; 27.9 is the 0.1% critical value.
  double chi2 = 0;
  for (int n : bins) chi2 += std::pow(n - kDraws / 10.0, 2) / (kDraws / 10.0);
  EXPECT_LT(chi2, 27.9);
  // Equal consecutive draws on a 2^-24 grid: expected about 0.006 of them.
  EXPECT_LE(repeats, 2);
}

TEST(SeededGenerator, FixedSeedRepeatsPerLineAndDiffersBetweenLines) {
  SteppingClock clock(1);
  SeededGenerator a(clock, 42), b(clock, 42);
  a.Reseed(7);
  b.Reseed(7);
  EXPECT_EQ(a.Next(), b.Next());
  a.Reseed(8);
  b.Reseed(9);
  EXPECT_NE(a.Next(), b.Next());
}

TEST(SeededGenerator, EveryDrawAfterAReseedStartsFromThatReseed) {
  SteppingClock clock(1);
  SeededGenerator g(clock, 5);
  g.Reseed(3);
  const float first = g.Next();
  g.Next();
  g.Reseed(3);
  EXPECT_EQ(g.Next(), first);
}

}  // namespace
}  // namespace lns
