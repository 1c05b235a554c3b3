// The cuts by which statements take their operands out of a line: those of
// the edit buffer `Text7` (CutHead, CutLastChar, CutTailMark) and of the
// operand cell `Label10` (TrimmedTail). What either holder holds is always
// a run of the line's own characters, less at most one mark inside it, so
// a cut is worked out as that run (a TextSpan) once, when the line is
// decoded; a cut that fails says so, and the statement raises its failure
// when the line runs.
#pragma once

#include "base/text.h"
#include "lang/operation.h"

namespace lns {

/// A holder set to the whole line.
constexpr TextSpan WholeLine(TextView line) {
  return {0, uint32_t(line.size()), 0, 0};
}

/// Removes the first n characters; never fails.
void CutHead(TextSpan& held, size_t n);

/// Removes the last character; false (invalid position) when nothing is held.
bool CutLastChar(TextSpan& held);

/// Removes the first occurrence of the held text's own last k characters
/// (of a text without a mark yet); false (invalid position) when nothing is held.
bool CutTailMark(TextSpan& held, TextView line, size_t k);

/// The operand cell set to the line, less all but its last L - n characters,
/// L being its length without leading and trailing spaces; false (invalid
/// argument) when L is below n.
bool TrimmedTail(TextSpan& held, TextView line, size_t n);

/// The text a holder holds.
Text HeldText(TextView line, const TextSpan& held);

}  // namespace lns
