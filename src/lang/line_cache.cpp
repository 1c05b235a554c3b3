// Working out a line's facts with the same routines that the run would use.
#include "lang/line_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/failure.h"
#include "lang/if_block.h"
#include "lang/jumps.h"
#include "lang/operand_cuts.h"
#include "lang/statements.h"
#include "lang/variables.h"

namespace lns {

namespace {

int8_t VariableIndex(TextView character) {
  if (character.size() != 1 || character[0] < U'A' || character[0] > U'D') return -1;
  return int8_t(character[0] - U'A');
}

// The cuts of the arithmetic statement, made on the line alone.
std::optional<ArithmeticShape> ShapeArithmetic(TextView line) {
  ArithmeticShape shape;
  const TextView op = CharacterAt(line, 7);
  if (op.size() != 1 || (op[0] != U'+' && op[0] != U'-' && op[0] != U'*' && op[0] != U'/')) {
    return std::nullopt;
  }
  shape.op = op[0];
  shape.first = VariableIndex(CharacterAt(line, 5));
  if (shape.first < 0) return std::nullopt;
  const bool literal = !line.empty() && line.back() >= U'0' && line.back() <= U'9';
  if (literal) {
    EditBuffer buffer;
    buffer.SetText(line);
    buffer.CutHead(8);
    try {
      shape.literal = NumberOf(buffer.text());
    } catch (const RunError&) {
      return std::nullopt;  // fails when the line runs, after its first operand
    }
  } else {
    shape.second = VariableIndex(CharacterAt(line, 9));
    if (shape.second < 0) return std::nullopt;
  }
  shape.target = VariableIndex(Left(line, 1));
  return shape;
}

// Whether a text is the text form of a whole number below 10^15, and which.
bool IsWholeTextForm(const Text& text, double& whole) {
  if (text.empty() || text.size() > 16) return false;
  for (size_t i = text[0] == U'-' ? 1 : 0; i < text.size(); ++i) {
    if (text[i] < U'0' || text[i] > U'9') return false;
  }
  try {
    whole = StrictNumberOf(text);
  } catch (const RunError&) {
    return false;
  }
  return std::fabs(whole) < 1e15 && TextOfNumber(whole) == text;
}

// The operand cuts of the If statement, made on the line alone.
std::optional<IfShape> ShapeIf(TextView line) {
  // The head cut leaves what follows character 7; the tail cut removes the
  // first occurrence of its own last five characters.
  const TextView rest = line.substr(std::min<size_t>(7, line.size()));
  if (rest.empty()) return std::nullopt;  // the tail cut fails when the line runs
  const size_t k = std::min<size_t>(5, rest.size());
  const size_t at = rest.find(rest.substr(rest.size() - k));
  Text operand(rest.substr(0, at));
  operand.append(rest.substr(at + k));
  const TextView letter = CharacterAt(line, 4);
  IfShape shape{letter.empty() ? 0 : letter[0], std::move(operand)};
  if (IsWholeTextForm(shape.operand, shape.whole)) shape.is_whole = true;
  return shape;
}

}  // namespace

void LineTable::Insert(size_t index, TextView line) {
  LineFacts facts;
  facts.statement = Recognize(line);
  facts.block = BlockLineOf(line);
  facts.loop_head = IsLoopHead(line);
  facts.loop_end = IsLoopEnd(line);
  if (facts.statement == Statement::kArithmetic) {
    if (auto shape = ShapeArithmetic(line)) {
      facts.shape = uint32_t(arithmetic_.size());
      arithmetic_.push_back(*shape);
    }
  } else if (facts.statement == Statement::kIf) {
    if (auto shape = ShapeIf(line)) {
      facts.shape = uint32_t(ifs_.size());
      ifs_.push_back(std::move(*shape));
    }
  }
  facts_.insert(facts_.begin() + std::ptrdiff_t(index), facts);
}

}  // namespace lns
