// Reading and storing the script variables A to D: positional character
// access, the substitution of a variable letter, and the target-letter rule.
#pragma once

#include "lang/machine.h"

namespace lns {

/// The first n characters of a line (the whole line when it is shorter).
inline TextView Left(TextView line, size_t n) {
  return line.substr(0, n);
}

/// The last n characters (the whole text when it is shorter).
inline TextView Right(TextView text, size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

/// Character k of a line, counted from 1: the last of its first k characters,
/// so a line shorter than k gives its last character (nothing when empty).
inline TextView CharacterAt(TextView line, size_t k) {
  return Right(Left(line, k), 1);
}

/// For each letter A, B, C, D in turn: a text that is exactly that letter
/// becomes the text form of that variable, as it is at that moment.
void SubstituteVariable(const RunState& state, Text& text);

/// The same on a value: a value whose text form is the letter becomes a copy
/// of the variable's value, in its own kind.
void SubstituteVariable(const RunState& state, Value& value);

/// Stores the value in the variable named by the first character of the
/// selected line, if that character is "A" to "D"; otherwise stores nothing.
void StoreByTargetLetter(Machine& m, Value value);

}  // namespace lns
