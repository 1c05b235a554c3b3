// The script variables A to D: which character names which, the substitution
// of a variable letter, and the target-letter rule.
#pragma once

#include "fuzz/per_step/machine.h"

namespace lns::per_step {

/// The index (A = 0) of the variable that a letter names; -1 for any other character.
constexpr int VariableIndexOf(char32_t letter) {
  return letter >= U'A' && letter <= U'D' ? int(letter - U'A') : -1;
}

/// The same for a text of one character; -1 for any other text.
constexpr int VariableIndexOf(TextView character) {
  return character.size() == 1 ? VariableIndexOf(character[0]) : -1;
}

/// What substituting the variable letters makes of a text: for each letter A,
/// B, C, D in turn, a text that is exactly that letter becomes that variable's
/// value, as it is at that moment (its text form, for a later letter). The
/// variable reached last, or nullptr when the text stays itself. Inline: each
/// If takes it twice.
inline const Value* SubstitutedVariable(const RunState& state, TextView text) {
  // Only a text can be a letter: a number's text form never is one.
  if (text.size() != 1) return nullptr;
  const Value* reached = nullptr;
  for (size_t i = 0; i < state.vars.size(); ++i) {
    const TextView now =
        reached ? (reached->IsText() ? TextView(reached->AsText()) : TextView()) : text;
    if (VariableIndexOf(now) == int(i)) reached = &state.vars[i];
  }
  return reached;
}

/// The substitution on a text: a text that names a variable becomes the text
/// form of the variable SubstitutedVariable reaches.
void SubstituteVariable(const RunState& state, Text& text);

/// Stores the value in the variable named by the first character of the
/// selected line, if that character is "A" to "D"; otherwise stores nothing.
void StoreByTargetLetter(Machine& m, Value value);

}  // namespace lns::per_step
