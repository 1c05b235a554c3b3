// What the statements' decoders share: the character positions of their
// cuts as indexes, the target letter, and the record of a cut or reading
// that always fails.
#pragma once

#include <algorithm>

#include "lang/operand_cuts.h"
#include "lang/operation.h"
#include "lang/variables.h"

namespace lns {

/// The index (from 0) of the character that CharacterAt(line, k) gives: the
/// k-th, or the last of a shorter line; the line's length when it gives none.
constexpr size_t IndexOfCharacterAt(TextView line, size_t k) {
  return line.empty() ? 0 : std::min(k, line.size()) - 1;
}

/// The one-character operand at CharacterAt(line, k), read as `read_as`.
inline Operand& AddCharacter(LineCut& cut, OperandRole role, ReadAs read_as, TextView line,
                             size_t k) {
  const size_t at = IndexOfCharacterAt(line, k);
  return cut.Add(role, read_as, at, std::min(at + 1, line.size()));
}

/// An operand held as a span of the line.
inline Operand& AddSpan(LineCut& cut, OperandRole role, ReadAs read_as, const TextSpan& span) {
  Operand& o = cut.Add(role, read_as, span.from, span.to);
  o.mark_from = span.mark_from;
  o.mark_to = span.mark_to;
  return o;
}

/// Character 1 as the variable the statement stores into (read as nothing
/// when it names none).
inline void AddTargetLetter(LineCut& cut, TextView line) {
  const bool names = VariableIndexOf(Left(line, cut::kTargetLetter)) >= 0;
  AddCharacter(cut, OperandRole::kTargetLetter, names ? ReadAs::kVariable : ReadAs::kNothing, line,
               cut::kTargetLetter);
}

/// The cut of the operand `role`, which starts at `from`, finds nothing:
/// running the line always fails with `failure`.
inline void CutFails(LineCut& cut, Operation& op, OperandRole role, size_t from, Failure failure) {
  cut.Fails(role, from, failure);
  op.fails = true;
  op.failure = failure;
}

/// The operand last added cannot be read: running the line always fails
/// with `failure`.
inline void ReadingFails(LineCut& cut, Operation& op, Failure failure) {
  cut.fails = true;
  cut.failure = failure;
  cut.failing = cut.operands[cut.count - 1].role;
  op.fails = true;
  op.failure = failure;
}

/// Reads the operand last added (a run of the line without a mark) as a
/// number with `read` (NumberOf, StrictNumberOf), into the operand and the
/// operation; when it reads as none, running the line always fails as the
/// reading does.
template <class Read>
void ReadNumber(TextView line, LineCut& cut, Operation& op, Read read) {
  Operand& o = cut.operands[cut.count - 1];
  try {
    op.number = read(line.substr(o.from, o.to - o.from));
    o.reads = true;
    o.number = op.number;
  } catch (const RunError& e) {
    ReadingFails(cut, op, e.failure());
  }
}

}  // namespace lns
