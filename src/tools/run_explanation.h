// What lns check says about the line whose statement stopped a run, and the
// whole report that goes with it: the run's own report, then those lines.
#pragma once

#include <string>
#include <vector>

#include "lang/program_list.h"
#include "lang/run_loop.h"

namespace lns {

/// What lns check says about the line whose statement stopped the run, one
/// text per finding (in the language of the scope, InEnglish); nothing for a
/// failure that is not the line's own (an answer, a signal, the memory).
std::vector<std::string> ExplanationOf(const Outcome& outcome, const ProgramList& program);

/// The whole report in English (the transcript's): the outcome's message,
/// then the explanation's lines, joined by line feeds.
std::string WholeReport(const Outcome& outcome, const std::vector<std::string>& explanation);

}  // namespace lns
