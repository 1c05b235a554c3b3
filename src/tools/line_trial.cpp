// Running single lines for the checker.
#include "tools/line_trial.h"

#include "lang/run_loop.h"

namespace lns {

LineTrial::LineTrial(ProgramList program) : machine_(dialogs_, generator_) {
  machine_.form.List1 = std::move(program);
}

LineTrial::Result LineTrial::Run(int index, int fill) {
  Machine& m = machine_;
  // A kind that no statement stores, so that any store shows.
  for (Value& v : m.state.vars) v = Value::Integer32(fill);
  m.state.ProgramCounter = Counter::Line(index);
  m.form.List1.SelectLine(index);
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

}  // namespace lns
