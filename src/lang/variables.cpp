// Variable substitution and the target-letter rule.
#include "lang/variables.h"

namespace lns {

namespace {

constexpr char32_t kLetters[] = {U'A', U'B', U'C', U'D'};

}  // namespace

void SubstituteVariable(const RunState& state, Text& text) {
  for (size_t i = 0; i < 4; ++i) {
    if (text.size() == 1 && text[0] == kLetters[i]) text = TextOf(state.vars[i]);
  }
}

void SubstituteVariable(const RunState& state, Value& value) {
  for (size_t i = 0; i < 4; ++i) {
    const char32_t letter[1] = {kLetters[i]};
    if (EqualsText(value, TextView(letter, 1))) value = state.vars[i];
  }
}

void StoreByTargetLetter(Machine& m, Value value) {
  const TextView target = Left(m.form.List1.SelectedText(), 1);
  if (target.empty()) return;
  if (Value* var = VariableOf(m.state, target[0])) *var = std::move(value);
}

}  // namespace lns
