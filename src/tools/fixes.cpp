// The fixes, each made from the line and checked with the runner's own
// recognition and cuts.
#include "tools/fixes.h"

#include <algorithm>

#include "base/failure.h"
#include "base/visible_text.h"
#include "lang/operation.h"
#include "tools/check_context.h"

namespace lns {

namespace {

// The question's end as it is written: the four characters that its cut
// takes off after the prompt (the 4 is not read; the buttons are Yes and No).
constexpr TextView kQuestionEnd = U", 4)";
static_assert(kQuestionEnd.size() == cut::kQuestionTail);

// What a question line asks, cut as the runner cuts it; nothing when the
// line is no question or its cut fails.
std::optional<Text> QuestionAsks(TextView line) {
  LineCut cut;
  Operation op;
  DecodeLine(line, cut, op);
  const Operand* prompt = cut.Find(OperandRole::kPrompt);
  if (cut.statement != Statement::kQuestion || cut.fails || !prompt) return std::nullopt;
  return prompt->TextIn(line);
}

LineEdit Replacing(size_t column, size_t length, TextView text) {
  return {column, length, Text(text)};
}

std::optional<LineEdit> TrailingBlanksFix(TextView line) {
  const size_t kept = TrimTrailingBlanks(line).size();
  if (kept == line.size() || kept == 0) return std::nullopt;
  return Replacing(kept + 1, line.size() - kept, {});
}

// A keyword line, or a word at the start of a line, in the letter case the runner needs.
std::optional<LineEdit> KeywordCaseFix(TextView line) {
  for (const StatementRow& k : Rows()) {
    if (!k.keyword.empty() && line != k.keyword && SameIgnoringAsciiCase(line, k.keyword)) {
      return Replacing(1, line.size(), k.keyword);
    }
  }
  for (TextView word : {kGoToWord, kMessageWord, kIfWord}) {
    const TextView head = Left(line, word.size());
    if (head != word && SameIgnoringAsciiCase(head, word)) {
      return Replacing(1, word.size(), word);
    }
  }
  return std::nullopt;
}

bool IsDigitOrBlank(char32_t c) {
  return (c >= U'0' && c <= U'9') || c == U' ';
}

// The prompt written from `column` on: up to the closing parenthesis, less
// the buttons' number after a comma.
Text WrittenPrompt(TextView line, size_t column) {
  TextView prompt = TrimTrailingBlanks(line.substr(std::min(line.size(), column - 1)));
  if (prompt.ends_with(U')')) prompt.remove_suffix(1);
  const size_t comma = prompt.rfind(U',');
  if (comma != TextView::npos &&
      std::all_of(prompt.begin() + comma + 1, prompt.end(), IsDigitOrBlank)) {
    prompt = prompt.substr(0, comma);
  }
  return Text(TrimTrailingBlanks(prompt));
}

// The question ended in ", 4)", so that its cut leaves the prompt whole.
std::optional<LineEdit> QuestionTailFix(TextView line, size_t column) {
  if (column <= cut::kQuestionHead || column > line.size() + 1) return std::nullopt;
  const Text prompt = WrittenPrompt(line, column);
  if (prompt.empty()) return std::nullopt;
  LineEdit edit = Replacing(column, line.size() - (column - 1), prompt + Text(kQuestionEnd));
  if (QuestionAsks(Applied(line, edit)) != prompt) return std::nullopt;
  return edit;
}

std::optional<LineEdit> BlanksAroundEqualsFix(TextView line) {
  const size_t equals = line.find(U'=');
  if (equals == TextView::npos) return std::nullopt;
  const size_t before = TrimTrailingBlanks(line.substr(0, equals)).size();
  const size_t after = std::min(line.size(), line.find_first_not_of(U' ', equals + 1));
  LineEdit edit = Replacing(before + 1, after - before, U" = ");
  if (edit.length == edit.text.size() && line.substr(before, after - before) == edit.text) {
    return std::nullopt;
  }
  return edit;
}

}  // namespace

Text WithBlanksAroundEquals(TextView line) {
  const std::optional<LineEdit> edit = BlanksAroundEqualsFix(line);
  return edit ? Applied(line, *edit) : Text(line);
}

Text Applied(TextView line, const LineEdit& edit) {
  Text fixed(line.substr(0, edit.column - 1));
  fixed += edit.text;
  fixed += line.substr(std::min(line.size(), edit.column - 1 + edit.length));
  return fixed;
}

std::optional<LineEdit> FixOf(const Finding& finding, TextView line) {
  switch (finding.remedy) {
    case Remedy::kNone:
      return std::nullopt;
    case Remedy::kTrailingBlanks:
      return TrailingBlanksFix(line);
    case Remedy::kKeywordCase:
      return KeywordCaseFix(line);
    case Remedy::kQuestionTail:
      return QuestionTailFix(line, size_t(finding.column));
    case Remedy::kBlanksAroundEquals:
      return BlanksAroundEqualsFix(line);
  }
  return std::nullopt;
}

std::string FixTitle(const Finding& finding, TextView line, const LineEdit& edit) {
  switch (finding.remedy) {
    case Remedy::kNone:
      break;
    case Remedy::kTrailingBlanks:
      return "Remove the blanks at the end of the line";
    case Remedy::kKeywordCase:
      return "Write '" + VisibleText(edit.text) + "'";
    case Remedy::kQuestionTail:
      return "End the question with '" + VisibleText(kQuestionEnd) + "', so that it asks '" +
             VisibleText(QuestionAsks(Applied(line, edit)).value_or(Text())) + "'";
    case Remedy::kBlanksAroundEquals:
      return "Write '" + VisibleText(Applied(line, edit)) + "'";
  }
  return {};
}

}  // namespace lns
