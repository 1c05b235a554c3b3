// Variable substitution and the target-letter rule.
#include "lang/variables.h"

#include "lang/statements.h"

namespace lns {

const Value* SubstitutedVariable(const RunState& state, TextView text) {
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

void SubstituteVariable(const RunState& state, Text& text) {
  if (const Value* variable = SubstitutedVariable(state, text)) text = TextOf(*variable);
}

void StoreByTargetLetter(Machine& m, Value value) {
  const int target = VariableIndexOf(Left(m.form.List1.SelectedText(), cut::kTargetLetter));
  if (target >= 0) m.state.vars[size_t(target)] = std::move(value);
}

}  // namespace lns
