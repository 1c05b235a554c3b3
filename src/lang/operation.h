// A line decoded once, when it is loaded: what its statement reads of it
// (LineCut, for the tools), and the operation the run dispatches over
// (Operation). A line's text never changes while a script runs, so neither
// does either; what depends on the run's state is worked out by the
// statement's routine when the line runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/failure.h"
#include "base/text.h"
#include "lang/statements.h"
#include "lang/value.h"

namespace lns {

/// How the If block scans see a line: by its first two characters "If",
/// "El", "En", or anything else.
enum class BlockLine : uint8_t { kIf, kElse, kEnd, kOther };

/// How the loop scans see a line: only a line that is exactly "Do" or
/// exactly "Loop" counts.
enum class LoopLine : uint8_t { kDo, kLoop, kOther };

/// The block kind of a line.
constexpr BlockLine BlockLineOf(TextView line) {
  const TextView head = line.substr(0, cut::kBlockHead);
  if (head == U"If") return BlockLine::kIf;
  if (head == U"El") return BlockLine::kElse;
  if (head == U"En") return BlockLine::kEnd;
  return BlockLine::kOther;
}

/// The loop kind of a line.
constexpr LoopLine LoopLineOf(TextView line) {
  if (line == U"Do") return LoopLine::kDo;
  if (line == U"Loop") return LoopLine::kLoop;
  return LoopLine::kOther;
}

/// A variable's index (A = 0 to D = 3), or kNoVariable.
inline constexpr int8_t kNoVariable = -1;

/// A run of a line's characters that its statement reads: a tag, or an
/// operand as its cut leaves it.
struct Operand {
  OperandRole role = OperandRole::kTag;
  ReadAs read_as = ReadAs::kNothing;
  /// Its characters: indexes from 0, `to` past the last.
  uint32_t from = 0, to = 0;
  /// A mark inside them that the cut takes out (the last characters of a
  /// question's prompt or an If's operand, found earlier); none when equal.
  uint32_t mark_from = 0, mark_to = 0;
  /// Whether it reads as a number (a literal, a bound, a Go to target),
  /// and which.
  bool reads = false;
  double number = 0;

  /// What the cut leaves of `line`: its characters without the mark.
  Text TextIn(TextView line) const;
};

/// A line cut into what its statement reads, as the statement cuts it, for
/// the tools: its tags and operands in the order the runner reads them, and
/// the cut or reading that always fails when the line runs, if one does.
struct LineCut {
  static constexpr size_t kMaxOperands = 6;

  Statement statement = Statement::kEmpty;
  std::array<Operand, kMaxOperands> operands{};
  uint8_t count = 0;
  /// Set when running the line always fails with `failure`, raised by the
  /// operand `failing`: its entry stands where its cut starts, read as
  /// nothing, and no operand after it is cut.
  bool fails = false;
  Failure failure = Failure::kInvalidPosition;
  OperandRole failing = OperandRole::kTag;

  std::span<const Operand> Operands() const { return {operands.data(), count}; }
  /// The operand of a role; nullptr when the line has none.
  const Operand* Find(OperandRole role) const;
  /// Appends an operand.
  Operand& Add(OperandRole role, ReadAs read_as, size_t from, size_t to);
  /// Records that the operand `role`, whose cut starts at `from`, always
  /// fails with `failure`.
  void Fails(OperandRole role, size_t from, Failure failure);
};

/// The characters of a text operand in its line, less a mark inside them.
struct TextSpan {
  uint32_t from = 0, to = 0, mark_from = 0, mark_to = 0;
};

/// An index into the conditions of a program list; kNoCondition for a line
/// that does not start with "If".
inline constexpr uint32_t kNoCondition = UINT32_MAX;

/// A line as the run executes it: its statement and its operands already
/// read as far as their reading depends on the line alone, and (once the
/// program is linked) its partners for a counter that holds its own line.
struct Operation {
  Statement statement = Statement::kEmpty;
  /// The statement's, from its row; for a line that fails (`fails`), the
  /// routine that raises its failure, so that no routine looks for one.
  Routine routine = nullptr;
  BlockLine block = BlockLine::kOther;  // how the If scans see the line
  LoopLine loop = LoopLine::kOther;     // how the loop scans see the line
  int8_t target = kNoVariable;          // the variable character 1 names
  /// Set when the line always fails with `failure` before it does anything
  /// a script could see (a cut with nothing to cut, a literal out of range).
  bool fails = false;
  Failure failure = Failure::kInvalidPosition;

  /// The text a dialog shows, a message, the value a plain assignment
  /// stores: its characters in the line.
  TextSpan text;
  /// A text that is one variable letter: that variable (the message, the
  /// assigned value); arithmetic: the first operand's variable.
  int8_t variable = kNoVariable;

  /// Arithmetic: the operator (0 for a character that is none), the second
  /// operand's variable (variable form), the literal form; the numbers of the
  /// operands that are characters of their own, and whether one of those is
  /// no number (which fails once the operator is known).
  char32_t op = 0;
  int8_t second = kNoVariable;
  bool literal_form = false;
  bool character_fails = false;
  double first_number = 0, second_number = 0;

  /// The random number's bound digit, the Go to target.
  double number = 0;

  /// For a line that starts with "If": its condition (ProgramList::ConditionAt).
  uint32_t condition = kNoCondition;

  /// The lines its scans stop on, in the order of its row's partners;
  /// kNone for running off the program.
  std::array<int16_t, kMaxPartners> partners{kNone, kNone, kNone, kNone};
};

/// The condition of a line that starts with "If", as the If statement and
/// an Else statement's scan back evaluate it: the tested character (a
/// variable letter) against the operand that the head and tail cuts leave.
struct Condition {
  /// Set when character 4 is a variable letter and the operand a text that
  /// names none: the variable's text form against the operand.
  bool against_text = false;
  int8_t tested = kNoVariable;      // character 4's variable
  ComparedText tested_text = {{}};  // character 4 as a text
  bool fails = false;               // the operand's cut fails: invalid position
  int8_t compared = kNoVariable;    // an operand that is one variable letter
  ComparedText operand = {{}};      // what the cuts leave of the line
};

/// Cuts and decodes a line by its statement's row.
void DecodeLine(TextView line, LineCut& cut, Operation& op);

/// The line's condition; for lines that start with "If".
Condition DecodeCondition(TextView line);

}  // namespace lns
