// Decoding a line by its statement's row.
#include "lang/operation.h"

#include "lang/decoding.h"

namespace lns {

Text Operand::TextIn(TextView line) const {
  return HeldText(line, {from, to, mark_from, mark_to});
}

const Operand* LineCut::Find(OperandRole role) const {
  for (const Operand& o : Operands()) {
    if (o.role == role) return &o;
  }
  return nullptr;
}

Operand& LineCut::Add(OperandRole role, ReadAs read_as, size_t from, size_t to) {
  Operand& o = operands[count++];
  o = Operand{};
  o.role = role;
  o.read_as = read_as;
  o.from = uint32_t(from);
  o.to = uint32_t(std::max(from, to));
  return o;
}

void LineCut::Fails(OperandRole role, size_t from, Failure why) {
  Add(role, ReadAs::kNothing, from, from);
  fails = true;
  failure = why;
  failing = role;
}

namespace {

// The routine of a line that always fails before it does anything.
void RaiseLineFailure(Machine&, const Operation& op) {
  Fail(op.failure);
}

// The tag that chose the statement: characters 1-5 of a Go to line, else
// the last three of the first six (the whole of a shorter line's end), and
// for the lines whose tag is shared, the second tag at characters 5-7.
void AddTags(TextView line, const StatementRow& row, LineCut& cut) {
  if (row.tag.empty()) return;
  if (row.statement == Statement::kGoTo) {
    cut.Add(OperandRole::kTag, ReadAs::kTag, 0, cut::kGoToWord);
    return;
  }
  const auto add = [&](OperandRole role, size_t end) {
    const size_t last = std::min(line.size(), end);
    cut.Add(role, ReadAs::kTag, last - std::min(last, cut::kTagLength), last);
  };
  add(OperandRole::kTag, cut::kTagEnd);
  if (ReadsSecondTag(row)) add(OperandRole::kSecondTag, cut::kSecondTagEnd);
}

}  // namespace

void DecodeLine(TextView line, LineCut& cut, Operation& op) {
  const Statement statement = Recognize(line);
  const StatementRow& row = RowOf(statement);
  cut.statement = statement;
  cut.count = 0;
  cut.fails = false;
  op = Operation{};
  op.statement = statement;
  op.routine = row.routine;
  op.block = BlockLineOf(line);
  op.loop = LoopLineOf(line);
  op.target = int8_t(VariableIndexOf(Left(line, cut::kTargetLetter)));
  AddTags(line, row, cut);
  row.decode(line, cut, op);
  if (op.fails) op.routine = RaiseLineFailure;
}

}  // namespace lns
