// If, Else and the block scans.
#include "flow/if_block.h"

#include "host/failure.h"
#include "interp/variables.h"

namespace lns {

namespace {

BlockLine ProbeAt(const Machine& m, const Value& index) {
  return BlockLineOf(m.form.List1.LineAt(LineIndexOf(index)));
}

bool NestFlagSet(const Machine& m) {
  return EqualsNumber(m.state.NestFlag, 1);
}

}  // namespace

BlockLine BlockLineOf(TextView line) {
  const TextView head = Left(line, 2);
  if (head == U"If") return BlockLine::kIf;
  if (head == U"El") return BlockLine::kElse;
  if (head == U"En") return BlockLine::kEnd;
  return BlockLine::kOther;
}

bool ConditionHolds(Machine& m, const Text& if_line) {
  EditBuffer& operand = m.form.Text7;
  operand.SetText(if_line);
  operand.CutHead(7);
  operand.CutTailMark(5);
  Value letter = Value::OfText(Text(CharacterAt(if_line, 4)));
  SubstituteVariable(m.state, letter);
  SubstituteVariable(m.state, operand.mutable_text());
  return EqualsText(letter, operand.text());
}

void ExecuteIf(Machine& m) {
  RunState& s = m.state;
  const Text line = m.form.List1.SelectedText();
  const bool holds = ConditionHolds(m, line);

  // First scan: the block's Else and End If lines, passing over blocks nested
  // one level. Only a block that has an Else line takes over the pending jump;
  // a block without one runs into its End If by itself and needs no jump.
  Value i = s.ProgramCounter;
  Value else_line;
  bool has_else = false;
  for (;;) {
    i = AddKeepingKind(i, 1);
    const BlockLine probe = ProbeAt(m, i);
    if (probe == BlockLine::kIf) {
      s.NestFlag = Value::Integer16(1);
    } else if (probe == BlockLine::kElse) {
      if (!NestFlagSet(m)) else_line = i, has_else = true;
    } else if (probe == BlockLine::kEnd) {
      if (NestFlagSet(m)) {
        s.NestFlag = Value::Integer16(0);
      } else {
        s.NestFlag = Value::Integer16(0);
        break;
      }
    }
  }
  if (has_else) {
    s.JumpFrom = else_line;
    s.JumpTo = i;
  }

  if (holds) {
    if (has_else) s.JumpArmed = Value::Integer16(1);
  } else {
    // Second scan: the run goes on after the block's Else or End If line.
    i = s.ProgramCounter;
    for (;;) {
      i = AddKeepingKind(i, 1);
      const BlockLine probe = ProbeAt(m, i);
      if (probe == BlockLine::kIf) {
        s.NestFlag = Value::Integer16(1);
      } else if (probe == BlockLine::kElse || probe == BlockLine::kEnd) {
        if (!NestFlagSet(m)) break;
        if (probe == BlockLine::kEnd) s.NestFlag = Value::Integer16(0);
      }
    }
    s.ProgramCounter = i;
  }
  s.NestFlag = Value::Integer16(0);
}

void ExecuteElse(Machine& m) {
  RunState& s = m.state;
  // Backward scan for the If line, passing over blocks nested one level.
  Value i = AddKeepingKind(s.ProgramCounter, 1);
  bool skip = false;
  for (;;) {
    i = AddKeepingKind(i, -1);
    const BlockLine probe = ProbeAt(m, i);
    if (probe == BlockLine::kEnd) {
      skip = true;
    } else if (probe == BlockLine::kIf) {
      if (!skip) break;
      skip = false;
    }
  }
  s.IfLine = i;
  const Text if_line = m.form.List1.LineAt(LineIndexOf(s.IfLine));
  if (!ConditionHolds(m, if_line)) return;
  // Forward scan, without nesting flag: the first End line from here on.
  i = AddKeepingKind(s.ProgramCounter, -1);
  do {
    i = AddKeepingKind(i, 1);
  } while (ProbeAt(m, i) != BlockLine::kEnd);
  s.ProgramCounter = AddKeepingKind(i, -1);
}

}  // namespace lns
