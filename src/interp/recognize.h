// Statement recognition: the statement tag of a line and the dispatch that
// hands the line to exactly one statement routine.
#pragma once

#include <string_view>

#include "host/machine.h"

namespace lns {

/// What a line runs as, one per row of the dispatch table.
enum class Statement {
  kInput,            // " In" with "Inp"
  kRandomNumber,     // " In" with "Int"
  kInputOther,       // " In" with any other second tag: nothing
  kQuestion,         // " Ms"
  kMessage,          // "box"
  kIf,               // "A =" to "D ="
  kElse,             // "lse"
  kEndIf,            // " If": nothing
  kArithmetic,       // " A " to " D "
  kEnd,              // "End"
  kGoTo,             // first five characters "Go to"
  kDo,               // "Do": nothing
  kExitDo,           // "t D"
  kLoop,             // "oop"
  kEmpty,            // the empty line: nothing
  kPlainAssignment,  // any other line
};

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

}  // namespace lns
