// Variable substitution and the target-letter rule.
#include "lang/variables.h"

#include "lang/statements.h"

namespace lns {

void SubstituteVariable(const RunState& state, Text& text) {
  if (const Value* variable = SubstitutedVariable(state, text)) text = TextOf(*variable);
}

void StoreByTargetLetter(Machine& m, Value value) {
  const int target = VariableIndexOf(Left(m.form.List1.SelectedText(), cut::kTargetLetter));
  if (target >= 0) m.state.vars[size_t(target)] = std::move(value);
}

}  // namespace lns
