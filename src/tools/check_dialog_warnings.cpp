// The warnings of lns check about the texts that dialogs show: a box that
// shows other than the text between its parentheses, arguments that become
// part of a prompt, a message that shows a variable letter as it stands.
#include <algorithm>

#include "base/visible_text.h"
#include "lang/variables.h"
#include "tools/check_warnings.h"

namespace lns {

using namespace std::string_view_literals;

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

// The operand a dialog shows, and its text as the statement's own cut
// leaves it; nothing when the cut fails.
struct Shown {
  Operand operand;
  Text text;
};
std::optional<Shown> ShownOperand(TextView line, const LineCutOnce& line_cut, OperandRole role) {
  const LineCut& cut = line_cut.Get();
  const Operand* operand = cut.Find(role);
  if (cut.fails || !operand) return std::nullopt;
  return Shown{*operand, operand->TextIn(line)};
}

// The text a dialog shows; nothing when the cut fails.
std::optional<Text> ShownText(TextView line, const LineCutOnce& cut, OperandRole role) {
  std::optional<Shown> shown = ShownOperand(line, cut, role);
  if (!shown) return std::nullopt;
  return std::move(shown->text);
}

// Whether the character at `at` (from 0) of the line is one the box shows.
bool IsShown(const Operand& shown, size_t at) {
  return at >= shown.from && at < shown.to && !(at >= shown.mark_from && at < shown.mark_to);
}

TextView WithoutQuotes(TextView text) {
  const TextView t = TrimBlanks(text);
  if (t.size() >= 2 && t.front() == U'"' && t.back() == U'"') return t.substr(1, t.size() - 2);
  return t;
}

// Whether the comma at `comma` in the text of a dialog call starts its
// arguments, as other languages' dialogs take them (a title, a default text,
// the buttons): when a number or a quoted text follows it, or when it comes
// right after the end of a quoted prompt or of a sentence (a question mark,
// an exclamation mark, a colon, a full stop, also in their Japanese forms).
bool StartsArguments(TextView text, size_t comma) {
  const TextView before = TrimBlanks(text.substr(0, comma));
  if (!before.empty() && U"\"?!:.\uFF1F\uFF01\uFF1A\u3002"sv.find(before.back()) != TextView::npos)
    return true;
  const TextView after = text.substr(comma + 1);
  const TextView t = TrimBlanks(after.substr(0, after.find(U',')));
  if (t.empty()) return true;
  return t[0] == U'"' || std::all_of(t.begin(), t.end(), [](char32_t c) {
           return IsDigit(c) || c == U'.' || c == U'-';
         });
}

// The text of a dialog call, and where it starts in the line (from 0).
struct CallText {
  TextView text;
  size_t at;
};

// The text between the parentheses that open at the keyword or (a message)
// hold a quoted text; or a message written in quotes, as other languages
// write one. Nothing for a line written as neither.
std::optional<CallText> CallTextOf(TextView line, const OperandRow& dialog, const Shown& shown) {
  const bool message = dialog.role == OperandRole::kMessage;
  const size_t open = line.find(U'(');
  if (open != TextView::npos && open <= dialog.count) {
    const size_t close = line.rfind(U')');
    const TextView inside = line.substr(
        open + 1, close == TextView::npos || close < open ? TextView::npos : close - open - 1);
    if (message && open + 1 > dialog.count && !TrimBlanks(inside).starts_with(U"\""sv)) {
      return std::nullopt;
    }
    return CallText{inside, open + 1};
  }
  if (message && TrimBlanks(shown.text).starts_with(U"\""sv)) {
    return CallText{line.substr(shown.operand.from), shown.operand.from};
  }
  return std::nullopt;
}

// What check says of the text after a comma that is no argument.
constexpr const char* kExtraCutAway = TrLater(
    "the text from the comma on, {1}, is no argument, and the cut takes it away: the box shows "
    "{2}; {3}");
constexpr const char* kExtraInMessage = TrLater(
    "the text from the comma on, {1}, is no argument but part of the message: the box shows {2}; "
    "{3}");
constexpr const char* kExtraInPrompt = TrLater(
    "the text from the comma on, {1}, is no argument but part of the prompt: the box shows {2}; "
    "{3}");

}  // namespace

std::optional<Said> DialogTextWarning(TextView line, Statement statement, const LineCutOnce& cut) {
  const OperandRow* dialog = DialogOperandOf(statement);
  if (!dialog) return std::nullopt;
  const std::optional<Shown> shown = ShownOperand(line, cut, dialog->role);
  if (!shown) return std::nullopt;
  const std::optional<CallText> call = CallTextOf(line, *dialog, *shown);
  if (!call) return std::nullopt;
  const TextView inside = call->text;
  const size_t column = call->at + 1;  // where the text of the call starts
  // The arguments start at the first comma that StartsArguments says so of;
  // the question takes one (its buttons), the others none.
  size_t arguments = inside.find(U',');
  while (arguments != TextView::npos && !StartsArguments(inside, arguments)) {
    arguments = inside.find(U',', arguments + 1);
  }
  const size_t extra = arguments == TextView::npos || statement != Statement::kQuestion
                           ? arguments
                           : inside.find(U',', arguments + 1);
  if (extra != TextView::npos) {
    const char* what = !IsShown(shown->operand, call->at + extra) ? kExtraCutAway
                       : dialog->role == OperandRole::kMessage    ? kExtraInMessage
                                                                  : kExtraInPrompt;
    return Said(Format(Tr(what), Quote(inside.substr(extra)), Quote(shown->text), CutRule(*dialog)),
                column + extra);
  }
  const TextView meant = WithoutQuotes(inside.substr(0, arguments));
  if (TrimBlanks(shown->text) == meant) return std::nullopt;
  // A question's one fix ends it in ", 4)": only where its buttons are written as a number.
  const TextView buttons =
      arguments == TextView::npos ? TextView() : TrimBlanks(inside.substr(arguments + 1));
  const bool fixable =
      statement == Statement::kQuestion && std::all_of(buttons.begin(), buttons.end(), IsDigit);
  return Said(Format(Tr("the box shows {1}, not {2}: {3}"), Quote(shown->text), Quote(meant),
                     CutRule(*dialog)),
              column, fixable ? Remedy::kQuestionTail : Remedy::kNone);
}

// A message of a variable letter with more text after it shows the letter.
std::optional<Said> MessageLetterWarning(TextView line, Statement statement,
                                         const LineCutOnce& cut) {
  if (statement != Statement::kMessage) return std::nullopt;
  const std::optional<Text> message = ShownText(line, cut, OperandRole::kMessage);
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

// A message that ends in a variable letter after other text: the box shows
// the letter, not the variable ("Msgbox Your score is C").
std::optional<Said> MessageEndLetterWarning(TextView line, Statement statement,
                                            const LineCutOnce& cut) {
  if (statement != Statement::kMessage) return std::nullopt;
  const std::optional<Shown> shown = ShownOperand(line, cut, OperandRole::kMessage);
  if (!shown) return std::nullopt;
  const TextView text = TrimTrailingBlanks(shown->text);
  if (TrimBlanks(text).size() < 2 || VariableIndexOf(text.back()) < 0) return std::nullopt;
  // The letter stands alone: after a blank, a sign or a Japanese character.
  const char32_t before = text[text.size() - 2];
  if (IsAsciiLetter(before) || IsDigit(before) || before == U'\'' || before == U'"') {
    return std::nullopt;
  }
  const Text letter(1, text.back());
  return Said(Format(Tr("the box shows {1} as it stands, with the letter {2} and not the value "
                        "of {2}: only a message that is exactly one of the letters A to D shows a "
                        "variable (show it in a box of its own: 'Msgbox {2}')"),
                     Quote(shown->text), VisibleText(letter)),
              shown->operand.from + text.size());
}

// A message line with nothing, or only blanks, after the message keyword.
std::optional<Said> EmptyMessageWarning(TextView line, Statement statement,
                                        const LineCutOnce& cut) {
  if (statement != Statement::kMessage) return std::nullopt;
  const std::optional<Shown> shown = ShownOperand(line, cut, OperandRole::kMessage);
  if (!shown || !TrimBlanks(shown->text).empty()) return std::nullopt;
  const OperandRow& dialog = *DialogOperandOf(statement);
  if (shown->text.empty()) {
    return Said(Format(Tr("the box is empty: {1}, and nothing follows them"), CutRule(dialog)));
  }
  return Said(Format(Tr("the box shows only blanks: {1}"), CutRule(dialog)),
              shown->operand.from + 1);
}

}  // namespace lns
