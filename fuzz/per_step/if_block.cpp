// If and Else.
#include "fuzz/per_step/if_block.h"

#include <algorithm>
#include <cmath>

#include "base/hot_path.h"
#include "fuzz/per_step/block_scans.h"
#include "fuzz/per_step/statements.h"
#include "fuzz/per_step/variables.h"

namespace lns::per_step {

namespace {

// Whether a text is the text form of a whole number below 10^15, and which.
bool IsWholeTextForm(const Text& text, double& whole) {
  if (text.empty() || text.size() > 16) return false;
  for (size_t i = text[0] == U'-' ? 1 : 0; i < text.size(); ++i) {
    if (text[i] < U'0' || text[i] > U'9') return false;
  }
  try {
    whole = StrictNumberOf(text);
  } catch (const RunError&) {
    return false;
  }
  return std::fabs(whole) < 1e15 && TextOfNumber(whole) == text;
}

// The comparison of the text forms, made without building them; a whole
// number tested against a whole operand is compared as a number.
LNS_HOT_INLINE bool Holds(const RunState& s, const IfCuts& cuts) {
  const TextView letter(&cuts.letter, 1);
  const Value* tested = SubstitutedVariable(s, letter);
  const Value* operand = SubstitutedVariable(s, cuts.operand);
  if (cuts.is_whole && !operand && tested && tested->kind() == Kind::kNumber) {
    const double v = tested->AsNumber();
    if (v > -1e15 && v < 1e15 && v == double(int64_t(v))) return v == cuts.whole;
  }
  TextFormScratch a, b;
  const TextView left = tested ? TextFormView(*tested, a) : letter;
  const TextView right = operand ? TextFormView(*operand, b) : TextView(cuts.operand);
  return left == right;
}

bool NestFlagSet(const Machine& m) {
  return EqualsNumber(m.state.NestFlag, 1);
}

}  // namespace

size_t CutIfOperand(EditBuffer& buffer, TextView line) {
  buffer.SetText(line);
  buffer.CutHead(cut::kIfHead);
  return std::min(line.size(), cut::kIfHead) + buffer.CutTailMark(cut::kIfTail);
}

IfCuts CutIf(TextView line) {
  EditBuffer buffer;
  CutIfOperand(buffer, line);
  IfCuts cuts{CharacterAt(line, cut::kIfLetter)[0], buffer.text()};
  cuts.is_whole = IsWholeTextForm(cuts.operand, cuts.whole);
  return cuts;
}

bool ConditionHolds(const Machine& m, int index) {
  const IfCuts* cuts = m.form.List1.IfAt(index);
  // A line that runs as no If (an Else's If line need not) or whose cut fails.
  std::optional<IfCuts> fresh;
  if (!cuts) cuts = &fresh.emplace(CutIf(m.form.List1.LineAt(index)));
  return Holds(m.state, *cuts);
}

void ExecuteIf(Machine& m) {
  RunState& s = m.state;
  const ProgramList& list = m.form.List1;
  const bool holds = ConditionHolds(m, list.selection());
  // Only a block that has an Else line takes over the pending jump; a block
  // without one runs into its End If by itself and needs no jump.
  WithCounter(s.ProgramCounter, list.CountLines(), [&](auto start) {
    std::optional<decltype(start)> else_line;
    const auto end =
        WalkBlockScan<IfScanStep>(list, start, +1, NestFlagSet(m), m.scans.block, &else_line);
    if (else_line) {
      else_line->StoreIn(s.JumpFrom);
      end.StoreIn(s.JumpTo);
    }
    if (holds) {
      if (else_line) s.JumpArmed.SetInteger16(1);
    } else {
      // The run goes on after the block's Else line, or its End If line.
      WalkBlockScan<ElseOrEndScanStep>(list, start, +1, false, m.scans.else_or_end)
          .StoreIn(s.ProgramCounter);
    }
  });
  s.NestFlag.SetInteger16(0);
}

void ExecuteElse(Machine& m) {
  RunState& s = m.state;
  const ProgramList& list = m.form.List1;
  WithCounter(s.ProgramCounter, list.CountLines(), [&](auto counter) {
    // The scan back starts on the Else line itself, the scan forward too.
    auto after = counter;
    after.Step(+1);
    WalkBlockScan<IfLineScanStep>(list, after, -1, false, m.scans.back_to_if).StoreIn(s.IfLine);
    if (!ConditionHolds(m, LineIndexOf(s.IfLine))) return;
    auto before = counter;
    before.Step(-1);
    auto end = WalkBlockScan<EndLineScanStep>(list, before, +1, false, m.scans.to_end);
    end.Step(-1);
    end.StoreIn(s.ProgramCounter);
  });
}

}  // namespace lns::per_step
