// Statement recognition and the dispatch table.
#include "interp/recognize.h"

#include "dialogs/dialog_statements.h"
#include "flow/if_block.h"
#include "flow/jumps.h"
#include "interp/assignment.h"
#include "interp/variables.h"

namespace lns {

namespace {

using Routine = void (*)(Machine&);

// Fills the rows of kinds that have no effect, so ExecuteLine can call through the table without a
// null test.
void DoNothing(Machine&) {}

// One routine per statement kind, in the order of the enumeration.
constexpr Routine kRoutines[] = {
    ExecuteInput,            // kInput
    ExecuteRandomNumber,     // kRandomNumber
    DoNothing,               // kInputOther
    ExecuteQuestion,         // kQuestion
    ExecuteMessage,          // kMessage
    ExecuteIf,               // kIf
    ExecuteElse,             // kElse
    DoNothing,               // kEndIf
    ExecuteArithmetic,       // kArithmetic
    ExecuteEnd,              // kEnd
    ExecuteGoTo,             // kGoTo
    DoNothing,               // kDo
    ExecuteExitDo,           // kExitDo
    ExecuteLoop,             // kLoop
    DoNothing,               // kEmpty
    ExecutePlainAssignment,  // kPlainAssignment
};

// Indexed by the enumeration value, like kRoutines: a new kind needs its entry at the same place
// in both tables.
constexpr std::string_view kNames[] = {
    "input",
    "random number",
    "nothing (In)",
    "question",
    "message",
    "If",
    "Else",
    "End If",
    "arithmetic",
    "End",
    "Go to",
    "Do",
    "Exit Do",
    "Loop",
    "nothing (empty line)",
    "plain assignment",
};

constexpr TextView kGoTo = U"Go to";

}  // namespace

TextView StatementTag(TextView line) {
  // Tested first because the general cut of "Go to 5" would give "to ", which no row knows. That
  // cut turns "Exit Do" into "Exit D" and then "t D".
  if (Left(line, 5) == kGoTo) return kGoTo;
  return Right(Left(line, 6), 3);
}

Statement Recognize(TextView line) {
  const TextView tag = StatementTag(line);
  // The dispatch table, row by row; the first row that matches decides.
  if (tag == U" In") {
    // The window moves one character on: "A = Int(" has the tag " In" from characters 4 to 6, and
    // "Int" from 5 to 7.
    const TextView second = Right(Left(line, 7), 3);
    if (second == U"Inp") return Statement::kInput;
    if (second == U"Int") return Statement::kRandomNumber;
    return Statement::kInputOther;
  }
  if (tag == U" Ms") return Statement::kQuestion;
  if (tag == U"box") return Statement::kMessage;
  // In "If A = 5" the first six characters are "If A =", which leaves "A =".
  if (tag == U"A =" || tag == U"B =" || tag == U"C =" || tag == U"D =") return Statement::kIf;
  if (tag == U"lse") return Statement::kElse;
  if (tag == U" If") return Statement::kEndIf;
  // The blank after the letter decides: "B = A + C" gives " A ", while "B = A" gives "= A" and
  // ends up as a plain assignment.
  if (tag == U" A " || tag == U" B " || tag == U" C " || tag == U" D ") {
    return Statement::kArithmetic;
  }
  if (tag == U"End") return Statement::kEnd;
  if (tag == kGoTo) return Statement::kGoTo;
  if (tag == U"Do") return Statement::kDo;
  if (tag == U"t D") return Statement::kExitDo;
  if (tag == U"oop") return Statement::kLoop;
  // An empty line has an empty tag and matches no row above; without this test it would run as a
  // plain assignment.
  if (line.empty()) return Statement::kEmpty;
  return Statement::kPlainAssignment;
}

std::string_view StatementName(Statement statement) {
  return kNames[static_cast<int>(statement)];
}

void ExecuteLine(Machine& m) {
  m.generator.Reseed(m.lines_run);
  const Text& line = m.state.CurrentLine;
  const Statement statement = Recognize(line);
  // Must come before the dispatch, since ExecuteGoTo reads its target from Label10. The text comes
  // from the list's selection, so the running line must still be selected. For target 5 the
  // routine sets the counter to 3, one before that line's index 4.
  if (statement == Statement::kGoTo) {
    m.form.Label10.SetText(m.form.List1.SelectedText());
    m.form.Label10.TrimmedTail(6);
  }
  kRoutines[static_cast<int>(statement)](m);
}

}  // namespace lns
