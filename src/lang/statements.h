// Statement recognition: the statement tag of a line and the dispatch that
// hands the line to exactly one statement routine.
#pragma once

#include <string_view>

#include "lang/line_kinds.h"
#include "lang/machine.h"

namespace lns {

/// The statement tag: "Go to" for a line that begins with it, else the last
/// three of the line's first six characters.
TextView StatementTag(TextView line);

/// What the line runs as; a function of its text alone.
Statement Recognize(TextView line);

/// A short name of a statement kind ("message", "go to"), for tools.
std::string_view StatementName(Statement statement);

/// Runs the line that the run loop selected: reseeds the generator, prepares a
/// Go to line's target in Label10 and runs the line's statement.
void ExecuteLine(Machine& m);

/// ExecuteLine for the run loop's step, which has just selected the line and
/// copied its text into CurrentLine: the same, with the recognition that was
/// made when the line was loaded.
void ExecuteSelectedLine(Machine& m);

}  // namespace lns
