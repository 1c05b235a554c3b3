// Variable substitution.
#include "lang/variables.h"

namespace lns {

// Changes the text in place only when it names a variable.
void SubstituteVariable(const RunState& state, Text& text) {
  if (const Value* variable = SubstitutedVariable(state, text)) text = TextOf(*variable);
}

}  // namespace lns
