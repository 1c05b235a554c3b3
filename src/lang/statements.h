// The language in one table. Each statement's row gives its tag, what it
// does to the run, its name, its routine and the decoder that cuts a line of
// it into its operands once, when the line is loaded; and it describes those
// operands (what each is to the statement, how a hover speaks of it), the
// scans the statement makes (its partners: the lines they stop on) and the
// failures it can raise, in the words `lns check` uses for them. The run,
// check's three passes and its fixes, and the language server's painting,
// hovers and definitions all read this table: adding a statement is its row,
// its decoder and routine, and its tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/failure.h"
#include "base/text.h"

namespace lns {

struct Machine;
struct Operation;
struct LineCut;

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

/// How a statement reads a run of its line's characters (and how an editor
/// paints them).
enum class ReadAs : uint8_t {
  kNothing,   // not read
  kTag,       // chooses the statement, or is what the If scans read
  kVariable,  // names a variable A to D
  kOperator,  // the arithmetic operator
  kNumber,    // read as a number
  kText,      // read as text: a message, a prompt, a stored or compared text
};

/// What a run of a line's characters is to its statement: the tags that
/// choose it, and its operands.
enum class OperandRole : uint8_t {
  kTag,             // characters 4-6 (a Go to line: 1-5)
  kSecondTag,       // characters 5-7 of the lines whose tag is " In"
  kBlockWord,       // an If line's characters 1-2, which the If scans read
  kTargetLetter,    // character 1: the variable the statement stores into
  kPrompt,          // the text a question or input box shows as it stands
  kMessage,         // the message box's text; a variable letter shows the variable
  kBound,           // the random number's bound, one digit
  kFirstOperand,    // arithmetic: character 5, a variable
  kOperator,        // arithmetic: character 7, one of + - * /
  kSecondOperand,   // arithmetic, variable form: character 9, a variable or a digit
  kLiteral,         // arithmetic, literal form: the number from character 9 on
  kTestedVariable,  // If: character 4
  kComparedText,    // If: what the head and tail cuts leave; a variable letter
                    // stands for the variable
  kGoToTarget,      // Go to: the line number, counted from 1
  kAssignedValue,   // plain assignment: the text stored; a variable letter copies
                    // the variable
};

/// A line that a statement's scan stops on (or that its target names): the
/// statement's partners. For a counter that holds the statement's own line
/// each is fixed by the program's text, and worked out once, when it is loaded.
enum class Partner : uint8_t {
  kIfEnd,      // If: the End If line of its block, where its first scan stops
  kIfElse,     // If: the Else line of its block, the last its first scan keeps
  kIfFailsTo,  // If: where its second scan stops; the run goes on after it
               // when the condition fails
  kIfTwoDeep,  // If: the first If line its first scan meets with its nesting flag set
  kIfLine,     // Else: the If line its scan back stops on
  kElseEnd,    // Else: the first line at or after it that starts with "En"
  kLoopEnd,    // Exit Do: the Loop line that closes its loop
  kLoopHead,   // Loop: the Do line of its loop
  kGoToLine,   // Go to: the line a whole target names, when it names one
};

/// The most partners one statement has.
inline constexpr size_t kMaxPartners = 4;

/// No line: a scan that runs off the program, a partner there is none of.
inline constexpr int kNone = -1;

/// An operand as a statement's row describes it. The hover's words take
/// Format's placeholders: {1} the operand's characters quoted ('Hello'),
/// {2} the same unquoted, {3} the column of its first character (from 1),
/// {4} the number it reads as.
struct OperandRow {
  OperandRole role;
  std::string_view name;  // "prompt": as a hover names its cut ("The prompt's cut fails")
  /// Its position (from 1), for an operand of one character; else the count
  /// that its cut takes from the line's start (a head of 13 characters) or,
  /// for a tail cut, from its trimmed length (a tail of 4).
  size_t count;
  /// What its cut takes after that: the mark of its own last characters (a
  /// question's 4, an If's 5), the last character (an input box's 1); 0 for none.
  size_t tail;
  /// How the statement cuts it, as check explains a dialog's text (English,
  /// Tr gives the user's; {1} the count, {2} the tail); nullptr for none.
  const char* cut_rule;
  const char* as_variable;  // a hover's words when it names a variable A to D
  const char* as_read;      // when the statement reads it otherwise
  const char* as_unread;    // when the statement does not read it
};

/// A partner as a statement's row describes it.
struct PartnerRow {
  Partner partner;
  /// True for a partner seen from the line it stops on: an End If line's If,
  /// a Do line's Loop (the line whose `partner` stops on this one).
  bool reverse;
  /// Where the run may go on from the partner line: the offset of the next
  /// line to run, as check's reachability follows it (+1: the line after
  /// it); kNotFollowed for a partner the run does not go to.
  int8_t followed;
  bool definition;  // where an editor's "go to definition" leads from the line
  /// Whether the partner line and this one bound a block (an If block, a Do
  /// loop) that an editor folds.
  enum Block : uint8_t { kNoBlock, kIfBlock, kDoLoop } block;
  /// What a hover says of it: {1} "line N", {2} that line's text quoted.
  const char* hover;
  /// What a hover says when there is no such line ({1} the statement's first
  /// operand quoted); nullptr to say nothing.
  const char* none;
  /// What check says of the line when the scan runs off the program
  /// (English; Tr gives the user's); nullptr when that is no error.
  const char* runs_off;

  static constexpr int8_t kNotFollowed = INT8_MIN;
};

/// A failure that a line of the statement may always raise, and what check
/// says of it (English, Tr gives the user's), with Format's placeholders:
/// {1} the operand quoted, {2} its row's count, {3} the number of lines of
/// the program plus one.
struct FailureRow {
  Failure failure;
  bool any_failure;     // whatever failure the operand raises
  OperandRole operand;  // whose cut or reading raises it
  const char* says;
  bool names_failure;       // the text names the failure itself (no " (type mismatch)" after it)
  size_t column;            // the column the finding is about: 0 for the whole line
  std::string_view family;  // the name of check's rule that finds it

  /// A column: where the operand starts.
  static constexpr size_t kOperandColumn = SIZE_MAX;
};

/// One statement's routine: runs the line's operation on the machine.
using Routine = void (*)(Machine& m, const Operation& op);

/// One statement's decoder: cuts the line into its operands (`cut`) and
/// reads them into the operation the run dispatches over (`op`), both of
/// which arrive with the statement, its tags and the kinds the scans see
/// already filled in.
using Decoder = void (*)(TextView line, LineCut& cut, Operation& op);

struct StatementRow {
  Statement statement;
  /// Characters 4-6 of the line ("Go to": characters 1-5); '#' stands for any
  /// variable letter A to D; empty for the rows chosen without a tag.
  std::u32string_view tag;
  /// For rows that share a tag: characters 5-7, empty for "any other".
  std::u32string_view second_tag;
  StatementKind kind;
  Routine routine;
  Decoder decode;
  std::string_view name;  // as `lns check --list` prints it (English; Tr gives the user's)
  /// Whether the run may go on with the line after it (not End, Go to, Exit
  /// Do, Loop).
  bool falls_through;
  std::span<const OperandRow> operands;  // in the order of the hover's placeholders
  std::span<const PartnerRow> partners;  // the forward ones in the order an operation keeps them
  std::span<const FailureRow> failures;
  /// What a hover says of a line whose cuts succeed, with the operands in
  /// the order above as {1}, {2}, ...; empty for nothing.
  const char* hover;
  /// For the statements written as a keyword alone ("Do", "End If"): the
  /// line as the runner needs it, and what the scans count of the keyword
  /// written in another letter case (nullptr: none counts it).
  std::u32string_view keyword;
  const char* keyword_scan_rule;
};

/// The row of a statement.
const StatementRow& RowOf(Statement statement);

/// All rows, in the order of the enumeration.
std::span<const StatementRow> Rows();

/// The row's description of an operand; nullptr when the statement has none of that role.
const OperandRow* OperandRowOf(const StatementRow& row, OperandRole role);

/// Whether the lines of a row are told from the others of its tag by
/// characters 5-7 (the rows whose tag is " In").
bool ReadsSecondTag(const StatementRow& row);

/// Where a forward partner stands among the ones an operation keeps; -1 when
/// the row has no such partner.
int PartnerSlot(const StatementRow& row, Partner partner);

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

/// The words that start a line as the runner needs them written: a Go to
/// line's first characters, the message keyword (its tag "box" ends it) and
/// an If line's first two, which the If scans look for.
inline constexpr TextView kGoToWord = U"Go to";
inline constexpr TextView kMessageWord = U"Msgbox";
inline constexpr TextView kIfWord = U"If";
static_assert(kGoToWord.size() == cut::kGoToWord && kMessageWord.size() == cut::kTagEnd &&
              kIfWord.size() == cut::kBlockHead);

/// The statement tag: "Go to" for a line that begins with it, else the last
/// three of the line's first six characters.
TextView StatementTag(TextView line);

/// What the line runs as; a function of its text alone.
Statement Recognize(TextView line);

/// The name of a statement as `lns check --list` prints it ("message", "Go to").
std::string_view StatementName(Statement statement);

}  // namespace lns
