// Text forms and the number conversions on the values scripts hold most, and
// the plain conversion loop that the reference loop is measured against.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstring>

#include "lang/value.h"

namespace lns {
namespace {

// Times one conversion on a fixed value that BENCHMARK_CAPTURE binds under a case name.
// DoNotOptimize keeps the result in use, so the compiler cannot drop the call from the loop.
void TextOfBench(benchmark::State& state, Value value) {
  for (auto _ : state) benchmark::DoNotOptimize(TextOf(value));
}
BENCHMARK_CAPTURE(TextOfBench, whole, Value::Number(1000000));
BENCHMARK_CAPTURE(TextOfBench, negative_whole, Value::Number(-273));
BENCHMARK_CAPTURE(TextOfBench, short_decimal, Value::Number(2.5));
BENCHMARK_CAPTURE(TextOfBench, third, Value::Number(1.0 / 3));
// As a double the sum is 0.30000000000000004, which 15 significant digits bring back to 0.3.
BENCHMARK_CAPTURE(TextOfBench, rounds_to_15, Value::Number(0.1 + 0.2));
BENCHMARK_CAPTURE(TextOfBench, exponent, Value::Number(1e20));
BENCHMARK_CAPTURE(TextOfBench, integer16, Value::Integer16(-32768));
BENCHMARK_CAPTURE(TextOfBench, single, Value::Single(0.25f));
BENCHMARK_CAPTURE(TextOfBench, text, Value::OfText(U"Hello, world"));

void TextFormViewBench(benchmark::State& state, Value value) {
  for (auto _ : state) {
    // Made anew in every iteration, so its setup counts in the measured time and no iteration
    // starts from a used scratch.
    TextFormScratch scratch;
    benchmark::DoNotOptimize(TextFormView(value, scratch).size());
  }
}
BENCHMARK_CAPTURE(TextFormViewBench, whole, Value::Number(1000000));
BENCHMARK_CAPTURE(TextFormViewBench, third, Value::Number(1.0 / 3));

void NumberOfBench(benchmark::State& state, const char32_t* text) {
  for (auto _ : state) benchmark::DoNotOptimize(NumberOf(text));
}
BENCHMARK_CAPTURE(NumberOfBench, whole, U"1000000");
BENCHMARK_CAPTURE(NumberOfBench, blanks_and_decimal, U"  12.5 apples");
BENCHMARK_CAPTURE(NumberOfBench, exponent, U"1E-05");
BENCHMARK_CAPTURE(NumberOfBench, hex, U"&HFF");
BENCHMARK_CAPTURE(NumberOfBench, no_number, U"Hello");

void StrictNumberOfBench(benchmark::State& state, const char32_t* text) {
  for (auto _ : state) benchmark::DoNotOptimize(StrictNumberOf(text));
}
BENCHMARK_CAPTURE(StrictNumberOfBench, whole, U"1000000");
BENCHMARK_CAPTURE(StrictNumberOfBench, decimal, U" 0.333333333333333 ");

// Takes the double itself, where the two benchmarks above start from characters.
void NumberOfTextFormBench(benchmark::State& state, double value) {
  for (auto _ : state) benchmark::DoNotOptimize(NumberOfTextForm(value));
}
BENCHMARK_CAPTURE(NumberOfTextFormBench, whole, 1000000.0);
BENCHMARK_CAPTURE(NumberOfTextFormBench, third, 1.0 / 3);

// One iteration of the reference loop's conversions with nothing of an
// interpreter around them and no fast path: three clock reads, three
// precision-15 to_chars, two from_chars and one comparison.
void PlainConversionLoop(benchmark::State& state) {
  // Carried from one iteration to the next, so the loop converts a growing count: 0 gives "0", is
  // read back, becomes 1, is written as "1" and read into a again.
  double a = 0;
  char buf[3][64];
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    }
    const auto r0 = std::to_chars(buf[0], buf[0] + 64, a, std::chars_format::general, 15);
    double x = 0;
    std::from_chars(buf[0], r0.ptr, x);
    const double sum = x + 1;
    const auto r1 = std::to_chars(buf[1], buf[1] + 64, sum, std::chars_format::general, 15);
    std::from_chars(buf[1], r1.ptr, a);
    const auto r2 = std::to_chars(buf[2], buf[2] + 64, a, std::chars_format::general, 15);
    // to_chars writes no terminating zero, so the length comes from r2.ptr. Testing it first keeps
    // memcmp to characters written in this iteration: "999999" has 6 and fails before the
    // comparison.
    const bool done = size_t(r2.ptr - buf[2]) == 7 && std::memcmp(buf[2], "1000000", 7) == 0;
    benchmark::DoNotOptimize(done);
    // Restarts the count after 1000001, so that 1000000 itself is still compared once per round
    // and the texts never grow past seven digits.
    if (a > 1e6) a = 0;
  }
}
BENCHMARK(PlainConversionLoop);

}  // namespace
}  // namespace lns
