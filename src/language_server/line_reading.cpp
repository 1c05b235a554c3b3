// What the runner reads of a line.
#include "language_server/line_reading.h"

#include <algorithm>

#include "base/visible_text.h"
#include "lang/assignment.h"
#include "lang/dialog_statements.h"
#include "lang/if_block.h"
#include "lang/variables.h"
#include "tools/check_context.h"

namespace lns {

namespace {

// What each character of a line is to the runner, painted statement part by
// part; a later part paints over an earlier one.
class Painter {
 public:
  explicit Painter(size_t length) : as_(length, ReadAs::kNothing) {}

  void Paint(size_t from, size_t to, ReadAs as) {
    for (size_t i = from; i < std::min(to, as_.size()); ++i) as_[i] = as;
  }

  std::vector<Span> Spans() const {
    std::vector<Span> spans;
    for (size_t i = 0; i < as_.size(); ++i) {
      if (as_[i] == ReadAs::kNothing) continue;
      if (!spans.empty() && spans.back().to == i && spans.back().as == as_[i]) {
        spans.back().to = i + 1;
      } else {
        spans.push_back({i, i + 1, as_[i]});
      }
    }
    return spans;
  }

 private:
  std::vector<ReadAs> as_;
};

// The index of the character that CharacterAt(line, k) gives; the line's
// length when it gives none.
size_t IndexOfCharacterAt(TextView line, size_t k) {
  return line.empty() ? 0 : std::min(k, line.size()) - 1;
}

ReadAs VariableOrText(TextView text) {
  return VariableIndexOf(text) >= 0 ? ReadAs::kVariable : ReadAs::kText;
}

void PaintTag(Painter& p, TextView line, Statement statement) {
  if (statement == Statement::kEmpty || statement == Statement::kPlainAssignment) return;
  if (statement == Statement::kGoTo) return p.Paint(0, cut::kGoToWord, ReadAs::kTag);
  for (const size_t end : {cut::kTagEnd, cut::kSecondTagEnd}) {
    const size_t last = std::min(line.size(), end);
    p.Paint(last - std::min(last, cut::kTagLength), last, ReadAs::kTag);
    const bool second = statement == Statement::kInput || statement == Statement::kRandomNumber ||
                        statement == Statement::kInputOther;
    if (!second) break;
  }
}

void PaintTarget(Painter& p, TextView line) {
  if (VariableIndexOf(Left(line, cut::kTargetLetter)) >= 0) {
    p.Paint(0, cut::kTargetLetter, ReadAs::kVariable);
  }
}

// The characters a cut keeps: from `head` on, less the mark of `mark_length`
// characters at `mark` (clamped to what follows the head).
void PaintKept(Painter& p, TextView line, size_t head, size_t mark, size_t mark_length, ReadAs as) {
  head = std::min(head, line.size());
  p.Paint(head, mark, as);
  p.Paint(mark + std::min(mark_length, line.size() - head), line.size(), as);
}

// The last characters that a tail cut of n keeps.
void PaintTail(Painter& p, TextView line, size_t n, bool value) {
  if (const std::optional<Text> kept = TailCut(line, n)) {
    p.Paint(line.size() - kept->size(), line.size(),
            value ? VariableOrText(*kept) : ReadAs::kNumber);
  }
}

void PaintArithmetic(Painter& p, TextView line, const ArithmeticCuts& cuts) {
  PaintTarget(p, line);
  const auto operand = [&](const ArithmeticOperand& o, size_t k) {
    const size_t at = IndexOfCharacterAt(line, k);
    p.Paint(at, at + 1, o.variable >= 0 ? ReadAs::kVariable : ReadAs::kNumber);
  };
  operand(cuts.first, cut::kFirstOperand);
  if (cuts.op) {
    const size_t at = IndexOfCharacterAt(line, cut::kOperator);
    p.Paint(at, at + 1, ReadAs::kOperator);
  }
  if (cuts.literal_form) {
    p.Paint(cut::kLiteralHead, line.size(), ReadAs::kNumber);
  } else {
    operand(cuts.second, cut::kSecondOperand);
  }
}

void PaintOperands(Painter& p, const ProgramList& program, int index, TextView line) {
  EditBuffer buffer;
  try {
    switch (program.KindsAt(index).statement) {
      case Statement::kInput:
        PaintTarget(p, line);
        CutInputPrompt(buffer, line);
        p.Paint(cut::kInputHead, line.size() - 1, ReadAs::kText);
        break;
      case Statement::kRandomNumber: {
        PaintTarget(p, line);
        const size_t at = IndexOfCharacterAt(line, cut::kRandomBound);
        p.Paint(at, at + 1, ReadAs::kNumber);
        break;
      }
      case Statement::kQuestion: {
        PaintTarget(p, line);
        const size_t mark = CutQuestionPrompt(buffer, line);
        PaintKept(p, line, cut::kQuestionHead, mark, cut::kQuestionTail, ReadAs::kText);
        break;
      }
      case Statement::kMessage:
        CutMessageText(buffer, line);
        p.Paint(cut::kMessageHead, line.size(), VariableOrText(buffer.text()));
        break;
      case Statement::kIf: {
        p.Paint(0, cut::kBlockHead, ReadAs::kTag);  // what the If scans read
        const size_t letter = IndexOfCharacterAt(line, cut::kIfLetter);
        p.Paint(letter, letter + 1, ReadAs::kVariable);
        const size_t mark = CutIfOperand(buffer, line);
        PaintKept(p, line, cut::kIfHead, mark, cut::kIfTail, ReadAs::kText);
        break;
      }
      case Statement::kArithmetic:
        PaintArithmetic(p, line, *program.ArithmeticAt(size_t(index)));
        break;
      case Statement::kGoTo:
        PaintTail(p, line, cut::kGoToTail, false);
        break;
      case Statement::kPlainAssignment:
        PaintTarget(p, line);
        PaintTail(p, line, cut::kAssignmentTail, true);
        break;
      default:
        break;
    }
  } catch (const RunError&) {
    // A cut that fails reads nothing more.
  }
}

std::string TargetOf(TextView line) {
  const TextView letter = Left(line, cut::kTargetLetter);
  if (VariableIndexOf(letter) >= 0) return "variable " + VisibleText(letter);
  return "no variable (character 1 " + Quote(letter) + " names none of A to D)";
}

std::string Failed(const RunError& e) {
  return "The cut fails, and the run stops here" + FailureSuffix(e) + ".";
}

std::string OperandText(const ArithmeticOperand& o) {
  const Text character(1, o.character);
  if (o.variable >= 0) return "variable " + VisibleText(character);
  return "the character " + Quote(character) + " read as a number";
}

std::string DescribeArithmetic(TextView line, const ArithmeticCuts& cuts) {
  std::string second;
  if (!cuts.literal_form) {
    second = OperandText(cuts.second);
  } else {
    EditBuffer literal(line);
    literal.CutHead(cut::kLiteralHead);
    second = "the literal " + Quote(literal.text()) +
             (cuts.literal_reads ? " (" + VisibleText(TextOfNumber(cuts.literal)) + ")" : "");
  }
  const std::string op = cuts.op ? Quote(Text(1, cuts.op))
                                 : Quote(CharacterAt(line, cut::kOperator)) +
                                       ", none of + - * /, so the line stores nothing";
  return "First operand: " + OperandText(cuts.first) + ".\n\nOperator: " + op +
         ".\n\nSecond operand: " + second + ".\n\nStores into " + TargetOf(line) + ".";
}

std::string DescribeGoTo(const ProgramList& program, int index, TextView line) {
  const std::optional<Text> target = TailCut(line, cut::kGoToTail);
  if (!target) return "The target's cut fails, and the run stops here (invalid argument).";
  const int to = GoToLineOf(program, index);
  if (to == kNone) {
    return "The target " + Quote(*target) + " names no line of the program by a whole number.";
  }
  return "Goes to line " + LineNumber(to) + ": " + Quote(program.LineAt(to));
}

std::string DescribeOperands(const ProgramList& program, int index, TextView line) {
  EditBuffer buffer;
  try {
    switch (program.KindsAt(index).statement) {
      case Statement::kInput:
        CutInputPrompt(buffer, line);
        return "The input box asks " + Quote(buffer.text()) + "; the answer is stored as text in " +
               TargetOf(line) + ".";
      case Statement::kRandomNumber:
        return "Draws a whole number from 1 to the digit " +
               Quote(CharacterAt(line, cut::kRandomBound)) + " at character " +
               std::to_string(cut::kRandomBound) + " into " + TargetOf(line) + ".";
      case Statement::kQuestion:
        CutQuestionPrompt(buffer, line);
        return "The box shows " + Quote(buffer.text()) +
               " with the buttons Yes and No; the answer goes to " + TargetOf(line) +
               ": 1 for Yes, 2 for No.";
      case Statement::kMessage:
        CutMessageText(buffer, line);
        if (VariableIndexOf(buffer.text()) >= 0) {
          return "The box shows the value of variable " + VisibleText(buffer.text()) +
                 " (its text form), with the button OK.";
        }
        return "The box shows " + Quote(buffer.text()) + ", with the button OK.";
      case Statement::kIf:
        CutIfOperand(buffer, line);
        return "Holds when the text form of variable " +
               VisibleText(CharacterAt(line, cut::kIfLetter)) + " is " + Quote(buffer.text()) +
               " (a variable letter stands for its value).";
      case Statement::kArithmetic:
        return DescribeArithmetic(line, *program.ArithmeticAt(size_t(index)));
      case Statement::kGoTo:
        return DescribeGoTo(program, index, line);
      case Statement::kPlainAssignment:
        if (const std::optional<Text> value = TailCut(line, cut::kAssignmentTail)) {
          return "Stores " +
                 (VariableIndexOf(*value) >= 0 ? "the value of variable " + VisibleText(*value)
                                               : Quote(*value)) +
                 " into " + TargetOf(line) + ".";
        }
        return "The value's cut fails, and the run stops here (invalid argument).";
      case Statement::kEnd:
        return "Ends the run.";
      case Statement::kEmpty:
      case Statement::kInputOther:
      case Statement::kEndIf:
      case Statement::kDo:
        return "Does nothing when it runs.";
      default:
        return "";
    }
  } catch (const RunError& e) {
    return Failed(e);
  }
}

}  // namespace

int GoToLineOf(const ProgramList& program, int index) {
  const Text line = program.LineAt(index);
  const int to = GoToIndex(line, program.CountLines());
  // GoToIndex read the target, so GoToTarget reads it too.
  return to != kNone && GoToTarget(line) == to + 1 ? to : kNone;
}

std::vector<Span> ReadCharacters(const ProgramList& program, int index) {
  const Text line = program.LineAt(index);
  Painter p(line.size());
  PaintTag(p, line, program.KindsAt(index).statement);
  PaintOperands(p, program, index, line);
  return p.Spans();
}

std::string DescribeLine(const ProgramList& program, int index) {
  const Text line = program.LineAt(index);
  const std::string operands = DescribeOperands(program, index, line);
  return "**Line " + LineNumber(index) + " runs as " + RunsAs(program.KindsAt(index).statement) +
         "**" + (operands.empty() ? "" : "\n\n" + operands);
}

}  // namespace lns
