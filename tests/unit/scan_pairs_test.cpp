// What the scans pass over, against the scans' rules walked line by line:
// for random programs of block and loop lines, from every line, each scan
// that can run off the program passes over the same blocks and loops.
#include "tools/scan_pairs.h"

#include <gtest/gtest.h>

#include <random>

#include "unit/test_util.h"

namespace lns {
namespace {

// The blocks or loops that `scan` from `index` passes over, walking its rule
// one line at a time: where its flag goes up or its depth leaves 0, and
// where it comes back.
std::vector<std::pair<int, int>> Walked(const ProgramList& list, Scan scan, int index) {
  const int count = list.CountLines();
  const bool backward = IsBackward(scan);
  const int step = backward ? -1 : +1;
  std::vector<std::pair<int, int>> passed;
  int entered = kNone;
  bool flag = false;
  int depth = 0;
  for (int j = index + FirstProbe(scan); j >= 0 && j < count; j += step) {
    if (IsLoopScan(scan)) {
      const int change = LoopDepthChange(list.LoopAt(j), backward);
      if (depth == 0 && change > 0) entered = j;
      depth += change;
      if (depth == 0 && change < 0) passed.push_back({entered, j});
      if (depth < 0) return passed;
    } else {
      const BlockStep s = RuleOf(scan)(list.BlockAt(j), flag);
      if (!flag && s.flag) entered = j;
      if (flag && !s.flag) passed.push_back({entered, j});
      flag = s.flag;
      if (s.stops) return passed;
    }
  }
  if (flag || depth > 0) passed.push_back({entered, kNone});
  return passed;
}

TEST(ScanPairs, PassOverWhatTheRulesPassOver) {
  const std::vector<Text> vocabulary = {
      U"If A = 1 Then", U"Else",     U"End If", U"End",  U"Do",  U"Loop",
      U"Exit Do",       U"Msgbox x", U"Enter",  U"loop", U"If x"};
  const Scan scans[] = {Scan::kIfBlock, Scan::kBackToIf, Scan::kLoopEnd, Scan::kLoopHead};
  std::mt19937 random(5);
  int passed_over = 0;
  for (int program = 0; program < 2000; ++program) {
    ProgramList list;
    const int count = 1 + int(random() % 16);
    for (int i = 0; i < count; ++i) list.AddLine(vocabulary[random() % vocabulary.size()], i);
    const ScanPairs pairs(list);
    for (const Scan scan : scans) {
      for (int i = 0; i < count; ++i) {
        std::vector<std::pair<int, int>> found;
        for (const PassedOver& p : pairs.Of(scan, i, SIZE_MAX))
          found.push_back({p.enters, p.leaves});
        EXPECT_EQ(found, Walked(list, scan, i)) << "scan " << int(scan) << " from line " << i + 1;
        passed_over += int(found.size());
      }
    }
  }
  EXPECT_GT(passed_over, 10000);  // programs with nested blocks and loops were met
}

}  // namespace
}  // namespace lns
