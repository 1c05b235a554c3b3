// lns lsp: a language server over the base protocol, for text sources and
// (read-only) script files. Requests are answered from a table of handlers
// (language_server.cpp); each row also names the capability that announces it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/codec.h"
#include "language_server/features.h"
#include "language_server/message_framing.h"

namespace lns {

/// Takes the bytes of each framed message the server sends.
using MessageWriter = std::function<void(std::string_view framed)>;

class LanguageServer {
 public:
  explicit LanguageServer(MessageWriter write);
  ~LanguageServer();

  /// Handles the body of one message from the client.
  void Handle(std::string_view body);

  /// Answers a message whose header could not be read.
  void HandleBadFrame(const std::string& problem);

  /// Whether the exit notification came, and the status to exit with: 0
  /// after a shutdown request, 1 without one.
  bool exited() const { return state_ == State::kExited; }
  int exit_status() const { return shut_down_ ? 0 : 1; }

  /// An open document by its URI; nullptr when it is not open.
  const OpenDocument* Find(const std::string& uri) const;

 private:
  enum class State { kWaiting, kRunning, kShutDown, kExited };

  void Dispatch(const nlohmann::json& message);
  nlohmann::json Answer(const std::string& method, const nlohmann::json& params);
  void Notified(const std::string& method, const nlohmann::json& params);
  nlohmann::json Initialize(const nlohmann::json& params);
  /// workspace/executeCommand: the renumbering action's command.
  nlohmann::json Execute(const nlohmann::json& params);
  void Open(const nlohmann::json& params);
  void Change(const nlohmann::json& params);
  void Analyze(const std::string& uri, OpenDocument& d);
  void Send(const nlohmann::json& message);
  void Reply(const nlohmann::json& id, nlohmann::json result);
  void ReplyError(const nlohmann::json& id, int code, const std::string& message);

  MessageWriter write_;
  State state_ = State::kWaiting;
  bool shut_down_ = false;
  std::string encoding_ = kDefaultEncoding;
  std::unique_ptr<Codec> codec_;
  std::map<std::string, OpenDocument> documents_;
};

/// Serves the client on `in` until the exit notification or the end of the
/// input; the status to exit with (1 when the input ends without exit).
int ServeLanguage(const ByteSource& in, const MessageWriter& out);

}  // namespace lns
