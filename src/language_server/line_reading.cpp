// What the runner reads of a line, painted and described by its statement's row.
#include "language_server/line_reading.h"

#include <algorithm>

#include "base/visible_text.h"
#include "lang/value.h"
#include "tools/check_context.h"

namespace lns {

namespace {

// What each character of a line is to the runner, painted operand by
// operand; a later one paints over an earlier one.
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

// The words a hover has for an operand, as its row gives them.
std::string Described(const OperandRow& row, const Operand& operand, TextView line) {
  const char* pattern = operand.read_as == ReadAs::kVariable  ? row.as_variable
                        : operand.read_as == ReadAs::kNothing ? row.as_unread
                                                              : row.as_read;
  if (!pattern) pattern = row.as_read ? row.as_read : "{1}";
  pattern = Tr(pattern);
  const Text text = operand.TextIn(line);
  const std::string reading =
      operand.reads ? " (" + VisibleText(TextOfNumber(operand.number)) + ")" : std::string();
  return Format(pattern, Quote(text), VisibleText(text), operand.from + 1, reading);
}

// Whether a cut finds nothing to cut (rather than a reading that fails).
bool CutFinds(const LineCut& cut) {
  return !cut.fails ||
         (cut.failure != Failure::kInvalidPosition && cut.failure != Failure::kInvalidArgument);
}

// The line's operands, as its row's hover puts them.
std::string DescribeOperands(const StatementRow& row, const LineCut& cut, TextView line) {
  if (!CutFinds(cut)) {
    const OperandRow* failing = OperandRowOf(row, cut.failing);
    return Format(Tr("The {1}'s cut fails, and the run stops here{2}."),
                  Tr(failing ? failing->name.data() : "operand"), FailureSuffix(cut.failure));
  }
  if (!row.hover) return {};
  std::vector<std::string> described;
  for (const OperandRow& o : row.operands) {
    const Operand* operand = cut.Find(o.role);
    described.push_back(operand ? Described(o, *operand, line) : std::string());
  }
  // The rows have at most five operands.
  described.resize(5);
  return Format(Tr(row.hover), described[0], described[1], described[2], described[3],
                described[4]);
}

// Where the line's partners are, in the words of its row.
std::string DescribePartners(const ScriptAnalysis& a, int index, const StatementRow& row,
                             const LineCut& cut, TextView line) {
  std::string text;
  for (const PartnerRow& p : row.partners) {
    if (!p.hover) continue;
    const int to = PartnerLine(a, index, p);
    if (to != kNone) {
      text +=
          Format(Tr(p.hover), Format(Tr("line {1}"), LineNumber(to)), Quote(a.program.Line(to)));
      continue;
    }
    if (!p.none) continue;
    // What names no line quotes the first operand: none when its cut finds nothing.
    const Operand* first = row.operands.empty() ? nullptr : cut.Find(row.operands[0].role);
    if (std::string_view(p.none).find("{1}") != std::string_view::npos &&
        (!first || !CutFinds(cut))) {
      continue;
    }
    text += Format(Tr(p.none), first ? Quote(first->TextIn(line)) : std::string());
  }
  return text.empty() ? text : Format(Tr("{1}."), text);
}

}  // namespace

std::vector<Span> ReadCharacters(const ProgramList& program, int index) {
  const WideLine line = program.Line(index);
  const LineCut cut = program.CutAt(index);
  Painter p(line.size());
  for (const Operand& o : cut.Operands()) {
    if (o.read_as == ReadAs::kNothing) continue;
    if (o.mark_from == o.mark_to) {
      p.Paint(o.from, o.to, o.read_as);
    } else {
      p.Paint(o.from, o.mark_from, o.read_as);
      p.Paint(o.mark_to, o.to, o.read_as);
    }
  }
  return p.Spans();
}

int PartnerLine(const ScriptAnalysis& a, int index, const PartnerRow& partner) {
  return partner.reverse ? a.ReverseOf(partner.partner, index)
                         : a.program.PartnerOf(index, partner.partner);
}

int DefinitionOf(const ScriptAnalysis& a, int index) {
  for (const PartnerRow& p : RowOf(a.program.OperationAt(index).statement).partners) {
    if (p.definition) return PartnerLine(a, index, p);
  }
  return kNone;
}

std::string DescribeLine(const ScriptAnalysis& a, int index) {
  const WideLine line = a.program.Line(index);
  const LineCut cut = a.program.CutAt(index);
  const StatementRow& row = RowOf(cut.statement);
  std::string text =
      Format(Tr("**Line {1} runs as {2}**"), LineNumber(index), RunsAs(cut.statement));
  for (const std::string& part :
       {DescribeOperands(row, cut, line), DescribePartners(a, index, row, cut, line)}) {
    if (!part.empty()) text += "\n\n" + part;
  }
  return text;
}

}  // namespace lns
