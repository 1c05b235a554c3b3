// The program in the client's terminal: the other end of the connection,
// which shows the dialogs with the terminal front end.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "debug_adapter/connections.h"
#include "debug_adapter/terminal_dialogs.h"
#include "ui/checked_output.h"
#include "ui/tty/tty_dialogs.h"

namespace lns {

namespace {

using Json = nlohmann::json;

// Connects to the adapter, sends the token and then shows dialogs one at a time, writing a JSON
// reply for each before reading the next. LineReaderOf cuts the stream into lines, and the loop
// ends when the adapter closes the connection or a reply cannot be written.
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
      // One read may bring several lines, so the buffer is emptied before the connection is read
      // again.
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const size_t got = connection_.Read(chunk, sizeof chunk);
      // An unfinished last line is dropped.
      if (got == 0) return std::nullopt;
      buffer_.append(chunk, got);
    }
  }

 private:
  Connection& connection_;
  std::string buffer_;
};

}  // namespace

int ShowTerminalDialogs(int port) {
  const char* token = std::getenv(kTerminalTokenVariable);
  std::string why;
  std::unique_ptr<Connection> connection = ConnectToLoopback(port, why);
  if (!connection) {
    WriteToStandardError("lns: " + why + "\n");
    return 1;
  }
  // The listener expects the token as the very first line, before any answer.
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
        // Whatever is neither an input nor a question is shown as a message with just an OK
        // button.
        const int buttons = kind == "question" ? kButtonsYesNo : kButtonsOk;
        answer = {{"code", dialogs->ShowMessageBox(prompt, buttons, caption)}};
      }
    } catch (const RunError& e) {
      std::string english;
      {
        InEnglish in_english;
        // The detail is asked for twice, once under InEnglish and once outside it, because its
        // language is settled at the moment of the call.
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
