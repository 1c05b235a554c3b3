// Memory stays bounded as a run goes on: the peak of live heap bytes is the
// same whether a looping script runs 1,000 or 100,000 steps. This binary
// counts every allocation itself, so it is kept apart from the other tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "lang/run_loop.h"
#include "lang/value.h"

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

// Each block carries its size in front of it, so that delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  const size_t live = g_live += size;
  for (size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Free(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  g_live -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, size_t) noexcept {
  Free(p);
}

namespace lns {
namespace {

// Answers every box at once and keeps nothing.
class ForgetfulDialogs : public DialogFacility {
 public:
  int ShowMessageBox(const Text&, int buttons, const Text&) override {
    return buttons == kButtonsYesNo ? kAnswerNo : kAnswerOk;
  }
  Text ShowInputBox(const Text&, const Text&) override { return U"12"; }
};

class FixedDraw : public RandomGenerator {
 public:
  void Reseed(uint64_t) override {}
  float Next() override { return 0.25f; }
};

// The peak of live heap bytes over a run of the script that ends at the step limit.
size_t PeakOfRun(uint64_t steps) {
  // A loop through every kind of statement: arithmetic, assignment, dialogs,
  // random numbers, an If block with Else, a Go to, Exit Do in a nested loop.
  const char32_t* lines[] = {
      U"Do",
      U"A = A + 1",
      U"B = InputBox(Number?)",
      U"C = MsgBox(Again?, 4)",
      U"D = Int((6 * Rnd) + 1)",
      U"If C = 7 Then",
      U"Msgbox A",
      U"Else",
      U"Msgbox no",
      U"End If",
      U"Go to 12",
      U"Do",
      U"Exit Do",
      U"Loop",
      U"B = A / 3",
      U"Loop",
  };
  ForgetfulDialogs dialogs;
  FixedDraw draw;
  Machine m(dialogs, draw);
  m.state.AppTitle = U"Sample";
  for (const char32_t* line : lines) m.form.List1.AddLine(line, m.form.List1.CountLines());
  m.max_steps = steps;
  g_peak = g_live.load();
  const size_t before = g_live;
  const Outcome outcome = RunProgram(m);
  EXPECT_EQ(outcome.failure, Failure::kStepLimit) << outcome.message;
  EXPECT_EQ(m.lines_run, steps);
  return g_peak - before;
}

TEST(MemoryBound, PeakDoesNotGrowWithSteps) {
  const size_t short_run = PeakOfRun(1000);
  const size_t long_run = PeakOfRun(100000);
  EXPECT_GT(short_run, 0u) << "the counting allocator saw nothing";
  // A few bytes of slack for texts of numbers with more digits; a leak of even
  // one byte a step would add 99,000.
  EXPECT_LE(long_run, short_run + 256) << "short " << short_run << ", long " << long_run;
}

}  // namespace
}  // namespace lns
