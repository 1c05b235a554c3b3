// If, Else and the block scans.
#include "flow/if_block.h"

#include "flow/scan_matches.h"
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

// The If statement's first scan from line `start`: the block's End If line
// and its last Else line at flag 0 (-1 for none), passing over blocks nested
// one level.
BlockScanStops::Stop ScanBlock(Machine& m, int start, bool nested) {
  const ProgramList& list = m.form.List1;
  BlockScanStops& stops = m.scans.block;
  stops.Begin(list.CountLines());
  int i = start, else_line = -1;
  for (;;) {
    i = Step16(i, 1);
    if (const auto known = stops.Known(i, nested)) {
      i = known->line;
      if (known->found >= 0) else_line = known->found;
      break;
    }
    stops.Probes(i, nested);
    const BlockLine probe = list.BlockAt(i);
    if (probe == BlockLine::kIf) {
      nested = true;
    } else if (probe == BlockLine::kElse) {
      if (!nested) else_line = i;
    } else if (probe == BlockLine::kEnd) {
      if (!nested) break;
      nested = false;
    }
  }
  stops.Stopped({i, else_line});
  return {i, else_line};
}

// A failing If's second scan from line `start`: the block's Else line, or its
// End If line when it has none.
int ScanToElseOrEnd(Machine& m, int start) {
  const ProgramList& list = m.form.List1;
  BlockScanStops& stops = m.scans.else_or_end;
  stops.Begin(list.CountLines());
  bool nested = false;
  int i = start;
  for (;;) {
    i = Step16(i, 1);
    if (const auto known = stops.Known(i, nested)) {
      i = known->line;
      break;
    }
    stops.Probes(i, nested);
    const BlockLine probe = list.BlockAt(i);
    if (probe == BlockLine::kIf) {
      nested = true;
    } else if (probe == BlockLine::kElse || probe == BlockLine::kEnd) {
      if (!nested) break;
      if (probe == BlockLine::kEnd) nested = false;
    }
  }
  stops.Stopped({i});
  return i;
}

// The If statement's scans from line `start`, for a condition that holds or
// not; the counter keeps its kind. Only a block that has an Else line takes
// over the pending jump; a block without one runs into its End If by itself.
void RunIfScans(Machine& m, int start, bool holds) {
  RunState& s = m.state;
  const BlockScanStops::Stop block = ScanBlock(m, start, NestFlagSet(m));
  if (block.found >= 0) {
    s.JumpFrom = IndexLike(s.ProgramCounter, block.found);
    s.JumpTo = IndexLike(s.ProgramCounter, block.line);
  }
  if (holds) {
    if (block.found >= 0) s.JumpArmed.SetInteger16(1);
  } else {
    s.ProgramCounter = IndexLike(s.ProgramCounter, ScanToElseOrEnd(m, start));
  }
  s.NestFlag.SetInteger16(0);
}

// The Else statement's backward scan from line `start` (its first probe): the
// If line, passing over blocks nested one level.
int ScanBackToIf(Machine& m, int start) {
  const ProgramList& list = m.form.List1;
  BlockScanStops& stops = m.scans.back_to_if;
  stops.Begin(list.CountLines());
  bool skip = false;
  int i = Step16(start, 1);
  for (;;) {
    i = Step16(i, -1);
    if (const auto known = stops.Known(i, skip)) {
      i = known->line;
      break;
    }
    stops.Probes(i, skip);
    const BlockLine probe = list.BlockAt(i);
    if (probe == BlockLine::kEnd) {
      skip = true;
    } else if (probe == BlockLine::kIf) {
      if (!skip) break;
      skip = false;
    }
  }
  stops.Stopped({i});
  return i;
}

// The Else statement's forward scan from line `start` (its first probe),
// without nesting flag: the first End line.
int ScanToEnd(Machine& m, int start) {
  const ProgramList& list = m.form.List1;
  BlockScanStops& stops = m.scans.to_end;
  stops.Begin(list.CountLines());
  int i = start;
  for (;; i = Step16(i, 1)) {
    if (const auto known = stops.Known(i, false)) {
      i = known->line;
      break;
    }
    stops.Probes(i, false);
    if (list.BlockAt(i) == BlockLine::kEnd) break;
  }
  stops.Stopped({i});
  return i;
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
    if (shape && s.ProgramCounter.kind() == Kind::kInteger16) {
      return RunIfScans(m, s.ProgramCounter.AsInteger16(), ShapeHolds(s, *shape));
    }
  }
  const Text line = m.form.List1.SelectedText();
  const bool holds = ConditionHolds(m, line);
  if (const auto start = RememberedIndexOf(s.ProgramCounter, list.CountLines())) {
    return RunIfScans(m, *start, holds);
  }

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
  const ProgramList& list = m.form.List1;
  if (const auto start = RememberedIndexOf(s.ProgramCounter, list.CountLines())) {
    s.IfLine = IndexLike(s.ProgramCounter, ScanBackToIf(m, *start));
    if (!ConditionHolds(m, list.LineAt(LineIndexOf(s.IfLine)))) return;
    s.ProgramCounter = IndexLike(s.ProgramCounter, ScanToEnd(m, *start) - 1);
    return;
  }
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
