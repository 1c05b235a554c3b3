// The adapter's end of the terminal's connection.
#include "debug_adapter/terminal_dialogs.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "ui/transcript.h"

namespace lns {

namespace {

using Json = nlohmann::json;

// Writes and reads the one-line JSON messages that pass between the adapter and its terminal, and
// makes the token that the terminal must present. TerminalDialogLine writes a dialog;
// TerminalAnswerOf turns the reply into an answer or into a failure, found by its token.
std::optional<Failure> FailureOfToken(const std::string& token) {
  // The search ends at kInterrupted, so a failure declared after it would not be found.
  for (int i = 0; i <= int(Failure::kInterrupted); ++i) {
    if (TokenOf(Failure(i)) == token) return Failure(i);
  }
  return std::nullopt;
}

std::string Line(const Json& value) {
  // Without indentation, line feeds inside strings are escaped, so a message stays one line;
  // invalid UTF-8 is replaced instead of throwing.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string NewTerminalToken() {
  std::random_device device;
  std::string token;
  // Four numbers of eight hex digits make 32 characters.
  for (int i = 0; i < 4; ++i) {
    char piece[9];
    std::snprintf(piece, sizeof piece, "%08x", unsigned(device()));
    token += piece;
  }
  return token;
}

std::string TerminalDialogLine(const DialogRequest& dialog, const Text& caption) {
  return Line(Json{{"dialog", DialogKindName(dialog.kind)},
                   {"caption", ToUtf8(caption)},
                   {"prompt", ToUtf8(dialog.prompt)}});
}

std::optional<std::variant<DialogAnswer, RunError>> TerminalAnswerOf(const std::string& line) {
  const Json answer = Json::parse(line, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  if (answer.contains("failure") && answer["failure"].is_string()) {
    const std::optional<Failure> failure = FailureOfToken(answer["failure"]);
    if (!failure) return std::nullopt;
    return RunError(*failure, Bilingual{answer.value("english", ""), answer.value("shown", "")});
  }
  if (!answer.contains("code") || !answer["code"].is_number_integer()) return std::nullopt;
  return DialogAnswer{answer["code"].get<int>(), FromUtf8(answer.value("text", ""))};
}

}  // namespace lns
