// Statement recognition and the dispatch table.
#include "lang/statements.h"

#include "lang/assignment.h"
#include "lang/dialog_statements.h"
#include "lang/if_block.h"
#include "lang/jumps.h"
#include "lang/variables.h"

namespace lns {

namespace {

using Routine = void (*)(Machine&);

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
  if (Left(line, 5) == kGoTo) return kGoTo;
  return Right(Left(line, 6), 3);
}

namespace {

// A tag of up to five ASCII characters packed into a number with its length,
// so that the dispatch table is one switch; equal keys mean equal texts.
// Any other text gets kNoTag, which no row has.
constexpr uint64_t kNoTag = ~uint64_t(0);

constexpr uint64_t TagKey(TextView tag) {
  if (tag.size() > 5) return kNoTag;
  uint64_t key = tag.size();
  for (const char32_t c : tag) {
    if (c >= 0x80) return kNoTag;
    key = key << 8 | c;
  }
  return key;
}

}  // namespace

Statement Recognize(TextView line) {
  // The dispatch table, row by row. The tags are all different, so at most
  // one row matches, whatever order the tests are made in.
  switch (TagKey(StatementTag(line))) {
    case TagKey(U" In"): {
      const TextView second = Right(Left(line, 7), 3);
      if (second == U"Inp") return Statement::kInput;
      if (second == U"Int") return Statement::kRandomNumber;
      return Statement::kInputOther;
    }
    case TagKey(U" Ms"):
      return Statement::kQuestion;
    case TagKey(U"box"):
      return Statement::kMessage;
    case TagKey(U"A ="):
    case TagKey(U"B ="):
    case TagKey(U"C ="):
    case TagKey(U"D ="):
      return Statement::kIf;
    case TagKey(U"lse"):
      return Statement::kElse;
    case TagKey(U" If"):
      return Statement::kEndIf;
    case TagKey(U" A "):
    case TagKey(U" B "):
    case TagKey(U" C "):
    case TagKey(U" D "):
      return Statement::kArithmetic;
    case TagKey(U"End"):
      return Statement::kEnd;
    case TagKey(kGoTo):
      return Statement::kGoTo;
    case TagKey(U"Do"):
      return Statement::kDo;
    case TagKey(U"t D"):
      return Statement::kExitDo;
    case TagKey(U"oop"):
      return Statement::kLoop;
    default:
      return line.empty() ? Statement::kEmpty : Statement::kPlainAssignment;
  }
}

std::string_view StatementName(Statement statement) {
  return kNames[static_cast<int>(statement)];
}

namespace {

inline void Dispatch(Machine& m, Statement statement) {
  if (statement == Statement::kGoTo) {
    m.form.Label10.SetText(m.form.List1.SelectedText());
    m.form.Label10.TrimmedTail(6);
  }
  kRoutines[static_cast<int>(statement)](m);
}

}  // namespace

void ExecuteLine(Machine& m) {
  m.generator.Reseed(m.lines_run);
  Dispatch(m, Recognize(m.state.CurrentLine));
}

void ExecuteSelectedLine(Machine& m) {
  m.generator.Reseed(m.lines_run);
  Dispatch(m, m.form.List1.SelectedFacts()->statement);
}

}  // namespace lns
