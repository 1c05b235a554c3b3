// The statement table, recognition and the dispatcher.
#include "fuzz/per_step/statements.h"

#include <array>
#include <iterator>

#include "fuzz/per_step/assignment.h"
#include "fuzz/per_step/dialog_statements.h"
#include "fuzz/per_step/if_block.h"
#include "fuzz/per_step/jumps.h"
#include "fuzz/per_step/machine.h"
#include "fuzz/per_step/variables.h"

namespace lns::per_step {

namespace {

void DoNothing(Machine&) {}

using enum StatementKind;

// One row per statement, in the order of the enumeration. Rows that share a
// tag stand together, the one for "any other" second tag last.
constexpr StatementRow kTable[] = {
    {Statement::kInput, U" In", U"Inp", kStores, ExecuteInput, "input"},
    {Statement::kRandomNumber, U" In", U"Int", kStores, ExecuteRandomNumber, "random number"},
    {Statement::kInputOther, U" In", U"", kNothing, DoNothing, "nothing (In)"},
    {Statement::kQuestion, U" Ms", U"", kStores, ExecuteQuestion, "question"},
    {Statement::kMessage, U"box", U"", kShows, ExecuteMessage, "message"},
    {Statement::kIf, U"# =", U"", kScans, ExecuteIf, "If"},
    {Statement::kElse, U"lse", U"", kScans, ExecuteElse, "Else"},
    {Statement::kEndIf, U" If", U"", kNothing, DoNothing, "End If"},
    {Statement::kArithmetic, U" # ", U"", kStores, ExecuteArithmetic, "arithmetic"},
    {Statement::kEnd, U"End", U"", kMoves, ExecuteEnd, "End"},
    {Statement::kGoTo, U"Go to", U"", kMoves, ExecuteGoTo, "Go to"},
    {Statement::kDo, U"Do", U"", kNothing, DoNothing, "Do"},
    {Statement::kExitDo, U"t D", U"", kScans, ExecuteExitDo, "Exit Do"},
    {Statement::kLoop, U"oop", U"", kScans, ExecuteLoop, "Loop"},
    {Statement::kEmpty, U"", U"", kNothing, DoNothing, "nothing (empty line)"},
    {Statement::kPlainAssignment, U"", U"", kStores, ExecutePlainAssignment, "plain assignment"},
};

static_assert(std::size(kTable) == kStatementCount, "one row per statement");
static_assert(
    [] {
      for (size_t i = 0; i < std::size(kTable); ++i) {
        if (size_t(kTable[i].statement) != i) return false;
      }
      return true;
    }(),
    "the rows stand in the order of the enumeration");

constexpr TextView kGoTo = kTable[size_t(Statement::kGoTo)].tag;

// A tag of up to five ASCII characters packed into a number with its length,
// so that recognition compares numbers; equal keys mean equal texts. Any
// other text gets kNoTag, which no tag of the table has.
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

// Each tag of the table as a key, a tag with '#' once for each variable letter.
struct TagKeyOfRow {
  uint64_t key = kNoTag;
  Statement statement = Statement::kEmpty;
};

constexpr size_t kTagKeyCount = [] {
  size_t n = 0;
  for (const StatementRow& row : kTable) {
    if (!row.tag.empty()) n += row.tag.find(U'#') == TextView::npos ? 1 : 4;
  }
  return n;
}();

constexpr std::array<TagKeyOfRow, kTagKeyCount> kTagKeys = [] {
  std::array<TagKeyOfRow, kTagKeyCount> keys{};
  size_t n = 0;
  for (const StatementRow& row : kTable) {
    if (row.tag.empty()) continue;
    const size_t hole = row.tag.find(U'#');
    for (char32_t letter = U'A'; letter <= (hole == TextView::npos ? U'A' : U'D'); ++letter) {
      char32_t tag[5] = {};
      for (size_t i = 0; i < row.tag.size(); ++i) tag[i] = i == hole ? letter : row.tag[i];
      keys[n++] = {TagKey(TextView(tag, row.tag.size())), row.statement};
    }
  }
  return keys;
}();

}  // namespace

const StatementRow& RowOf(Statement statement) {
  return kTable[size_t(statement)];
}

TextView StatementTag(TextView line) {
  if (Left(line, kGoTo.size()) == kGoTo) return kGoTo;
  return Right(Left(line, cut::kTagEnd), cut::kTagLength);
}

Statement Recognize(TextView line) {
  // The tags of the rows all differ, so at most one row matches; rows that
  // share a tag are told apart by the second tag.
  const uint64_t key = TagKey(StatementTag(line));
  for (const TagKeyOfRow& tag : kTagKeys) {
    if (tag.key != key) continue;
    const StatementRow& row = RowOf(tag.statement);
    const TextView second = Right(Left(line, cut::kSecondTagEnd), cut::kTagLength);
    if (row.second_tag.empty() || row.second_tag == second) return row.statement;
  }
  return line.empty() ? Statement::kEmpty : Statement::kPlainAssignment;
}

std::string_view StatementName(Statement statement) {
  return RowOf(statement).name;
}

namespace {

inline void Dispatch(Machine& m, Statement statement) {
  if (statement == Statement::kGoTo) {
    m.form.Label10.SetText(m.form.List1.SelectedText());
    m.form.Label10.TrimmedTail(cut::kGoToTail);
  }
  kTable[size_t(statement)].routine(m);
}

}  // namespace

void ExecuteLine(Machine& m) {
  m.generator.Reseed(m.lines_run);
  Dispatch(m, Recognize(m.state.CurrentLine));
}

void ExecuteSelectedLine(Machine& m) {
  m.generator.Reseed(m.lines_run);
  Dispatch(m, m.form.List1.SelectedKinds()->statement);
}

}  // namespace lns::per_step
