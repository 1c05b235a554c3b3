// The language in one table: each statement with its tag, its kind, its
// routine and its name as `lns check --list` prints it, and the character
// positions at which the statements cut their operands. Recognition, the
// dispatcher and the checker all read this table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace lns::per_step {

struct Machine;

/// What a line runs as, one per row of the table.
enum class Statement : uint8_t {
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
inline constexpr size_t kStatementCount = size_t(Statement::kPlainAssignment) + 1;

/// What a statement does to the run, as the checker sorts them.
enum class StatementKind : uint8_t {
  kNothing,  // runs no routine
  kStores,   // stores into the variable that the line's first character names
  kShows,    // shows a message and stores nothing
  kScans,    // finds another line by scanning the program (If, Else, Exit Do, Loop)
  kMoves,    // ends the run or moves it without a scan (End, Go to)
};

/// One statement's routine: runs the selected line on the machine.
using Routine = void (*)(Machine&);

struct StatementRow {
  Statement statement;
  /// Characters 4-6 of the line ("Go to": characters 1-5); '#' stands for any
  /// variable letter A to D; empty for the rows chosen without a tag.
  std::u32string_view tag;
  /// For rows that share a tag: characters 5-7, empty for "any other".
  std::u32string_view second_tag;
  StatementKind kind;
  Routine routine;
  std::string_view name;  // as `lns check --list` prints it
};

/// The row of a statement.
const StatementRow& RowOf(Statement statement);

/// The character positions (counted from 1) at which the statements cut their
/// operands out of a line, by statement, in the order of the table.
namespace cut {
inline constexpr size_t kTagEnd = 6;  // the tag: the last 3 of the first 6 characters
inline constexpr size_t kTagLength = 3;
inline constexpr size_t kSecondTagEnd = 7;    // " In" lines: characters 5-7
inline constexpr size_t kGoToWord = 5;        // "Go to" is characters 1-5
inline constexpr size_t kTargetLetter = 1;    // the variable a statement stores into
inline constexpr size_t kInputHead = 13;      // "A = InputBox(": the prompt follows,
                                              // less its last character
inline constexpr size_t kRandomBound = 10;    // "A = Int((6 * Rnd) + 1)": the bound digit
inline constexpr size_t kQuestionHead = 11;   // "A = MsgBox(": the prompt follows,
inline constexpr size_t kQuestionTail = 4;    // less the mark of its last 4 (", 4)")
inline constexpr size_t kMessageHead = 7;     // "Msgbox ": the message follows
inline constexpr size_t kIfLetter = 4;        // "If A = 5 Then": the tested variable,
inline constexpr size_t kIfHead = 7;          // the operand after character 7,
inline constexpr size_t kIfTail = 5;          // less the mark of its last 5 (" Then")
inline constexpr size_t kFirstOperand = 5;    // "B = A + C": A,
inline constexpr size_t kOperator = 7;        // +,
inline constexpr size_t kSecondOperand = 9;   // C;
inline constexpr size_t kLiteralHead = 8;     // "B = A + 10": the literal after character 8
inline constexpr size_t kGoToTail = 6;        // "Go to 5": the target keeps the trimmed
                                              // length less 6
inline constexpr size_t kAssignmentTail = 4;  // "A = Hello": the value keeps the trimmed
                                              // length less 4
inline constexpr size_t kBlockHead = 2;       // the If scans see only characters 1-2
}  // namespace cut

/// The statement tag: "Go to" for a line that begins with it, else the last
/// three of the line's first six characters.
TextView StatementTag(TextView line);

/// What the line runs as; a function of its text alone.
Statement Recognize(TextView line);

/// The name of a statement as `lns check --list` prints it ("message", "Go to").
std::string_view StatementName(Statement statement);

/// Runs the line that the run loop selected: reseeds the generator, prepares a
/// Go to line's target in Label10 and runs the line's statement.
void ExecuteLine(Machine& m);

/// ExecuteLine for the run loop's step, which has just selected the line and
/// copied its text into CurrentLine: the same, with the recognition that was
/// made when the line was loaded.
void ExecuteSelectedLine(Machine& m);

}  // namespace lns::per_step
