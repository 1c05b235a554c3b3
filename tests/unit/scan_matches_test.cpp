// The remembered scan stops change nothing a run does: each program runs
// once as usual and once with everything remembered forgotten before every
// line, so that each scan probes all its lines afresh, and the two runs must
// agree on every line run, every dialog, the ending and the run state left.
#include <random>
#include <string>
#include <vector>

#include "unit/fake_machine.h"
#include "unit/test_util.h"

namespace lns {
namespace {

using testing::FakeRun;

// Forgets the remembered stops as each line starts.
class Forgetting : public testing::LineLog {
 public:
  explicit Forgetting(Machine& m) : machine_(m) {}
  void LineStarts(int number, const Text& text) override {
    machine_.scans = ScanMatches{};
    LineLog::LineStarts(number, text);
  }

 private:
  Machine& machine_;
};

std::string Shown(const Value& v) {
  return std::string(KindName(v.kind())) + ":" + ToUtf8(TextOf(v));
}

// Everything a run leaves that the scans can reach.
std::string RunOf(const std::vector<std::u32string>& lines, bool forget) {
  FakeRun run(lines);
  run.machine.max_steps = 3000;
  Forgetting forgetting(run.machine);
  if (forget) run.machine.observer = &forgetting;
  for (int i = 0; i < 100; ++i) run.dialogs.codes.push_back(i % 2 ? 6 : 7);
  const Outcome out = run.Run();
  const RunState& s = run.machine.state;
  std::string got = "ending " + std::to_string(int(out.ending)) + " " +
                    std::to_string(int(out.failure)) + " at " + std::to_string(out.line) + ": " +
                    out.message + "\nlines";
  for (int n : forget ? forgetting.lines : run.log.lines) got += " " + std::to_string(n);
  got += "\nshown";
  for (const std::string& d : run.dialogs.shown) got += " " + d;
  got += "\nstate";
  for (const Value* v : {&s.ProgramCounter, &s.JumpArmed, &s.JumpFrom, &s.JumpTo, &s.IfLine,
                         &s.NestFlag, &s.vars[0], &s.vars[1], &s.vars[2], &s.vars[3]}) {
    got += " " + Shown(*v);
  }
  return got + " selection " + std::to_string(run.machine.form.List1.selection());
}

void ExpectSameRuns(const std::vector<std::u32string>& lines, const std::string& name) {
  const std::string remembered = RunOf(lines, false);
  EXPECT_EQ(remembered, RunOf(lines, true)) << name;
}

// An If block whose condition holds or fails, its then-branch `branch`, and
// `n` Else lines; `head` lines come first (a Go to makes the counter a double).
std::vector<std::u32string> ElseChain(const std::u32string& if_line, int n,
                                      std::vector<std::u32string> head = {},
                                      const std::vector<std::u32string>& branch = {}) {
  std::vector<std::u32string> lines = std::move(head);
  lines.push_back(if_line);
  lines.insert(lines.end(), branch.begin(), branch.end());
  lines.insert(lines.end(), size_t(n), U"Else");
  lines.insert(lines.end(), {U"Msgbox A", U"End If", U"End"});
  return lines;
}

TEST(ScanMatches, LongElseChainsRunAsWhenScannedAfresh) {
  struct Chain {
    const char* name;
    std::vector<std::u32string> lines;
  } const chains[] = {
      {"condition fails", ElseChain(U"If A = 1 Then", 2000)},
      {"condition holds", ElseChain(U"If A = 0 Then", 2000)},
      {"condition fails, double counter", ElseChain(U"If A = 1 Then", 2000, {U"Go to 2"})},
      {"condition holds, double counter", ElseChain(U"If A = 0 Then", 2000, {U"Go to 2"})},
      {"holds, the then-branch changes the tested variable",
       ElseChain(U"If A = 0 Then", 500, {}, {U"A = A + 1"})},
      {"holds, a nested block in the then-branch replaces the jump",
       ElseChain(U"If A = 0 Then", 500, {}, {U"If B = 0 Then", U"Else", U"End If"})},
      {"fails, nested blocks in the then-branch",
       ElseChain(U"If A = 1 Then", 500, {},
                 {U"If B = 0 Then", U"Else", U"End If", U"If C = 0 Then", U"End If"})},
      {"fails, a block before the chain",
       ElseChain(U"If A = 1 Then", 500, {U"If B = 0 Then", U"Else", U"End If"})},
  };
  for (const Chain& c : chains) ExpectSameRuns(c.lines, c.name);

  // Each Else line's backward scan stops on the If line, and the run passes
  // every Else line of a failing chain: the counts the runs above rest on.
  FakeRun fails(ElseChain(U"If A = 1 Then", 2000));
  EXPECT_EQ(fails.Run().ending, Ending::kEndStatement);
  EXPECT_EQ(fails.log.lines.size(), 2003u);
  EXPECT_EQ(Shown(fails.machine.state.IfLine), "integer16:0");
  FakeRun holds(ElseChain(U"If A = 0 Then", 2000));
  EXPECT_EQ(holds.Run().ending, Ending::kEndStatement);
  EXPECT_EQ(holds.log.lines, (std::vector<int>{1, 2, 2003, 2004}));
}

TEST(ScanMatches, NestedShapesRunAsWhenScannedAfresh) {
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
  for (const auto& lines : shapes) ExpectSameRuns(lines, ToUtf8(lines.front()));
}

// Short random programs over the lines the scans count, and lines that only
// look like them.
TEST(ScanMatches, RandomProgramsRunAsWhenScannedAfresh) {
  const std::u32string kinds[] = {U"If A = 0 Then",
                                  U"If A = 1 Then",
                                  U"If B = 2 Then",
                                  U"If C = A Then",
                                  U"Ifx",
                                  U"Else",
                                  U"else",
                                  U"Elsewhere",
                                  U"En lse",
                                  U"End If",
                                  U"Enough",
                                  U"End",
                                  U"Do",
                                  U"Do ",
                                  U"Loop",
                                  U"Exit Do",
                                  U"A = A + 1",
                                  U"B = B + 1",
                                  U"C = 1",
                                  U"Msgbox A",
                                  U"Go to 1.5",
                                  U""};
  std::mt19937 random(13);
  for (int program = 0; program < 3000; ++program) {
    const size_t n = 2 + random() % 30;
    std::vector<std::u32string> lines;
    for (size_t i = 0; i < n; ++i) {
      if (random() % 12 == 0) {
        lines.push_back(U"Go to " + FromUtf8(std::to_string(1 + random() % (n + 1))));
      } else {
        lines.push_back(kinds[random() % std::size(kinds)]);
      }
    }
    ExpectSameRuns(lines, "program " + std::to_string(program));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace lns
