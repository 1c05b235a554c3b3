// Completion of statements and Go to targets.
#include "language_server/completion.h"

#include <algorithm>
#include <array>

#include "base/visible_text.h"
#include "lang/operation.h"
#include "tools/check_context.h"

namespace lns {

using nlohmann::json;

namespace {

// An operand that becomes a placeholder, and the characters it may be, when
// it is one of a few (the example's first).
struct Slot {
  OperandRole role;
  std::u32string_view choices;
};

constexpr std::u32string_view kLetters = U"ABCD";

// A line of a snippet: a statement's example with its placeholders, the
// keyword of a statement written alone (Else, Loop), or the body of a block.
struct SnippetLine {
  Statement statement;
  std::u32string_view example;  // empty: the statement's keyword, or the body
  std::array<Slot, 4> slots{};
  size_t slot_count = 0;
  bool body = false;  // where the cursor goes in the end ($0)
};

SnippetLine Example(Statement statement, std::u32string_view example,
                    std::initializer_list<Slot> slots) {
  SnippetLine line{statement, example};
  for (const Slot& s : slots) line.slots[line.slot_count++] = s;
  return line;
}

SnippetLine Keyword(Statement statement) {
  return {statement, RowOf(statement).keyword};
}

SnippetLine Body() {
  return {Statement::kEmpty, U"", {}, 0, true};
}

// A placeholder of any text, and one of a few characters.
Slot Free(OperandRole role) {
  return {role, {}};
}
Slot OneOf(OperandRole role, std::u32string_view choices) {
  return {role, choices};
}

// The statements' snippets, each a list of lines.
std::vector<std::vector<SnippetLine>> SnippetLines() {
  using S = Statement;
  using R = OperandRole;
  const Slot target = OneOf(R::kTargetLetter, kLetters);
  const Slot first = OneOf(R::kFirstOperand, kLetters), op = OneOf(R::kOperator, U"+-*/");
  const SnippetLine if_line = Example(
      S::kIf, U"If A = 5 Then", {OneOf(R::kTestedVariable, kLetters), Free(R::kComparedText)});
  return {
      {Example(S::kMessage, U"Msgbox Hello", {Free(R::kMessage)})},
      {Example(S::kQuestion, U"A = MsgBox(Go on?, 4)", {target, Free(R::kPrompt)})},
      {Example(S::kInput, U"A = InputBox(Your name?)", {target, Free(R::kPrompt)})},
      {Example(S::kRandomNumber, U"A = Int((6 * Rnd) + 1)", {target, Free(R::kBound)})},
      {Example(S::kArithmetic, U"A = B + C",
               {target, first, op, OneOf(R::kSecondOperand, kLetters)})},
      {Example(S::kArithmetic, U"A = B + 10", {target, first, op, Free(R::kLiteral)})},
      {Example(S::kPlainAssignment, U"A = Hello", {target, Free(R::kAssignedValue)})},
      // The else-branch left empty: the body is the then-branch.
      {if_line, Body(), Keyword(S::kElse), Example(S::kEmpty, U"", {}), Keyword(S::kEndIf)},
      {if_line, Body(), Keyword(S::kEndIf)},
      {Keyword(S::kDo), Body(), Keyword(S::kLoop)},
      {Keyword(S::kExitDo)},
      {Example(S::kGoTo, U"Go to 1", {Free(R::kGoToTarget)})},
      {Keyword(S::kEnd)},
  };
}

// A snippet's placeholder text: `$`, `}` and `\` stand for themselves.
std::string Escaped(TextView text) {
  std::string out;
  for (const char c : ToUtf8(text)) {
    if (c == '$' || c == '}' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The characters of a choice placeholder: the example's first, then the others.
std::string Choices(char32_t first, std::u32string_view choices) {
  std::string out = ToUtf8(Text(1, first));
  for (const char32_t c : choices) {
    if (c != first) out += "," + ToUtf8(Text(1, c));
  }
  return out;
}

// One line of a snippet, its placeholders numbered from `next`; false when
// the runner's cut does not find every operand of a placeholder in it.
bool WriteLine(const SnippetLine& line, int& next, std::string& snippet,
               std::vector<OperandRole>& placeholders) {
  if (line.body) {
    snippet += "$0";
    return true;
  }
  const TextView text = line.example;
  LineCut cut;
  Operation op;
  DecodeLine(text, cut, op);
  bool found = cut.statement == line.statement && !cut.fails;
  // The placeholders in the order of their characters in the line.
  std::vector<std::pair<const Operand*, const Slot*>> at;
  for (size_t i = 0; i < line.slot_count; ++i) {
    const Operand* operand = cut.Find(line.slots[i].role);
    found = found && operand && operand->read_as != ReadAs::kNothing;
    if (operand) at.emplace_back(operand, &line.slots[i]);
  }
  std::sort(at.begin(), at.end(),
            [](const auto& a, const auto& b) { return a.first->from < b.first->from; });
  size_t written = 0;
  for (const auto& [operand, slot] : at) {
    // What the runner reads: up to the mark its cut takes out, if there is one.
    const size_t from = operand->from;
    const size_t to = operand->mark_from > from ? operand->mark_from : operand->to;
    if (from < written || to <= from) return false;
    snippet += ToUtf8(text.substr(written, from - written));
    const std::string n = std::to_string(next++);
    placeholders.push_back(slot->role);
    if (!slot->choices.empty() && to - from == 1) {
      snippet += "${" + n + "|" + Choices(text[from], slot->choices) + "|}";
    } else {
      snippet += "${" + n + ":" + Escaped(text.substr(from, to - from)) + "}";
    }
    written = to;
  }
  snippet += ToUtf8(text.substr(written));
  return found;
}

std::vector<StatementSnippet> MakeSnippets() {
  std::vector<StatementSnippet> snippets;
  for (const std::vector<SnippetLine>& lines : SnippetLines()) {
    StatementSnippet s;
    s.complete = true;
    int next = 1;
    bool has_body = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        s.snippet += "\n";
        s.plain += "\n";
      }
      if (!lines[i].example.empty()) {
        if (!s.label.empty()) s.label += " … ";
        s.label += ToUtf8(lines[i].example);
        s.plain += ToUtf8(lines[i].example);
      }
      has_body = has_body || lines[i].body;
      s.complete = WriteLine(lines[i], next, s.snippet, s.placeholders) && s.complete;
    }
    if (!has_body) s.snippet += "$0";
    s.statement = lines.front().statement;
    s.detail = std::string(StatementName(s.statement));
    snippets.push_back(std::move(s));
  }
  return snippets;
}

// How many Go to targets completion offers at most at once.
constexpr int kMostTargets = 200;

// The number of characters of a target's line that its item shows.
constexpr size_t kShownCharacters = 40;

// Where a Go to's target starts, as the runner cuts it from a Go to line.
size_t TargetColumn() {
  static const size_t column = [] {
    constexpr TextView kExample = U"Go to 1";
    LineCut cut;
    Operation op;
    DecodeLine(kExample, cut, op);
    const Operand* target = cut.Find(OperandRole::kGoToTarget);
    return target ? size_t(target->from) : kExample.size();
  }();
  return column;
}

json TargetItems(const OpenDocument& d, int line, size_t column, TextView typed) {
  json items = json::array();
  bool more = false;
  const json range = RangeJson(d, line, TargetColumn(), column);
  const ProgramList& program = d.analysis.program;
  // The lines, and the place after the last, where a Go to ends the run.
  for (int i = 0; i <= program.CountLines() && !more; ++i) {
    const std::string number = LineNumber(i);
    if (!std::string_view(number).starts_with(ToUtf8(typed))) continue;
    if (int(items.size()) == kMostTargets) {
      more = true;
      break;
    }
    std::string shown = Tr("the end of the program: the run ends");
    if (i < program.CountLines()) {
      const WideLine text = program.Line(i);
      shown =
          VisibleText(Left(text, kShownCharacters)) + (text.size() > kShownCharacters ? "…" : "");
    }
    constexpr int kReference = 18;  // the protocol's completion item kind
    items.push_back(
        {{"label", number},
         {"labelDetails", {{"description", shown}}},
         {"detail", shown},
         {"kind", kReference},
         {"sortText", std::string(5 - std::min<size_t>(5, number.size()), '0') + number},
         {"textEdit", {{"range", range}, {"newText", number}}}});
  }
  return {{"isIncomplete", more}, {"items", std::move(items)}};
}

json SnippetItems(const OpenDocument& d, int line, size_t column, TextView typed) {
  json items = json::array();
  const std::string before = ToUtf8(typed);
  const json range = RangeJson(d, line, 0, column);
  int order = 0;
  for (const StatementSnippet& s : StatementSnippets()) {
    ++order;
    if (!s.complete || !std::string_view(s.plain).starts_with(before)) continue;
    constexpr int kSnippet = 15, kAsIs = 1, kSnippetFormat = 2, kPlainFormat = 1;
    const bool snippets = d.settings->client_snippets;
    items.push_back(
        {{"label", s.label},
         {"detail", s.detail},
         {"kind", kSnippet},
         {"sortText", std::to_string(100 + order)},
         {"filterText", s.plain},
         {"insertTextFormat", snippets ? kSnippetFormat : kPlainFormat},
         // The lines of a block stay at column 1: indentation moves every character.
         {"insertTextMode", kAsIs},
         {"textEdit", {{"range", range}, {"newText", snippets ? s.snippet : s.plain}}}});
  }
  return {{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace

const std::vector<StatementSnippet>& StatementSnippets() {
  static const std::vector<StatementSnippet> snippets = MakeSnippets();
  return snippets;
}

json Completion(const OpenDocument& d, const json& params) {
  const Position at = PositionMember(params, "position");
  const TextView text = DocumentLine(d, at.line);
  if (at.line < 0 || size_t(at.line) >= d.text.lines().size()) {
    return {{"isIncomplete", false}, {"items", json::array()}};
  }
  const size_t column = CharacterIndex(text, at.character);
  const TextView typed = text.substr(0, column);
  if (typed.starts_with(kGoToWord) && column >= TargetColumn()) {
    const TextView digits = typed.substr(TargetColumn());
    if (std::all_of(digits.begin(), digits.end(),
                    [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
      return TargetItems(d, at.line, column, digits);
    }
  }
  return SnippetItems(d, at.line, column, typed);
}

}  // namespace lns
