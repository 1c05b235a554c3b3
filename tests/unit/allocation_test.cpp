// The lines of the reference loop (arithmetic, If, Loop) allocate nothing on
// the heap while they run: a run of many iterations makes as many allocations
// as a run of few. Counted through a replacement of the global operator new.
#include <cstdlib>
#include <new>
#include <string>

#include "unit/fake_machine.h"
#include "unit/test_util.h"

namespace {
size_t allocations = 0;
}  // namespace

// Every form that a sanitizer would otherwise take over, so that each block
// is freed by the same allocator that made it.
namespace {
void* Allocate(std::size_t size) {
  ++allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace lns {
namespace {

using testing::FakeRun;

// Allocations made by running a loop body of the given lines `n` times.
size_t AllocationsOf(const std::vector<std::u32string>& body, int n) {
  std::vector<std::u32string> lines = {U"Do"};
  lines.insert(lines.end(), body.begin(), body.end());
  const std::u32string count = FromUtf8(std::to_string(n));
  lines.insert(lines.end(), {U"If D = " + count + U" Then", U"Exit Do", U"End If", U"Loop"});
  FakeRun run(lines);
  run.machine.observer = nullptr;
  run.machine.max_steps.reset();
  const size_t before = allocations;
  const Outcome out = run.Run();
  EXPECT_EQ(out.ending, Ending::kFinished) << out.message;
  return allocations - before;
}

TEST(HotPath, LoopLinesAllocateNothingPerIteration) {
  const std::vector<std::vector<std::u32string>> bodies = {
      {U"D = D + 1"},                                        // the reference loop
      {U"A = A + 0.5", U"B = A * A", U"D = D + 1"},          // variable operands, decimals
      {U"If A = 1 Then", U"Else", U"End If", U"D = D + 1"},  // an If with an Else
  };
  for (const auto& body : bodies) {
    EXPECT_EQ(AllocationsOf(body, 10), AllocationsOf(body, 1000)) << testing::U8(body[0]);
  }
}

}  // namespace
}  // namespace lns
