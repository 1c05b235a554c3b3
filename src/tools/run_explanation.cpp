// The explanation of a failed run's line and its whole report.
#include "tools/run_explanation.h"

#include "tools/check.h"

namespace lns {

// Checks the whole program again after a failed run, keeps the messages about the line that
// stopped it, and appends them to the run's own message.
std::vector<std::string> ExplanationOf(const Outcome& outcome, const ProgramList& program) {
  if (outcome.ending != Ending::kError || outcome.line <= 0) return {};
  switch (outcome.failure) {
    case Failure::kNoAnswer:
    case Failure::kBadAnswer:
    case Failure::kOutOfMemory:
    case Failure::kInterrupted:
    case Failure::kStepLimit:
      return {};
    default:
      break;
  }
  std::vector<std::string> explanation;
  for (Finding& f : CheckProgram(program, false)) {
    // Notes are dropped, so a line with nothing but notes yields an empty explanation.
    if (f.line == outcome.line && f.severity != Severity::kNote) {
      explanation.push_back(std::move(f.message));
    }
  }
  return explanation;
}

std::string WholeReport(const Outcome& outcome, const std::vector<std::string>& explanation) {
  std::string report = outcome.message;
  // The line feed goes before each text, so an empty explanation leaves the message unchanged.
  for (const std::string& line : explanation) report += "\n" + line;
  return report;
}

}  // namespace lns
