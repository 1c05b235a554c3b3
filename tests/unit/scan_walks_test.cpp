// Every scan of the run stops where walking its rule line by line stops,
// whatever the counter holds: a line position and a number with a fraction of
// few binary digits take the statement's partners, a number halfway between
// two lines takes the lines it meets in pairs, folded when it first scans,
// and a number whose steps round walks. Then the runs of long Else chains and
// of nested shapes, which rest on the partners.
#include <random>
#include <string>
#include <vector>

#include "lang/scan_walks.h"
#include "unit/fake_machine.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FakeRun;

std::string Shown(const Counter& c) {
  const Value v = c.AsValue();
  return std::string(KindName(v.kind())) + ":" + ToUtf8(TextOf(v));
}

// Where a scan stops, with its Else for the If scan, or how it fails.
template <class Scanning>
std::string StopOf(Scanning scanning) {
  try {
    std::optional<Counter> kept;
    const Counter stop = scanning(&kept);
    return "stop " + Shown(stop) + (kept ? " kept " + Shown(*kept) : "");
  } catch (const RunError& e) {
    InEnglish english;
    return "fails " + std::string(TokenOf(e.failure())) + e.detail();
  }
}

// The counters that stand on line `index` when its statement runs, one of each kind.
std::vector<Counter> CountersOn(int index) {
  std::vector<Counter> on = {Counter::Line(index), Counter::Number(index + 0.25),
                             Counter::Number(index - 0.25), Counter::Number(index + 0x1p-40),
                             Counter::Of(Value::Single(float(index) + 0.375f))};
  // Halfway counters stand on the even line of their two.
  if (index % 2 == 0)
    on.insert(on.end(), {Counter::Number(index - 0.5), Counter::Number(index + 0.5)});
  return on;
}

void ExpectScansWalk(const std::vector<std::u32string>& lines, const std::string& name) {
  FakeRun run(lines);
  ProgramList& list = run.machine.form.List1;
  for (int i = 0; i < list.CountLines(); ++i) {
    const Operation& op = list.OperationAt(i);
    for (size_t s = 0; s < kScanCount; ++s) {
      const Scan scan = Scan(s);
      if (PartnerSlot(RowOf(op.statement), PartnerOfScan(scan)) < 0) continue;
      for (const Counter& c : CountersOn(i)) {
        const std::string scanned = StopOf([&](std::optional<Counter>* kept) {
          return ScanFrom(run.machine, op, scan, c, scan == Scan::kIfBlock ? kept : nullptr);
        });
        const std::string walked = StopOf([&](std::optional<Counter>* kept) {
          return WalkScan(list, scan, c, scan == Scan::kIfBlock ? kept : nullptr);
        });
        EXPECT_EQ(scanned, walked)
            << name << ": line " << i + 1 << ", scan " << s << ", from " << Shown(c);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Short random programs over the lines the scans count, and lines that only
// look like them.
TEST(ScanWalks, EveryCounterStopsWhereTheWalkStops) {
  const std::u32string kinds[] = {
      U"If A = 0 Then", U"If B = 2 Then", U"Ifx",       U"Else",     U"else",    U"Elsewhere",
      U"En lse",        U"End If",        U"Enough",    U"End",      U"Do",      U"Do ",
      U"Loop",          U"Exit Do",       U"A = A + 1", U"Msgbox A", U"Go to 1", U""};
  std::mt19937 random(13);
  for (int program = 0; program < 2000; ++program) {
    const size_t n = 1 + random() % 30;
    std::vector<std::u32string> lines;
    for (size_t i = 0; i < n; ++i) lines.push_back(kinds[random() % std::size(kinds)]);
    ExpectScansWalk(lines, "program " + std::to_string(program));
    if (HasFailure()) return;
  }
}

// An If block whose condition holds or fails, its then-branch `branch`, and
// `n` Else lines; `head` lines come first (a Go to moves the counter).
std::vector<std::u32string> ElseChain(const std::u32string& if_line, int n,
                                      std::vector<std::u32string> head = {}) {
  std::vector<std::u32string> lines = std::move(head);
  lines.push_back(if_line);
  lines.insert(lines.end(), size_t(n), U"Else");
  lines.insert(lines.end(), {U"Msgbox A", U"End If", U"End"});
  return lines;
}

// Each Else line's backward scan stops on the If line, and the run passes
// every Else line of a failing chain; a counter halfway between two lines
// (after Go to 3.5) meets the lines of even index only, most of them twice,
// and passes the End line, of odd index, to fail past the last line.
TEST(ScanWalks, LongElseChainsRunEveryElseLine) {
  FakeRun fails(ElseChain(U"If A = 1 Then", 2000));
  EXPECT_EQ(fails.Run().ending, Ending::kEndStatement);
  EXPECT_EQ(fails.log.lines.size(), 2003u);
  EXPECT_EQ(Shown(fails.machine.state.IfLine), "integer16:0");
  FakeRun holds(ElseChain(U"If A = 0 Then", 2000));
  EXPECT_EQ(holds.Run().ending, Ending::kEndStatement);
  EXPECT_EQ(holds.log.lines, (std::vector<int>{1, 2, 2003, 2004}));
  FakeRun half(ElseChain(U"If A = 1 Then", 2000, {U"Go to 3.5", U"B = 1"}));
  half.machine.max_steps = 100000;
  EXPECT_EQ(half.Run().failure, Failure::kInvalidSelection);
  std::vector<int> expected = {1, 3, 5};
  for (int line = 7; line <= 2005; line += 2) expected.insert(expected.end(), {line, line});
  EXPECT_EQ(half.log.lines, expected);
  EXPECT_EQ(Shown(half.machine.state.IfLine), "number:2.5");
}

TEST(ScanWalks, NestedShapesStopWhereTheWalkStops) {
  const std::vector<std::u32string> shapes[] = {
      // blocks nested one and two deep, with and without Else lines
      {U"If A = 0 Then", U"If B = 0 Then", U"Msgbox 1", U"Else", U"Msgbox 2", U"End If", U"Else",
       U"Msgbox 3", U"End If", U"End"},
      {U"If A = 0 Then", U"If B = 1 Then", U"If C = 0 Then", U"Else", U"End If", U"Else",
       U"Msgbox 2", U"End If", U"Else", U"Msgbox 3", U"End If", U"Msgbox 4"},
      // loops nested, left by Exit Do from inner and outer levels
      {U"Do", U"A = A + 1", U"Do", U"B = B + 1", U"If B = 3 Then", U"Exit Do", U"End If", U"Loop",
       U"B = 0", U"If A = 4 Then", U"Exit Do", U"End If", U"Loop", U"Msgbox A"},
      // a Loop without its Do, an Exit Do without its Loop
      {U"Msgbox 1", U"Loop"},
      {U"Do", U"Exit Do", U"Msgbox 1"},
      // an If without End If, an Else without If
      {U"If A = 0 Then", U"Msgbox 1"},
      {U"Msgbox 1", U"Else"},
  };
  for (const auto& lines : shapes) ExpectScansWalk(lines, ToUtf8(lines.front()));
}

}  // namespace
}  // namespace lns
