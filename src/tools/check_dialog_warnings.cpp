// The warnings of lns check about the texts that dialogs show: a box that
// shows other than the text between its parentheses, arguments that become
// part of a prompt, a message that shows a variable letter as it stands.
#include <algorithm>

#include "base/visible_text.h"
#include "lang/variables.h"
#include "tools/check_warnings.h"

namespace lns {

namespace {

// The operand a dialog shows, as its statement's row describes it: the
// prompt of an input box or a question, the message; nullptr for a statement
// that shows none.
const OperandRow* DialogOperandOf(Statement statement) {
  for (const OperandRow& o : RowOf(statement).operands) {
    if (o.cut_rule) return &o;
  }
  return nullptr;
}

// How the statement cuts its text out of the line, in words.
std::string CutRule(const OperandRow& dialog) {
  return Format(Tr(dialog.cut_rule), dialog.count, dialog.tail);
}

// The text a dialog shows, cut by the statement's own cut; nothing when the cut fails.
std::optional<Text> ShownText(TextView line, OperandRole role) {
  const LineCut cut = CutOf(line);
  const Operand* shown = cut.Find(role);
  if (cut.fails || !shown) return std::nullopt;
  return shown->TextIn(line);
}

TextView WithoutQuotes(TextView text) {
  const TextView t = TrimBlanks(text);
  if (t.size() >= 2 && t.front() == U'"' && t.back() == U'"') return t.substr(1, t.size() - 2);
  return t;
}

// Whether the text after a comma, up to the next one, reads as an argument
// of a dialog: a number or a quoted text.
bool LooksLikeArgument(TextView text) {
  const TextView t = TrimBlanks(text.substr(0, text.find(U',')));
  if (t.empty()) return true;
  return t[0] == U'"' || std::all_of(t.begin(), t.end(), [](char32_t c) {
           return IsDigit(c) || c == U'.' || c == U'-';
         });
}

}  // namespace

std::optional<Said> DialogTextWarning(TextView line, Statement statement) {
  const OperandRow* dialog = DialogOperandOf(statement);
  if (!dialog) return std::nullopt;
  // Only a dialog that opens its parentheses at its keyword.
  const size_t open = line.find(U'(');
  if (open == TextView::npos || open > dialog->count) return std::nullopt;
  const std::optional<Text> shown = ShownText(line, dialog->role);
  if (!shown) return std::nullopt;
  const size_t close = line.rfind(U')');
  const TextView inside = line.substr(
      open + 1, close == TextView::npos || close < open ? TextView::npos : close - open - 1);
  // A message's parentheses are its own only when the keyword takes them in,
  // or when they hold a quoted text.
  if (dialog->role == OperandRole::kMessage && open >= dialog->count &&
      !TrimBlanks(inside).starts_with(U"\"")) {
    return std::nullopt;
  }
  const size_t column = open + 2;  // where the text between them starts
  // The arguments start at the first comma that a number or a quoted text
  // follows; the question takes one (its buttons), the others none.
  // A quoted prompt ends at its first comma.
  size_t arguments = inside.find(U',');
  while (arguments != TextView::npos && !LooksLikeArgument(inside.substr(arguments + 1)) &&
         !TrimBlanks(inside.substr(0, arguments)).ends_with(U"\"")) {
    arguments = inside.find(U',', arguments + 1);
  }
  const size_t extra = arguments == TextView::npos || statement != Statement::kQuestion
                           ? arguments
                           : inside.find(U',', arguments + 1);
  if (extra != TextView::npos) {
    return Said(Format(Tr("the text from the comma on, {1}, is no argument but part of the "
                          "prompt: the box shows {2}; {3}"),
                       Quote(inside.substr(extra)), Quote(*shown), CutRule(*dialog)),
                column + extra);
  }
  const TextView meant = WithoutQuotes(inside.substr(0, arguments));
  if (TrimBlanks(*shown) == meant) return std::nullopt;
  return Said(
      Format(Tr("the box shows {1}, not {2}: {3}"), Quote(*shown), Quote(meant), CutRule(*dialog)),
      column, statement == Statement::kQuestion ? Remedy::kQuestionTail : Remedy::kNone);
}

// A message of a variable letter with more text after it shows the letter.
std::optional<Said> MessageLetterWarning(TextView line, Statement statement) {
  if (statement != Statement::kMessage) return std::nullopt;
  const std::optional<Text> message = ShownText(line, OperandRole::kMessage);
  if (!message) return std::nullopt;
  const TextView trimmed = TrimBlanks(*message);
  if (trimmed.empty() || VariableIndexOf(trimmed[0]) < 0) return std::nullopt;
  if (trimmed == *message && trimmed.size() == 1) return std::nullopt;
  if (trimmed.size() > 1 && IsAsciiLetter(trimmed[1])) return std::nullopt;
  const size_t letter = line.size() - message->size() + message->find(trimmed[0]) + 1;
  return Said(Format(Tr("the message {1} is shown as it stands: only a text that is exactly one "
                        "of the letters A to D shows the value of a variable"),
                     Quote(*message)),
              letter);
}

}  // namespace lns
