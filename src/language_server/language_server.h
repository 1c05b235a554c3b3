// lns lsp: a language server over the base protocol, for text sources and
// (read-only) script files. Requests are answered from a table of handlers
// (language_server.cpp); each row also names the capability that announces it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/codec.h"
#include "language_server/features.h"
#include "language_server/json_writer.h"
#include "language_server/message_framing.h"
#include "language_server/server_settings.h"

namespace lns {

/// Takes the bytes of each framed message the server sends.
using MessageWriter = std::function<void(std::string_view framed)>;

class LanguageServer {
 public:
  explicit LanguageServer(MessageWriter write);
  ~LanguageServer();

  /// Handles the body of one message from the client, then analyses the
  /// documents it changed.
  void Handle(std::string_view body);

  /// Handles messages that arrived together, in their order: a request that
  /// a later one of them cancels ($/cancelRequest) is answered as cancelled
  /// without being worked out, and a document that several of them change is
  /// analysed once, when a request needs it or after the last of them. A
  /// frame whose header could not be read gets its error in its place.
  void HandleTogether(const std::vector<Frame>& frames);

  /// Whether the exit notification came, and the status to exit with: 0
  /// after a shutdown request, 1 without one.
  bool exited() const { return state_ == State::kExited; }
  int exit_status() const { return shut_down_ ? 0 : 1; }

  /// An open document by its URI; nullptr when it is not open.
  const OpenDocument* Find(const std::string& uri) const;

 private:
  enum class State { kWaiting, kRunning, kShutDown, kExited };

  void Dispatch(const nlohmann::json& message, bool cancelled);
  JsonText Answer(const std::string& method, const nlohmann::json& params);
  void Notified(const std::string& method, const nlohmann::json& params);
  nlohmann::json Initialize(const nlohmann::json& params);
  /// Takes the settings the client gives (initializationOptions, or the
  /// "lns" section of a configuration change); a setting it cannot take is
  /// told to the user and keeps its value.
  void TakeSettings(const nlohmann::json& settings);
  /// workspace/executeCommand: the renumbering action's command.
  nlohmann::json Execute(const nlohmann::json& params);
  void Open(const nlohmann::json& params);
  void Change(const nlohmann::json& params);
  /// The document at `uri`, analysed if it changed since its last analysis;
  /// an error for the client when it is not open.
  OpenDocument& Fresh(const std::string& uri);
  /// Analyses every document that changed since its last analysis.
  void AnalyzeChanged();
  void Analyze(const std::string& uri, OpenDocument& d);
  void Send(const nlohmann::json& message);
  void Reply(const nlohmann::json& id, const JsonText& result);
  void ReplyError(const nlohmann::json& id, int code, const std::string& message);
  /// window/showMessage or window/logMessage (`show`), of the protocol's `type`.
  void Tell(bool show, int type, const std::string& message);

  MessageWriter write_;
  State state_ = State::kWaiting;
  bool shut_down_ = false;
  ServerSettings settings_;
  std::unique_ptr<Codec> codec_;
  bool client_refreshes_inlay_hints_ = false;
  int requests_sent_ = 0;
  std::map<std::string, OpenDocument> documents_;
  /// The documents changed since their last analysis, in the order of their
  /// first change since.
  std::vector<std::string> changed_;
  void Changed(const std::string& uri);
  /// Whether the document was on the list (it is not any more).
  bool TakeChanged(const std::string& uri);
};

/// Whether more of the input can be read at once, without waiting.
using InputWaiting = std::function<bool()>;

/// Serves the client on `in` until the exit notification or the end of the
/// input; the status to exit with (1 when the input ends without exit). The
/// messages that can be read without waiting (`waiting`, and what has been
/// read already) are handled together.
int ServeLanguage(const ByteSource& in, const MessageWriter& out,
                  const InputWaiting& waiting = nullptr);

}  // namespace lns
