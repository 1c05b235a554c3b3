// What the runner reads of one line: the characters that choose its
// statement, the characters it cuts as operands, and what it does with them,
// worked out with the runner's own recognition and cuts.
#pragma once

#include <string>
#include <vector>

#include "lang/program_list.h"

namespace lns {

/// What a character that the runner reads is to it.
enum class ReadAs : uint8_t {
  kNothing,   // not read (or read by no statement of the line)
  kTag,       // chooses the statement
  kVariable,  // names a variable A to D
  kOperator,  // the arithmetic operator, or the If's equals sign
  kNumber,    // read as a number
  kText,      // read as text: a message, a prompt, a stored value
};

/// A run of characters of a line (indexes from 0, `to` past the last).
struct Span {
  size_t from = 0, to = 0;
  ReadAs as = ReadAs::kNothing;
};

/// The line a Go to line goes to, when its target is a whole number that
/// names a line of the program; kNone otherwise (a target with a fraction
/// leaves the fraction in the counter, and where the run goes then depends
/// on more than the line).
int GoToLineOf(const ProgramList& program, int index);

/// The runs of read characters of the line at `index`, in order.
std::vector<Span> ReadCharacters(const ProgramList& program, int index);

/// What the line at `index` runs as and what it reads, in Markdown, with the
/// line number and text of a Go to's target.
std::string DescribeLine(const ProgramList& program, int index);

}  // namespace lns
