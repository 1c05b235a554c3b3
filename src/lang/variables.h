// The script variables A to D: which character names which, the substitution
// of a variable letter, and the target-letter rule.
#pragma once

#include "lang/machine.h"

namespace lns {

/// The index (A = 0) of the variable that a letter names; -1 for any other character.
constexpr int VariableIndexOf(char32_t letter) {
  return letter >= U'A' && letter <= U'D' ? int(letter - U'A') : -1;
}

/// The same for a text of one character; -1 for any other text.
constexpr int VariableIndexOf(TextView character) {
  return character.size() == 1 ? VariableIndexOf(character[0]) : -1;
}

/// What substituting the variable letters makes of a text that is the letter
/// of variable `letter`: for each letter A, B, C, D in turn, a text that is
/// exactly that letter becomes that variable's value as it is at that moment
/// (its text form, for a later letter). The variable reached last: the chain
/// runs forward only, from `letter`'s own variable to the ones after it.
inline const Value* SubstitutedFrom(const RunState& state, int letter) {
  const Value* reached = &state.vars[size_t(letter)];
  // Only a text names a letter, and only a later letter is tried again.
  for (int at = letter; reached->IsText();) {
    const int next = VariableIndexOf(TextView(reached->AsText()));
    if (next <= at) break;
    at = next;
    reached = &state.vars[size_t(at)];
  }
  return reached;
}

/// The same for any text: nullptr when the text names no variable and so
/// stays itself.
inline const Value* SubstitutedVariable(const RunState& state, TextView text) {
  const int letter = VariableIndexOf(text);
  return letter < 0 ? nullptr : SubstitutedFrom(state, letter);
}

/// The substitution on a text: a text that names a variable becomes the text
/// form of the variable SubstitutedVariable reaches.
void SubstituteVariable(const RunState& state, Text& text);

/// Stores the value in variable `target` (kNoVariable: stores nothing), the
/// variable that the line's first character names.
inline void StoreByTargetLetter(RunState& state, int target, Value value) {
  if (target >= 0) state.vars[size_t(target)] = std::move(value);
}

}  // namespace lns
