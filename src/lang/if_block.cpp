// If and Else.
#include "lang/if_block.h"

#include "base/hot_path.h"
#include "lang/decoding.h"
#include "lang/scan_walks.h"
#include "lang/statements.h"

namespace lns {

namespace {

// The If line's operand cut, into `operand`; false when it finds nothing.
bool CutCompared(TextView line, TextSpan& operand) {
  operand = WholeLine(line);
  CutHead(operand, cut::kIfHead);
  return CutTailMark(operand, line, cut::kIfTail);
}

}  // namespace

void DecodeIf(TextView line, LineCut& cut, Operation& op) {
  cut.Add(OperandRole::kBlockWord, ReadAs::kTag, 0, std::min(line.size(), cut::kBlockHead));
  AddCharacter(cut, OperandRole::kTestedVariable, ReadAs::kVariable, line, cut::kIfLetter);
  TextSpan operand;
  if (!CutCompared(line, operand)) {
    return CutFails(cut, op, OperandRole::kComparedText, operand.from, Failure::kInvalidPosition);
  }
  AddSpan(cut, OperandRole::kComparedText, ReadAs::kText, operand);
}

Condition DecodeCondition(TextView line) {
  Condition c;
  const TextView letter = CharacterAt(line, cut::kIfLetter);
  c.tested_text = ComparedText(letter);
  c.tested = int8_t(VariableIndexOf(letter));
  TextSpan operand;
  if (!CutCompared(line, operand)) {
    c.fails = true;
    return c;
  }
  c.operand = ComparedText(HeldText(line, operand));
  c.compared = int8_t(VariableIndexOf(c.operand.text));
  c.against_text = c.tested >= 0 && c.compared < 0;
  return c;
}

namespace {

// A condition whose operand names a variable: two text forms.
[[gnu::noinline]] bool VariablesHold(const RunState& s, const Condition& c) {
  const Value& compared = *SubstitutedFrom(s, c.compared);
  if (c.tested < 0) return EqualsText(compared, c.tested_text);
  TextFormScratch tested_form, compared_form;
  return TextFormView(*SubstitutedFrom(s, c.tested), tested_form) ==
         TextFormView(compared, compared_form);
}

// ConditionHolds, made where the If and Else statements run.
LNS_HOT_INLINE bool Holds(const RunState& s, const Condition& c) {
  if (c.against_text) [[likely]]
    return EqualsText(*SubstitutedFrom(s, c.tested), c.operand);
  if (c.fails) [[unlikely]]
    Fail(Failure::kInvalidPosition);
  if (c.compared >= 0) return VariablesHold(s, c);
  // Character 4 names no variable: two texts.
  return c.tested_text.text == c.operand.text;
}

}  // namespace

bool ConditionHolds(const RunState& s, const Condition& c) {
  return Holds(s, c);
}

void ExecuteIf(Machine& m, const Operation& op) {
  RunState& s = m.state;
  const bool holds = Holds(s, m.form.List1.ConditionAt(op.condition));
  // Only a block that has an Else line takes over the pending jump; a block
  // without one runs into its End If by itself and needs no jump.
  const IfBlockStops stops = IfBlockFrom(m, op, s.ProgramCounter);
  if (stops.has_else) {
    s.JumpFrom = stops.else_line;
    s.JumpTo = stops.end;
  }
  if (holds) {
    if (stops.has_else) s.JumpArmed = true;
  } else {
    // The run goes on after the block's Else line, or its End If line.
    s.ProgramCounter = ScanFrom(m, op, Scan::kIfElseOrEnd, s.ProgramCounter);
  }
  s.NestFlag = 0;
}

void ExecuteElse(Machine& m, const Operation& op) {
  RunState& s = m.state;
  const ProgramList& list = m.form.List1;
  s.IfLine = ScanFrom(m, op, Scan::kBackToIf, s.ProgramCounter);
  const Operation& if_line = list.OperationAt(s.IfLine.Index());
  if (!Holds(s, list.ConditionAt(if_line.condition))) return;
  Counter end = ScanFrom(m, op, Scan::kToEnd, s.ProgramCounter);
  end.Add(-1);
  s.ProgramCounter = end;
}

}  // namespace lns
