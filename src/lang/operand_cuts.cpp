// The cutting operations of the edit buffer and the operand cell.
#include "lang/operand_cuts.h"

#include <algorithm>

namespace lns {

// Clamping to the end makes a cut longer than the held text leave it empty.
void CutHead(TextSpan& held, size_t n) {
  held.from = uint32_t(std::min<size_t>(held.from + n, held.to));
}

bool CutLastChar(TextSpan& held) {
  if (held.from == held.to) return false;
  --held.to;
  return true;
}

// The mark is the first place where the tail's characters occur, which may lie before the tail
// itself: "abXcdX" with k = 1 marks index 2, and HeldText then gives "abcdX".
bool CutTailMark(TextSpan& held, TextView line, size_t k) {
  const TextView text = line.substr(held.from, held.to - held.from);
  // The search of an empty text finds nothing: position 0, start -1.
  if (text.empty()) return false;
  const size_t mark_length = std::min(k, text.size());
  const size_t at = text.find(text.substr(text.size() - mark_length));
  held.mark_from = uint32_t(held.from + at);
  held.mark_to = uint32_t(held.mark_from + mark_length);
  return true;
}

bool TrimmedTail(TextSpan& held, TextView line, size_t n) {
  const size_t trimmed = TrimBlanks(line).size();
  if (trimmed < n) return false;
  // The count comes from the trimmed length but is taken from the untrimmed end, so trailing
  // blanks stay in: length 10, trimmed 8 and n = 3 give the run 5 to 10.
  held = {uint32_t(line.size() - (trimmed - n)), uint32_t(line.size()), 0, 0};
  return true;
}

Text HeldText(TextView line, const TextSpan& held) {
  if (held.mark_from == held.mark_to) return Text(line.substr(held.from, held.to - held.from));
  Text text(line.substr(held.from, held.mark_from - held.from));
  text += line.substr(held.mark_to, held.to - held.mark_to);
  return text;
}

}  // namespace lns
