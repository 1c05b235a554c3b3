// One line of each statement kind as the run loop hands it over, the loop and
// block scans over bodies of growing length, the reference loop in process
// and loading a full program list.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/codec.h"
#include "bench_machine.h"
#include "lang/run_loop.h"
#include "lang/script_file.h"
#include "lang/statements.h"

namespace lns {
namespace {

using bench::BenchMachine;

struct LineCase {
  std::vector<std::u32string> lines;
  int index;  // the line that runs
};

// Runs the line's operation, decoded at load, as a step does.
void Line(benchmark::State& state, LineCase c) {
  BenchMachine b(c.lines);
  for (auto _ : state) {
    b.At(c.index);
    b.machine.state.JumpArmed = false;
    try {
      ExecuteLine(b.machine);
    } catch (const EndOfRun&) {
    }
    b.machine.dialog.reset();
  }
  benchmark::DoNotOptimize(b.machine.state.vars);
}

const LineCase kArithmeticLiteral{{U"A = A + 1"}, 0};
const LineCase kArithmeticVariables{{U"B = A * C"}, 0};
const LineCase kIfBlock{{U"If A = 0 Then", U"B = 1", U"Else", U"B = 2", U"End If"}, 0};
const LineCase kIfFails{{U"If A = 1000000 Then", U"Exit Do", U"End If"}, 0};

BENCHMARK_CAPTURE(Line, arithmetic_literal, kArithmeticLiteral);
BENCHMARK_CAPTURE(Line, arithmetic_variables, kArithmeticVariables);
BENCHMARK_CAPTURE(Line, plain_assignment, LineCase{{U"B = Hello, world"}, 0});
BENCHMARK_CAPTURE(Line, plain_assignment_variable, LineCase{{U"B = A"}, 0});
BENCHMARK_CAPTURE(Line, if_holds_with_else, kIfBlock);
BENCHMARK_CAPTURE(Line, if_fails, kIfFails);
BENCHMARK_CAPTURE(Line, else_line, kIfBlock)->Name("Line/else");
BENCHMARK_CAPTURE(Line, end_if, LineCase{{U"End If"}, 0});
BENCHMARK_CAPTURE(Line, do_line, LineCase{{U"Do"}, 0});
BENCHMARK_CAPTURE(Line, exit_do, LineCase{{U"Do", U"Exit Do", U"Loop"}, 1});
BENCHMARK_CAPTURE(Line, loop, LineCase{{U"Do", U"A = A + 1", U"Loop"}, 2});
BENCHMARK_CAPTURE(Line, go_to, LineCase{{U"Go to 1"}, 0});
BENCHMARK_CAPTURE(Line, end, LineCase{{U"End"}, 0});
BENCHMARK_CAPTURE(Line, empty, LineCase{{U""}, 0});
BENCHMARK_CAPTURE(Line, message, LineCase{{U"Msgbox A"}, 0});
BENCHMARK_CAPTURE(Line, question, LineCase{{U"A = MsgBox(Sure?, 4)"}, 0});
BENCHMARK_CAPTURE(Line, input, LineCase{{U"B = InputBox(Name?)"}, 0});
BENCHMARK_CAPTURE(Line, random_number, LineCase{{U"C = Int((6 * Rnd) + 1)"}, 0});
BENCHMARK_CAPTURE(Line, nothing_in, LineCase{{U"A = Indigo"}, 0});

std::vector<std::u32string> LoopOver(int body) {
  std::vector<std::u32string> lines = {U"Do"};
  for (int i = 0; i < body; ++i) lines.push_back(U"B = B + 1");
  lines.push_back(U"Loop");
  return lines;
}

// The Loop line's backward scan to its Do line, over `range(0)` body lines.
void LoopScan(benchmark::State& state) {
  const int body = int(state.range(0));
  BenchMachine b(LoopOver(body));
  for (auto _ : state) {
    b.At(body + 1);
    ExecuteLine(b.machine);
  }
  state.SetItemsProcessed(state.iterations() * (body + 1));
}
BENCHMARK(LoopScan)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// A failing If's two forward scans over a then-branch of `range(0)` lines.
void BlockScan(benchmark::State& state) {
  const int body = int(state.range(0));
  std::vector<std::u32string> lines = {U"If A = 1 Then"};
  for (int i = 0; i < body; ++i) lines.push_back(U"B = B + 1");
  lines.insert(lines.end(), {U"Else", U"B = 0", U"End If"});
  BenchMachine b(lines);
  for (auto _ : state) {
    b.At(0);
    ExecuteLine(b.machine);
  }
  state.SetItemsProcessed(state.iterations() * (2 * body + 3));
}
BENCHMARK(BlockScan)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// A whole run of an If line, 32764 Else lines, End If and End: every Else
// line runs when the condition fails (range(0) = 0), only the first when it
// holds (1); range(1) = 1 puts a Go to first, so that the counter is a double.
void ElseChain(benchmark::State& state) {
  const bool holds = state.range(0) == 1, go_to = state.range(1) == 1;
  std::vector<std::u32string> lines;
  if (go_to) lines.push_back(U"Go to 2");
  lines.push_back(holds ? U"If A = 0 Then" : U"If A = 1 Then");
  lines.resize(size_t(kMaxLines) - 2, U"Else");
  lines.insert(lines.end(), {U"End If", U"End"});
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<BenchMachine>(lines);
    state.ResumeTiming();
    const Outcome out = RunProgram(b->machine);
    benchmark::DoNotOptimize(out.ending);
  }
}
BENCHMARK(ElseChain)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The reference loop, whole, in process: per iteration of its Do loop.
void ReferenceLoop(benchmark::State& state) {
  const int64_t n = 100000;
  for (auto _ : state) {
    BenchMachine b({U"Do", U"A = A + 1", U"If A = 100000 Then", U"Exit Do", U"End If", U"Loop"});
    const Outcome out = RunProgram(b.machine);
    benchmark::DoNotOptimize(out.ending);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ReferenceLoop)->Unit(benchmark::kMillisecond);

// Decoding and adding the 32767 lines of a full program list.
void LoadFullProgram(benchmark::State& state) {
  const std::string bytes = bench::ScriptBytes(bench::FullProgram());
  const std::unique_ptr<Codec> codec = OpenCodec(kDefaultEncoding);
  for (auto _ : state) {
    ProgramList list;
    int index = 0;
    ReadScriptBytes(bytes, *codec, [&](Text line) { list.AddLine(std::move(line), index++); });
    benchmark::DoNotOptimize(list.CountLines());
  }
}
BENCHMARK(LoadFullProgram)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lns

BENCHMARK_MAIN();
