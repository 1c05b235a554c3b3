// Running single lines for the checker.
#include "tools/probe.h"

#include "flow/if_block.h"
#include "host/run_loop.h"
#include "interp/recognize.h"

namespace lns {

// Executes one program line at a time on a single machine kept between calls, refilling the
// variables before each Run and returning a thrown error as a result.
LineProbe::LineProbe(ProgramList lines) : machine_(dialogs_, generator_) {
  machine_.form.List1 = std::move(lines);
}

LineProbe::Result LineProbe::Run(int index, int fill) {
  Machine& m = machine_;
  // A kind that no statement stores, so that any store shows.
  for (Value& v : m.state.vars) v = Value::Integer32(fill);
  m.state.ProgramCounter = Value::Integer16(int16_t(index));
  m.form.List1.SelectLine(index);
  m.state.CurrentLine = m.form.List1.LineAt(index);
  Result result;
  try {
    ExecuteLine(m);
  } catch (const RunError& e) {
    result.failure = e;
  } catch (const EndOfRun&) {
  }
  // Also reached after an error or an end of run, so stores made before the line stopped count.
  for (const Value& v : m.state.vars) result.stored |= v.kind() != Kind::kInteger32;
  return result;
}

// Does not refill the variables, so the condition sees what the last Run left.
std::optional<RunError> LineProbe::ConditionFailure(const Text& if_line) {
  try {
    ConditionHolds(machine_, if_line);
  } catch (const RunError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace lns
