// Running single lines for the checker.
#include "tools/line_trial.h"

#include "lang/if_block.h"
#include "lang/run_loop.h"
#include "lang/statements.h"

namespace lns {

LineTrial::LineTrial(ProgramList program) : machine_(dialogs_, generator_) {
  machine_.form.List1 = std::move(program);
}

LineTrial::Result LineTrial::Run(int index, int fill) {
  Machine& m = machine_;
  // A kind that no statement stores, so that any store shows.
  for (Value& v : m.state.vars) v = Value::Integer32(fill);
  m.state.ProgramCounter = Value::Integer16(int16_t(index));
  m.form.List1.SelectLine(index);
  m.state.CurrentLine = m.form.List1.LineAt(index);
  Result result;
  try {
    ExecuteLine(m);
    if (m.dialog) AnswerDialog(m, AskDialogFacility(m.dialogs, *m.dialog, m.state.AppTitle));
  } catch (const RunError& e) {
    result.failure = e;
  } catch (const EndOfRun&) {
  }
  m.dialog.reset();
  for (const Value& v : m.state.vars) result.stored |= v.kind() != Kind::kInteger32;
  return result;
}

std::optional<RunError> LineTrial::ConditionFailure(int index) const {
  try {
    ConditionHolds(machine_, index);
  } catch (const RunError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace lns
