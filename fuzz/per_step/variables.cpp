// Variable substitution and the target-letter rule.
#include "fuzz/per_step/variables.h"

#include "fuzz/per_step/statements.h"

namespace lns::per_step {

void SubstituteVariable(const RunState& state, Text& text) {
  // Letters are tried once, A to D: with A holding the text "B" and B holding 7, "A" becomes "7",
  // but "B" with B holding "A" stops at "A".
  if (const Value* variable = SubstitutedVariable(state, text)) text = TextOf(*variable);
}

void StoreByTargetLetter(Machine& m, Value value) {
  const int target = VariableIndexOf(Left(m.form.List1.SelectedText(), cut::kTargetLetter));
  if (target >= 0) m.state.vars[size_t(target)] = std::move(value);
}

}  // namespace lns::per_step
