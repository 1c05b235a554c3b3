// If, Else and the block scans.
#include "flow/if_block.h"

#include "host/failure.h"
#include "interp/variables.h"

namespace lns {

namespace {

BlockLine ProbeAt(const Machine& m, const Value& index) {
  return m.form.List1.BlockAt(LineIndexOf(index));
}

bool NestFlagSet(const Machine& m) {
  return EqualsNumber(m.state.NestFlag, 1);
}

constexpr char32_t kLetters[] = {U'A', U'B', U'C', U'D'};

// What substituting the variable letters makes of a text: for each letter in
// turn, a text that is exactly that letter becomes the variable's value (its
// text form, for the operand). Only a text can be a letter, so the result is
// the variable reached last, or nullptr when the text stays itself.
const Value* SubstitutedVariable(const RunState& s, TextView text) {
  if (text.size() != 1) return nullptr;
  const Value* reached = nullptr;
  for (size_t i = 0; i < 4; ++i) {
    const TextView now =
        reached ? (reached->IsText() ? TextView(reached->AsText()) : TextView()) : text;
    if (now.size() == 1 && now[0] == kLetters[i]) reached = &s.vars[i];
  }
  return reached;
}

// ConditionHolds on a line whose operand was cut at load, comparing the text
// forms without building them.
bool ShapeHolds(const RunState& s, const IfShape& shape) {
  const char32_t letter[1] = {shape.letter};
  const TextView letter_text(letter, shape.letter ? 1 : 0);
  const Value* tested = SubstitutedVariable(s, letter_text);
  const Value* operand = SubstitutedVariable(s, shape.operand);
  if (shape.is_whole && !operand && tested && tested->kind() == Kind::kNumber) {
    const double v = tested->AsNumber();
    if (v > -1e15 && v < 1e15 && v == double(int64_t(v))) return v == shape.whole;
  }
  TextFormScratch a, b;
  const TextView left = tested ? TextFormView(*tested, a) : letter_text;
  const TextView right = operand ? TextFormView(*operand, b) : TextView(shape.operand);
  return left == right;
}

// Moves a scan index held as a 16-bit integer by one, as AddKeepingKind does.
int Step16(int i, int delta) {
  const int next = i + delta;
  if (next < INT16_MIN || next > INT16_MAX) Fail(Failure::kOverflow);
  return next;
}

// ExecuteIf for the usual case: a counter held as a 16-bit integer and an
// operand cut at load. The scans read the block kinds worked out at load and
// keep the nesting flag in a local; what is left behind is the same.
void RunIfShape(Machine& m, const IfShape& shape) {
  RunState& s = m.state;
  const ProgramList& list = m.form.List1;
  const bool holds = ShapeHolds(s, shape);
  const int start = s.ProgramCounter.AsInteger16();
  bool nested = NestFlagSet(m);
  int i = start, else_line = 0;
  bool has_else = false;
  for (;;) {
    i = Step16(i, 1);
    const BlockLine probe = list.BlockAt(i);
    if (probe == BlockLine::kIf) {
      nested = true;
    } else if (probe == BlockLine::kElse) {
      if (!nested) else_line = i, has_else = true;
    } else if (probe == BlockLine::kEnd) {
      if (!nested) break;
      nested = false;
    }
  }
  if (has_else) {
    s.JumpFrom.SetInteger16(int16_t(else_line));
    s.JumpTo.SetInteger16(int16_t(i));
  }
  if (holds) {
    if (has_else) s.JumpArmed.SetInteger16(1);
  } else {
    nested = false;
    for (i = start;;) {
      i = Step16(i, 1);
      const BlockLine probe = list.BlockAt(i);
      if (probe == BlockLine::kIf) {
        nested = true;
      } else if (probe == BlockLine::kElse || probe == BlockLine::kEnd) {
        if (!nested) break;
        if (probe == BlockLine::kEnd) nested = false;
      }
    }
    s.ProgramCounter.SetInteger16(int16_t(i));
  }
  s.NestFlag.SetInteger16(0);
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
  const ProgramList& list = m.form.List1;
  if (const LineFacts* facts = list.SelectedFacts()) {
    const IfShape* shape = list.table().IfOf(*facts);
    if (shape && s.ProgramCounter.kind() == Kind::kInteger16) return RunIfShape(m, *shape);
  }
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
