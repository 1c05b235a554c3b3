// Both ends of the terminal's connection.
#include "debug_adapter/terminal_dialogs.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "debug_adapter/connections.h"
#include "ui/checked_output.h"
#include "ui/tty/tty_dialogs.h"

namespace lns {

namespace {

using Json = nlohmann::json;

const char* KindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::kMessage:
      return "message";
    case DialogKind::kQuestion:
      return "question";
    case DialogKind::kInput:
      break;
  }
  return "input";
}

std::optional<Failure> FailureOfToken(const std::string& token) {
  for (int i = 0; i <= int(Failure::kInterrupted); ++i) {
    if (TokenOf(Failure(i)) == token) return Failure(i);
  }
  return std::nullopt;
}

std::string Line(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Reads the connection a line at a time.
class LineReaderOf {
 public:
  explicit LineReaderOf(Connection& connection) : connection_(connection) {}
  // The next line without its line feed; nothing at the end of the stream.
  std::optional<std::string> Next() {
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const size_t got = connection_.Read(chunk, sizeof chunk);
      if (got == 0) return std::nullopt;
      buffer_.append(chunk, got);
    }
  }

 private:
  Connection& connection_;
  std::string buffer_;
};

}  // namespace

std::string NewTerminalToken() {
  std::random_device device;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char piece[9];
    std::snprintf(piece, sizeof piece, "%08x", unsigned(device()));
    token += piece;
  }
  return token;
}

std::string TerminalDialogLine(const DialogRequest& dialog, const Text& caption) {
  return Line(Json{{"dialog", KindName(dialog.kind)},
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

int ShowTerminalDialogs(int port) {
  const char* token = std::getenv(kTerminalTokenVariable);
  std::string why;
  std::unique_ptr<Connection> connection = ConnectToLoopback(port, why);
  if (!connection) {
    WriteToStandardError("lns: " + why + "\n");
    return 1;
  }
  if (!connection->Write(std::string(token ? token : "") + "\n")) return 1;
  std::unique_ptr<FrontEnd> dialogs = MakeTtyFrontEnd();
  LineReaderOf lines(*connection);
  while (std::optional<std::string> line = lines.Next()) {
    const Json asked = Json::parse(*line, nullptr, false);
    if (!asked.is_object()) continue;
    const Text caption = FromUtf8(asked.value("caption", ""));
    const Text prompt = FromUtf8(asked.value("prompt", ""));
    const std::string kind = asked.value("dialog", "");
    Json answer;
    try {
      if (kind == "input") {
        answer = {{"code", kAnswerOk}, {"text", ToUtf8(dialogs->ShowInputBox(prompt, caption))}};
      } else {
        const int buttons = kind == "question" ? kButtonsYesNo : kButtonsOk;
        answer = {{"code", dialogs->ShowMessageBox(prompt, buttons, caption)}};
      }
    } catch (const RunError& e) {
      std::string english;
      {
        InEnglish in_english;
        english = e.detail();
      }
      answer = {{"failure", std::string(TokenOf(e.failure()))},
                {"english", english},
                {"shown", e.detail()}};
    }
    if (!connection->Write(Line(answer))) break;
  }
  return 0;
}

}  // namespace lns
