// The statement table, recognition and the words the tools use for each
// statement's operands, partners and failures.
#include "lang/statements.h"

#include <iterator>

#include "base/messages.h"
#include "lang/assignment.h"
#include "lang/dialog_statements.h"
#include "lang/if_block.h"
#include "lang/jumps.h"
#include "lang/scan_walks.h"

namespace lns {

namespace {

// Statements with no effect at run time still get a routine, so each row's pointer is non-null and
// can be called without a test.
void DoNothing(Machine&, const Operation&) {}

// Leaves the cut and the operation as they arrive, with the statement and tags already filled in.
// Else, End, Exit Do and Loop use it too: they have routines but no operands to read.
void DecodeNothing(TextView, LineCut&, Operation&) {}

using enum StatementKind;
using enum OperandRole;
using enum Partner;
using B = PartnerRow::Block;
// This is INT8_MIN rather than a small number because 0 and +1 are real offsets from the partner
// line.
constexpr int8_t kNotFollowed = PartnerRow::kNotFollowed;

// ---- The operands, by statement ------------------------------------------------

constexpr OperandRow kTarget = {kTargetLetter,
                                TrLater("target"),
                                cut::kTargetLetter,
                                0,
                                nullptr,
                                TrLater("variable {2}"),
                                nullptr,
                                TrLater("no variable (character 1 {1} names none of A to D)")};

// Traced: in "A = InputBox(Name?)" the head takes the 13 characters through the bracket and the
// tail drops the last one, which leaves "Name?".
constexpr OperandRow kInputOperands[] = {
    kTarget,
    {kPrompt, TrLater("prompt"), cut::kInputHead, 1,
     TrLater("the prompt is the line less its first {1} characters and its last character"),
     nullptr, "{1}", nullptr}};
// In "A = Int((6 * Rnd) + 1)" character 10 is the 6. The bound is that single character, so "A =
// Int((12 * Rnd) + 1)" reads 1, not 12.
constexpr OperandRow kRandomOperands[] = {kTarget,
                                          {kBound, TrLater("bound"), cut::kRandomBound, 0, nullptr,
                                           nullptr, TrLater("{1} at character {3}"), nullptr}};
// The last four characters serve as a mark, and the prompt ends where that mark first occurs. "A =
// MsgBox(Go on?, 4)" gives "Go on?", but "A = MsgBox(Pick 3, 4) or 5, 4)" gives only "Pick 3".
constexpr OperandRow kQuestionOperands[] = {
    kTarget,
    {kPrompt, TrLater("prompt"), cut::kQuestionHead, cut::kQuestionTail,
     TrLater("the prompt is the line less its first {1} characters and the first place where its "
             "own last {2} occur"),
     nullptr, "{1}", nullptr}};
// With a head of 7 and no tail, "Msgbox Hello" leaves "Hello". The two hover texts separate a
// message that names a variable from one shown as written.
constexpr OperandRow kMessageOperands[] = {
    {kMessage, TrLater("message"), cut::kMessageHead, 0,
     TrLater("the message is the line less its first {1} characters"),
     TrLater("the value of variable {2} (its text form)"), "{1}", nullptr}};
// The order fixes the hover's numbers: {1} is the block word, which the If sentence leaves out,
// {2} the tested variable and {3} the compared text. In "If A = 5 Then" character 4 is A, and the
// text after character 7, up to the mark " Then", is 5.
constexpr OperandRow kIfOperands[] = {
    {kBlockWord, "If", cut::kBlockHead, 0, nullptr, nullptr, "{1}", nullptr},
    {kTestedVariable, TrLater("tested variable"), cut::kIfLetter, 0, nullptr, "{2}", "{2}",
     nullptr},
    {kComparedText, TrLater("operand"), cut::kIfHead, cut::kIfTail, nullptr, nullptr, "{1}",
     nullptr}};
// The second operand has two rows because a line has either the variable form (one character at 9)
// or the literal form (all after character 8, as in "B = A + 10"). They are {4} and {5} in the
// hover, which prints them side by side; reordering these rows means renumbering that sentence.
constexpr OperandRow kArithmeticOperands[] = {
    kTarget,
    {kFirstOperand, TrLater("first operand"), cut::kFirstOperand, 0, nullptr,
     TrLater("variable {2}"), TrLater("the character {1} read as a number"), nullptr},
    {kOperator, TrLater("operator"), cut::kOperator, 0, nullptr, nullptr, "{1}",
     TrLater("{1}, none of + - * /, so the line stores nothing")},
    {kSecondOperand, TrLater("second operand"), cut::kSecondOperand, 0, nullptr,
     TrLater("variable {2}"), TrLater("the character {1} read as a number"), nullptr},
    {kLiteral, TrLater("second operand"), cut::kLiteralHead, 0, nullptr, nullptr,
     TrLater("the literal {1} ({4})"), nullptr}};
// The count is taken from the trimmed length, not from the line's start: "Go to 12" has 8
// characters, 8 - 6 = 2, so the last two, "12", are the target.
constexpr OperandRow kGoToOperands[] = {
    {kGoToTarget, TrLater("target"), cut::kGoToTail, 0, nullptr, nullptr, "{1}", nullptr}};
// This is a tail cut as well: "A = Hello" has 9 characters, 9 - 4 = 5, so the last five are the
// value.
constexpr OperandRow kAssignmentOperands[] = {
    kTarget,
    {kAssignedValue, TrLater("value"), cut::kAssignmentTail, 0, nullptr,
     TrLater("the value of variable {2}"), "{1}", nullptr}};

// ---- The partners ----------------------------------------------------------------

constexpr PartnerRow kIfPartners[] = {
    {kIfEnd, false, 0, false, B::kIfBlock, TrLater("Its block ends at {1}"),
     TrLater("Its block ends at none: the scan runs off the program"),
     TrLater("no line below starts with 'En' to end this If block: its scan runs off the end "
             "of the program (invalid selection)")},
    {kIfElse, false, kNotFollowed, false, B::kNoBlock, TrLater(", its Else is {1}"), nullptr,
     nullptr},
    {kIfFailsTo, false, +1, false, B::kNoBlock,
     TrLater("; when the condition fails, the run goes on after {1}"), nullptr, nullptr},
    {kIfTwoDeep, false, kNotFollowed, false, B::kNoBlock, nullptr, nullptr, nullptr},
};
constexpr PartnerRow kElsePartners[] = {
    {kIfLine, false, kNotFollowed, true, B::kNoBlock, TrLater("Its If line (the scan back): {1}"),
     TrLater("Its If line (the scan back): none: the scan runs off the program"),
     TrLater("no If line above this Else: its backward scan runs off the start of the program "
             "(invalid selection)")},
    {kElseEnd, false, 0, false, B::kNoBlock,
     TrLater("; when its condition holds the run goes on after {1}"),
     TrLater(
         "; when its condition holds the run goes on after none: the scan runs off the program"),
     nullptr},
};
// A reverse row: the partner belongs to the If line whose scan stops here. It takes no slot, so an
// End If operation keeps nothing for it.
constexpr PartnerRow kEndIfPartners[] = {
    {kIfEnd, true, kNotFollowed, true, B::kNoBlock, TrLater("Ends the block of the If at {1}"),
     nullptr, nullptr},
};
// The followed offset is 0 because the run goes on with the named line itself, unlike Exit Do and
// Loop, which go on with the line after their partner.
constexpr PartnerRow kGoToPartners[] = {
    {kGoToLine, false, 0, true, B::kNoBlock, TrLater("Goes to {1}: {2}"),
     TrLater("The target {1} names no line of the program by a whole number"), nullptr},
};
// Also a reverse row. A Do without a Loop gets hover words but no error text, since Do makes no
// scan that could run off the program. The fold is marked here, on the opening line, and not again
// on the Loop row.
constexpr PartnerRow kDoPartners[] = {
    {kLoopHead, true, kNotFollowed, false, B::kDoLoop, TrLater("Its loop ends at {1}"),
     TrLater("No Loop line's scan comes back to it"), nullptr},
};
// Offset +1 skips the Loop line itself; following it with 0 would lead back into the loop being
// left.
constexpr PartnerRow kExitDoPartners[] = {
    {kLoopEnd, false, +1, true, B::kNoBlock, TrLater("Goes on after the Loop at {1}"),
     TrLater("Goes on after the Loop at none: the scan runs off the program"),
     TrLater("no Loop line below closes this Exit Do: its scan runs off the end of the program "
             "(invalid selection)")},
};
// Offset +1 passes over the Do line, which does nothing when it runs, so the body starts at once.
constexpr PartnerRow kLoopPartners[] = {
    {kLoopHead, false, +1, true, B::kNoBlock,
     TrLater("Goes back to the Do at {1}; the run goes on with the line after it"),
     TrLater("Goes back to the Do at none: the scan runs off the program; the run goes on with the "
             "line after it"),
     TrLater("no Do line above opens this Loop: its scan runs off the start of the program "
             "(invalid selection)")},
};

// ---- The failures -----------------------------------------------------------------

constexpr size_t kAtOperand = FailureRow::kOperandColumn;
// These names are shared constants so that rows found by the same rule of check carry exactly the
// same family.
constexpr std::string_view kAlwaysStops = "always-stops";
constexpr std::string_view kScanRunsOff = "scan-runs-off";
constexpr std::string_view kGoToTargetRule = "go-to-target";

// The {2} in the text is the prompt row's count, so it reads "more than 13 characters" and follows
// the cut constant if that changes.
constexpr FailureRow kInputFailures[] = {
    {Failure::kInvalidPosition, true, kPrompt,
     TrLater("an input line needs more than {2} characters: nothing is left for the prompt"), false,
     0, kAlwaysStops}};
// Here {2} is the bound's position, 10, which is also the column reported.
constexpr FailureRow kRandomFailures[] = {
    {Failure::kTypeMismatch, false, kBound,
     TrLater("the random-number bound {1} at character {2} is not a digit"), false,
     cut::kRandomBound, kAlwaysStops}};
constexpr FailureRow kQuestionFailures[] = {
    {Failure::kInvalidPosition, true, kPrompt,
     TrLater("a question line needs more than {2} characters: nothing is left for the prompt"),
     false, 0, kAlwaysStops}};
// The reported column is 7 + 1 = 8, the first character after the head, where the operand should
// begin. The text already names the failure, so names_failure is true and no second name is added.
constexpr FailureRow kIfFailures[] = {
    {Failure::kInvalidPosition, false, kComparedText,
     TrLater("an If line needs an operand after character {2}: the operand cut finds nothing "
             "(invalid position)"),
     true, cut::kIfHead + 1, kScanRunsOff}};
// One text for both arithmetic forms, since a variable-form digit 0 and a literal 0 fail in the
// same way.
constexpr const char* kDivisionByAlwaysZero = TrLater(
    "division by a second operand that is always 0 (division by zero, or overflow when "
    "the first operand is 0 too)");
// Both division rows report column 9: a literal begins after character 8, so it starts in the same
// place as the one-character operand.
constexpr FailureRow kArithmeticFailures[] = {
    {Failure::kTypeMismatch, false, kSecondOperand,
     TrLater("the second operand {1} at character {2} is neither a variable A to D nor a digit"),
     false, cut::kSecondOperand, kAlwaysStops},
    {Failure::kDivisionByZero, false, kSecondOperand, kDivisionByAlwaysZero, true,
     cut::kSecondOperand, kAlwaysStops},
    {Failure::kDivisionByZero, false, kLiteral, kDivisionByAlwaysZero, true, cut::kSecondOperand,
     kAlwaysStops},
};
// The target is a tail cut, so its column depends on the line. The last two rows therefore ask for
// the operand's own start instead of giving a number, while a missing target has no start and is
// reported for the whole line.
constexpr FailureRow kGoToFailures[] = {
    {Failure::kInvalidArgument, false, kGoToTarget,
     TrLater("a Go to line needs a target after 'Go to'"), false, 0, kGoToTargetRule},
    {Failure::kTypeMismatch, false, kGoToTarget,
     TrLater("the Go to target {1} is not a number (type mismatch)"), true, kAtOperand,
     kGoToTargetRule},
    {Failure::kOverflow, true, kGoToTarget, TrLater("the Go to target {1} is outside 1 to {3}"),
     false, kAtOperand, kGoToTargetRule},
};
// The value's length is the trimmed length less 4, so "Hi!" would give 3 - 4 = -1, which can't be
// cut. Exactly four characters leave an empty value and are not covered by this text.
constexpr FailureRow kAssignmentFailures[] = {
    {Failure::kInvalidArgument, false, kAssignedValue,
     TrLater("runs as a plain assignment, and its text without blanks at the ends is shorter "
             "than {2} characters"),
     false, 0, kAlwaysStops}};

// ---- The table --------------------------------------------------------------------

constexpr const char* kDoesNothing = TrLater("Does nothing when it runs.");
// The scans see only a line's first two characters, in exact letter case: "else" is not counted,
// while any line starting with "El" is.
constexpr const char* kCountsIfLinesEl =
    TrLater("the If scans count only lines that start with 'El'");
constexpr const char* kCountsIfLinesEn =
    TrLater("the If scans count only lines that start with 'En'");

// One row per statement, in the order of the enumeration. Rows that share a
// tag stand together, the one for "any other" second tag last.
constexpr StatementRow kTable[] = {
    {Statement::kInput,
     U" In",
     U"Inp",
     kStores,
     ExecuteInput,
     DecodeInput,
     TrLater("input"),
     true,
     kInputOperands,
     {},
     kInputFailures,
     TrLater("The input box asks {2}; the answer is stored as text in {1}."),
     {},
     nullptr},
    {Statement::kRandomNumber,
     U" In",
     U"Int",
     kStores,
     ExecuteRandomNumber,
     DecodeRandomNumber,
     TrLater("random number"),
     true,
     kRandomOperands,
     {},
     kRandomFailures,
     TrLater("Draws a whole number from 1 to the digit {2} into {1}."),
     {},
     nullptr},
    {Statement::kInputOther,
     U" In",
     U"",
     kNothing,
     DoNothing,
     DecodeNothing,
     TrLater("nothing (In)"),
     true,
     {},
     {},
     {},
     kDoesNothing,
     {},
     nullptr},
    {Statement::kQuestion,
     U" Ms",
     U"",
     kStores,
     ExecuteQuestion,
     DecodeQuestion,
     TrLater("question"),
     true,
     kQuestionOperands,
     {},
     kQuestionFailures,
     TrLater("The box shows {2} with the buttons Yes and No; the answer goes to {1}: 1 for Yes, 2 "
             "for No."),
     {},
     nullptr},
    {Statement::kMessage,
     U"box",
     U"",
     kShows,
     ExecuteMessage,
     DecodeMessage,
     TrLater("message"),
     true,
     kMessageOperands,
     {},
     {},
     TrLater("The box shows {1}, with the button OK."),
     {},
     nullptr},
    {Statement::kIf,
     U"# =",
     U"",
     kScans,
     ExecuteIf,
     DecodeIf,
     TrLater("If"),
     true,
     kIfOperands,
     kIfPartners,
     kIfFailures,
     TrLater("Holds when the text form of variable {2} is {3} (a variable letter stands for its "
             "value)."),
     {},
     nullptr},
    {Statement::kElse,
     U"lse",
     U"",
     kScans,
     ExecuteElse,
     DecodeNothing,
     TrLater("Else"),
     true,
     {},
     kElsePartners,
     {},
     nullptr,
     U"Else",
     kCountsIfLinesEl},
    {Statement::kEndIf,
     U" If",
     U"",
     kNothing,
     DoNothing,
     DecodeNothing,
     TrLater("End If"),
     true,
     {},
     kEndIfPartners,
     {},
     kDoesNothing,
     U"End If",
     kCountsIfLinesEn},
    {Statement::kArithmetic,
     U" # ",
     U"",
     kStores,
     ExecuteArithmetic,
     DecodeArithmetic,
     TrLater("arithmetic"),
     true,
     kArithmeticOperands,
     {},
     kArithmeticFailures,
     TrLater(
         "First operand: {2}.\n\nOperator: {3}.\n\nSecond operand: {4}{5}.\n\nStores into {1}."),
     {},
     nullptr},
    {Statement::kEnd,
     U"End",
     U"",
     kMoves,
     ExecuteEnd,
     DecodeNothing,
     TrLater("End"),
     false,
     {},
     {},
     {},
     TrLater("Ends the run."),
     U"End",
     kCountsIfLinesEn},
    {Statement::kGoTo,
     U"Go to",
     U"",
     kMoves,
     ExecuteGoTo,
     DecodeGoTo,
     TrLater("Go to"),
     false,
     kGoToOperands,
     kGoToPartners,
     kGoToFailures,
     nullptr,
     {},
     nullptr},
    {Statement::kDo,
     U"Do",
     U"",
     kNothing,
     DoNothing,
     DecodeNothing,
     TrLater("Do"),
     true,
     {},
     kDoPartners,
     {},
     kDoesNothing,
     U"Do",
     TrLater("the loop scans count only a line that is exactly 'Do'")},
    {Statement::kExitDo,
     U"t D",
     U"",
     kScans,
     ExecuteExitDo,
     DecodeNothing,
     TrLater("Exit Do"),
     false,
     {},
     kExitDoPartners,
     {},
     nullptr,
     U"Exit Do",
     nullptr},
    {Statement::kLoop,
     U"oop",
     U"",
     kScans,
     ExecuteLoop,
     DecodeNothing,
     TrLater("Loop"),
     false,
     {},
     kLoopPartners,
     {},
     nullptr,
     U"Loop",
     TrLater("the loop scans count only a line that is exactly 'Loop'")},
    {Statement::kEmpty,
     U"",
     U"",
     kNothing,
     DoNothing,
     DecodeNothing,
     TrLater("nothing (empty line)"),
     true,
     {},
     {},
     {},
     kDoesNothing,
     {},
     nullptr},
    {Statement::kPlainAssignment,
     U"",
     U"",
     kStores,
     ExecutePlainAssignment,
     DecodePlainAssignment,
     TrLater("plain assignment"),
     true,
     kAssignmentOperands,
     {},
     kAssignmentFailures,
     TrLater("Stores {2} into {1}."),
     {},
     nullptr},
};

// Together with the order check that follows, this is what lets RowOf use the enumerator as an
// index. A statement added without a row stops the build here.
static_assert(std::size(kTable) == kStatementCount, "one row per statement");
static_assert(
    [] {
      // Equal counts alone would not notice two swapped rows, which would give each statement the
      // other's routine.
      for (size_t i = 0; i < std::size(kTable); ++i) {
        if (size_t(kTable[i].statement) != i) return false;
      }
      return true;
    }(),
    "the rows stand in the order of the enumeration");

// The slot is the partner's place among the forward rows only. For If, kIfFailsTo gives 2; for Do,
// kLoopHead gives -1, because its only row is reverse.
constexpr int SlotIn(const StatementRow& row, Partner partner) {
  int slot = 0;
  for (const PartnerRow& p : row.partners) {
    if (p.reverse) continue;
    if (p.partner == partner) return slot;
    ++slot;
  }
  return -1;
}

// The routines read their partners from fixed places of their operations.
static_assert(
    [] {
      // One entry per Scan value, in that enumeration's order, naming the statement that makes the
      // scan. If and Else appear twice because each makes two scans.
      constexpr Statement kScanning[] = {Statement::kIf,   Statement::kIf,     Statement::kElse,
                                         Statement::kElse, Statement::kExitDo, Statement::kLoop};
      // A new Scan value must get an entry above, or the loop would read past the end of the list.
      static_assert(std::size(kScanning) == kScanCount);
      for (size_t scan = 0; scan < kScanCount; ++scan) {
        const StatementRow& row = kTable[size_t(kScanning[scan])];
        if (SlotIn(row, PartnerOfScan(Scan(scan))) != int(PartnerSlotOf(Scan(scan)))) return false;
      }
      // The Else line is found during If's first scan and has no Scan value of its own, so the
      // loop can't cover its slot.
      return SlotIn(kTable[size_t(Statement::kIf)], kIfElse) == int(kIfElseSlot);
    }(),
    "each scan's partner stands where the routines read it");
static_assert(
    [] {
      for (const StatementRow& row : kTable) {
        // The cast keeps the comparison signed: a row without this partner gives -1, which would
        // turn into a huge number against a size_t and fail the check.
        if (SlotIn(row, kIfTwoDeep) >= int(kMaxPartners)) return false;
        size_t forward = 0;
        // Reverse rows are left out because they take up no room in an operation.
        for (const PartnerRow& p : row.partners) forward += p.reverse ? 0 : 1;
        if (forward > kMaxPartners) return false;
      }
      return true;
    }(),
    "an operation keeps every forward partner of its row");

// Taken from the table, so that the prefix test in StatementTag and the row's own tag can't drift
// apart.
constexpr TextView kGoTo = kTable[size_t(Statement::kGoTo)].tag;

// A tag of up to five ASCII characters packed into a number with its length,
// so that recognition compares numbers; equal keys mean equal texts. Any
// other text gets kNoTag, which no tag of the table has.
constexpr uint64_t kNoTag = ~uint64_t(0);

// The length goes in first and each character then shifts the key by one byte: "Do" gives 0x02,
// 0x0244, 0x02446F. Five characters fill 48 bits at most, so a real key can't equal kNoTag. The
// empty text gives 0.
constexpr uint64_t TagKey(TextView tag) {
  if (tag.size() > 5) return kNoTag;
  uint64_t key = tag.size();
  for (const char32_t c : tag) {
    // A larger character could spill into the byte of the one before it and make two different
    // tags equal.
    if (c >= 0x80) return kNoTag;
    key = key << 8 | c;
  }
  return key;
}

// Each tag of the table as a key, a tag with '#' once for each variable letter.
struct TagKeyOfRow {
  // An entry left at these defaults would match a line whose tag is not ASCII, since that line's
  // key is kNoTag too, and would make it an empty line. The array must therefore have no spare
  // entries.
  uint64_t key = kNoTag;
  Statement statement = Statement::kEmpty;
};

// Must count just what the loop in kTagKeys writes: one key for a plain tag, four for a tag with
// '#', 20 for this table. Too small a count fails to compile; too large a one leaves default
// entries behind.
constexpr size_t kTagKeyCount = [] {
  size_t n = 0;
  for (const StatementRow& row : kTable) {
    if (!row.tag.empty()) n += row.tag.find(U'#') == TextView::npos ? 1 : 4;
  }
  return n;
}();

// Keys are written in table order. Recognize depends on this for the three " In" rows, where the
// one that accepts any second tag has to be tried last.
constexpr std::array<TagKeyOfRow, kTagKeyCount> kTagKeys = [] {
  std::array<TagKeyOfRow, kTagKeyCount> keys{};
  size_t n = 0;
  for (const StatementRow& row : kTable) {
    // Empty and plain assignment lines have no tag; Recognize picks them only after every key has
    // failed.
    if (row.tag.empty()) continue;
    const size_t hole = row.tag.find(U'#');
    // Without a '#' the loop runs once and the letter goes unused. With one, "# =" yields "A =",
    // "B =", "C =" and "D =". Only the first '#' of a tag is replaced.
    for (char32_t letter = U'A'; letter <= (hole == TextView::npos ? U'A' : U'D'); ++letter) {
      // Five characters is the longest tag that TagKey accepts. A longer one in the table would
      // write past this array, which a constant expression turns into a build error.
      char32_t tag[5] = {};
      for (size_t i = 0; i < row.tag.size(); ++i) tag[i] = i == hole ? letter : row.tag[i];
      keys[n++] = {TagKey(TextView(tag, row.tag.size())), row.statement};
    }
  }
  return keys;
}();

}  // namespace

// The index is not checked, so the value must be one of the enumerators. The reference stays valid
// for the whole run, since the table is a constant with static storage.
const StatementRow& RowOf(Statement statement) {
  return kTable[size_t(statement)];
}

std::span<const StatementRow> Rows() {
  return kTable;
}

// Gives the first row with the role. The arithmetic forms are separate roles although both are
// named "second operand", so a caller has to ask for the one its line uses.
const OperandRow* OperandRowOf(const StatementRow& row, OperandRole role) {
  for (const OperandRow& o : row.operands) {
    if (o.role == role) return &o;
  }
  return nullptr;
}

namespace {

// Relies on kGoToLine being the last enumerator. A partner added after it must be named here, or
// PartnerSlot would index past the end of the row.
constexpr size_t kPartnerCount = size_t(Partner::kGoToLine) + 1;

// By statement and partner, where an operation keeps it (-1: it has none).
constexpr auto kSlots = [] {
  // The zeros the array starts with would be wrong as a default, because 0 is a real slot. The
  // loops therefore set every cell, with -1 where the statement keeps no such partner.
  std::array<std::array<int8_t, kPartnerCount>, kStatementCount> slots{};
  for (const StatementRow& row : kTable) {
    for (size_t p = 0; p < kPartnerCount; ++p) {
      slots[size_t(row.statement)][p] = int8_t(SlotIn(row, Partner(p)));
    }
  }
  return slots;
}();

// By statement, whether its lines are told apart by characters 5-7.
constexpr auto kReadsSecondTag = [] {
  std::array<bool, kStatementCount> reads{};
  for (const StatementRow& row : kTable) {
    for (const StatementRow& other : kTable) {
      // Compares each row with all rows of the same tag, itself included. That marks kInputOther
      // as well: its own second tag is empty, but its lines are still told apart from "Inp" and
      // "Int" by those characters.
      if (other.tag == row.tag && !other.second_tag.empty()) reads[size_t(row.statement)] = true;
    }
  }
  return reads;
}();

}  // namespace

// A reverse partner gives -1 as well, because the line it is seen from stores nothing for it.
int PartnerSlot(const StatementRow& row, Partner partner) {
  return kSlots[size_t(row.statement)][size_t(partner)];
}

bool ReadsSecondTag(const StatementRow& row) {
  return kReadsSecondTag[size_t(row.statement)];
}

TextView StatementTag(TextView line) {
  // Has to come first: by the general rule "Go to 5" would have the tag "to ", which no row has.
  // Only the prefix counts, so "Go together" is a Go to line too.
  if (Left(line, kGoTo.size()) == kGoTo) return kGoTo;
  // In "A = MsgBox(" the first six characters are "A = Ms", which gives " Ms"; "If A = 5 Then"
  // gives "A =".
  return Right(Left(line, cut::kTagEnd), cut::kTagLength);
}

Statement Recognize(TextView line) {
  // The tags of the rows all differ, so at most one row matches; rows that
  // share a tag are told apart by the second tag.
  const uint64_t key = TagKey(StatementTag(line));
  // Traced for "A = Int((6 * Rnd) + 1)": the tag " In" first reaches the input row, whose "Inp"
  // differs from "Int", so the search goes on to the random number row, which matches.
  for (const TagKeyOfRow& tag : kTagKeys) {
    if (tag.key != key) continue;
    const StatementRow& row = RowOf(tag.statement);
    const TextView second = Right(Left(line, cut::kSecondTagEnd), cut::kTagLength);
    // An empty second tag accepts the line at once, so a row placed after such a row with the same
    // tag could not be reached.
    if (row.second_tag.empty() || row.second_tag == second) return row.statement;
  }
  // No line is rejected: text without a known tag, such as "A = Hello" with " He", runs as a plain
  // assignment. The empty line has key 0, which no entry holds, so it arrives here and is picked
  // out.
  return line.empty() ? Statement::kEmpty : Statement::kPlainAssignment;
}

std::string_view StatementName(Statement statement) {
  return RowOf(statement).name;
}

}  // namespace lns
