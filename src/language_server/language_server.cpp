// The server: the lifecycle, the document store and the table of requests.
#include "language_server/language_server.h"

#include "base/failure.h"
#include "base/path_text.h"
#include "base/regular_file.h"
#include "language_server/code_actions.h"
#include "tools/text_source.h"

namespace lns {

using nlohmann::json;

namespace {

// The error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// The deepest nesting of arrays and objects that a message may have; the
// protocol's own go a dozen levels deep.
constexpr int kMaxNesting = 64;

// A request about one open document: its answer, and the member of the
// server's capabilities that announces it, with its value.
struct DocumentRequest {
  std::string_view method;
  json (*answer)(const OpenDocument& document, const json& params);
  std::string_view capability;
  json (*announced)();
};

json Yes() {
  return true;
}

const DocumentRequest kDocumentRequests[] = {
    {"textDocument/hover", Hover, "hoverProvider", Yes},
    {"textDocument/inlayHint", InlayHints, "inlayHintProvider", Yes},
    {"textDocument/definition", Definition, "definitionProvider", Yes},
    {"textDocument/semanticTokens/full", SemanticTokens, "semanticTokensProvider",
     [] {
       return json{
           {"legend", {{"tokenTypes", SemanticTokenTypes()}, {"tokenModifiers", json::array()}}},
           {"full", true}};
     }},
    {"textDocument/foldingRange", FoldingRanges, "foldingRangeProvider", Yes},
    {"textDocument/documentSymbol", DocumentSymbols, "documentSymbolProvider", Yes},
    {"textDocument/codeAction", CodeActions, "codeActionProvider",
     [] {
       return json{{"codeActionKinds", {"quickfix", "refactor.rewrite"}}};
     }},
};

// The error a request gets, with the code to send it with.
struct RequestError {
  int code;
  std::string message;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a file: URI, percent escapes decoded; empty for another scheme.
std::string PathOfUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return {};
  std::string path;
  for (size_t i = kScheme.size(); i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0 &&
        HexDigit(uri[i + 2]) >= 0) {
      path.push_back(char(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
#ifdef _WIN32
  if (path.size() > 2 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
#endif
  return path;
}

// The bytes of the script file at `path`, or why they cannot be read: only a
// regular file, and no larger than a message the server takes, so that a
// link to a device or a FIFO neither floods the server nor stops it.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes) {
  if (std::optional<std::string> why =
          ReadRegularFile(PathFromUtf8(path), kMaxMessageBytes, bytes)) {
    return "cannot read " + path + ": " + *why;
  }
  return std::nullopt;
}

// A document's version, or `otherwise` when the client gives none.
int VersionOf(const json& document, int otherwise) {
  const auto found = document.find("version");
  return found == document.end() || found->is_null() ? otherwise : IntegerOf(*found);
}

bool IsValidId(const json& id) {
  return id.is_string() || id.is_number_integer();
}

}  // namespace

LanguageServer::LanguageServer(MessageWriter write) : write_(std::move(write)) {}

LanguageServer::~LanguageServer() = default;

const OpenDocument* LanguageServer::Find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

void LanguageServer::Send(const json& message) {
  write_(FramedMessage(message.dump(-1, ' ', false, json::error_handler_t::replace)));
}

void LanguageServer::Reply(const json& id, json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LanguageServer::ReplyError(const json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LanguageServer::HandleBadFrame(const std::string& problem) {
  ReplyError(nullptr, kParseError, problem);
}

void LanguageServer::Handle(std::string_view body) {
  // What is nested deeper than any message of the protocol is dropped as it
  // is parsed (the parser itself keeps its depth in a list, not on the stack),
  // so that no copy or walk of the message runs out of stack.
  bool too_deep = false;
  const json::parser_callback_t bounded = [&](int depth, json::parse_event_t, json&) {
    if (depth <= kMaxNesting) return true;
    too_deep = true;
    return false;
  };
  json message = json::parse(body, bounded, false);
  if (message.is_discarded()) return ReplyError(nullptr, kParseError, "the message is no JSON");
  if (too_deep) {
    const json* id = message.is_object() && message.contains("id") ? &message["id"] : nullptr;
    return ReplyError(
        id && IsValidId(*id) ? *id : json(nullptr), kInvalidRequest,
        "the message is nested deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  Dispatch(message);
}

void LanguageServer::Dispatch(const json& message) {
  const json* id = nullptr;
  if (message.is_object() && message.contains("id")) id = &message["id"];
  const json reply_id = id && IsValidId(*id) ? *id : json(nullptr);
  if (!message.is_object() || message.value("jsonrpc", json()) != "2.0" ||
      (id && !IsValidId(*id))) {
    return ReplyError(reply_id, kInvalidRequest, "not a JSON-RPC 2.0 message");
  }
  if (!message.contains("method")) {
    if (id && (message.contains("result") || message.contains("error"))) return;  // a response
    return ReplyError(reply_id, kInvalidRequest, "the message has no method");
  }
  if (!message["method"].is_string()) {
    return ReplyError(reply_id, kInvalidRequest, "the method is no string");
  }
  const std::string method = message["method"];
  const json params = message.value("params", json::object());
  if (!params.is_object() && !params.is_array()) {
    return ReplyError(reply_id, kInvalidRequest, "the params are neither an object nor an array");
  }
  try {
    if (!id) return Notified(method, params);
    Reply(reply_id, Answer(method, params));
  } catch (const RequestError& e) {
    if (id) ReplyError(reply_id, e.code, e.message);
  } catch (const json::exception& e) {
    if (id) ReplyError(reply_id, kInvalidParams, std::string("invalid params: ") + e.what());
  } catch (const BadParams& e) {
    if (id) ReplyError(reply_id, kInvalidParams, std::string("invalid params: ") + e.what());
  } catch (const WriteError&) {
    throw;  // the editor can hear nothing more
  } catch (const std::exception& e) {
    if (id) ReplyError(reply_id, kInternalError, e.what());
  }
}

json LanguageServer::Answer(const std::string& method, const json& params) {
  if (method == "initialize") {
    if (state_ != State::kWaiting) throw RequestError{kInvalidRequest, "initialized already"};
    return Initialize(params);
  }
  if (state_ == State::kWaiting) {
    throw RequestError{kServerNotInitialized, "the server is not initialized yet"};
  }
  if (state_ == State::kShutDown) throw RequestError{kInvalidRequest, "the server is shut down"};
  if (method == "shutdown") {
    state_ = State::kShutDown;
    shut_down_ = true;
    return nullptr;
  }
  if (method == "workspace/executeCommand") return Execute(params);
  for (const DocumentRequest& r : kDocumentRequests) {
    if (r.method != method) continue;
    const std::string uri = params.at("textDocument").at("uri");
    const OpenDocument* d = Find(uri);
    if (!d) throw RequestError{kInvalidParams, "the document " + uri + " is not open"};
    return r.answer(*d, params);
  }
  throw RequestError{kMethodNotFound, "unknown method " + method};
}

json LanguageServer::Initialize(const json& params) {
  if (params.contains("initializationOptions") && params["initializationOptions"].is_object()) {
    encoding_ = params["initializationOptions"].value("encoding", encoding_);
  }
  std::string why;
  codec_ = OpenScriptCodec(encoding_, why);
  if (!codec_) throw RequestError{kInvalidParams, why};
  state_ = State::kRunning;
  json capabilities = {{"positionEncoding", "utf-16"},
                       {"textDocumentSync", {{"openClose", true}, {"change", 2}}}};
  for (const DocumentRequest& r : kDocumentRequests) {
    capabilities[std::string(r.capability)] = r.announced();
  }
  capabilities["executeCommandProvider"] = {{"commands", {kRenumberedCommand}}};
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "lns"}}}};
}

json LanguageServer::Execute(const json& params) {
  const std::string command = params.at("command");
  if (command != kRenumberedCommand) {
    throw RequestError{kInvalidParams, "unknown command " + command};
  }
  const std::string uri = params.at("arguments").at(0);
  const auto found = documents_.find(uri);
  if (found == documents_.end()) {
    throw RequestError{kInvalidParams, "the document " + uri + " is not open"};
  }
  found->second.numbered = ProgramLines(found->second.analysis);  // nothing while not whole
  return nullptr;
}

void LanguageServer::Notified(const std::string& method, const json& params) {
  if (method == "exit") {
    state_ = State::kExited;
    return;
  }
  if (state_ != State::kRunning) return;  // notifications before initialize are dropped
  if (method == "textDocument/didOpen") return Open(params);
  if (method == "textDocument/didChange") return Change(params);
  if (method == "textDocument/didClose") {
    const std::string uri = params.at("textDocument").at("uri");
    if (documents_.erase(uri) > 0) {
      Send({{"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
    }
  }
  // Any other notification ($/cancelRequest, initialized, ...) needs nothing.
}

void LanguageServer::Open(const json& params) {
  const json& item = params.at("textDocument");
  const std::string uri = item.at("uri");
  const std::string path = PathOfUri(uri);
  const bool script_file = !path.empty() && IsScriptFileName(PathFromUtf8(path));
  OpenDocument d{Document(script_file ? std::string() : item.at("text").get<std::string>()),
                 PackedLines(),
                 ScriptAnalysis(ProgramList()),
                 script_file,
                 VersionOf(item, 0),
                 {}};
  documents_.erase(uri);
  OpenDocument& opened = documents_.emplace(uri, std::move(d)).first->second;
  Analyze(uri, opened);
  KeepNumbering(opened);
}

void LanguageServer::Change(const json& params) {
  const std::string uri = params.at("textDocument").at("uri");
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  OpenDocument& d = found->second;
  if (d.read_only) return;  // a script file is shown as it is on disk
  const int version = VersionOf(params.at("textDocument"), d.version);
  for (const json& change : params.at("contentChanges")) {
    const std::string text = change.at("text");
    if (change.contains("range")) {
      const json& range = change["range"];
      d.packed.Splice(
          d.text.Replace({PositionOf(range.at("start")), PositionOf(range.at("end"))}, text));
    } else {
      d.text = Document(text);
      d.packed.Clear();
    }
  }
  d.version = version;
  Analyze(uri, d);
  KeepNumbering(d);
}

void LanguageServer::Analyze(const std::string& uri, OpenDocument& d) {
  if (d.read_only) {
    std::string bytes, text;
    const std::string path = PathOfUri(uri);
    if (std::optional<std::string> why = ReadFileBytes(path, bytes)) {
      d.analysis = ScriptAnalysis(ProgramList());
      d.analysis.problems = {{0, {*why, *why}}};
    } else {
      d.analysis = AnalyzeScriptFile(bytes, *codec_, encoding_, text);
      d.text = Document(text);
    }
  } else {
    d.analysis = AnalyzeTextSource(d.text, d.packed, *codec_, encoding_);
  }
  Send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", uri}, {"version", d.version}, {"diagnostics", Diagnostics(d)}}}});
}

int ServeLanguage(const ByteSource& in, const MessageWriter& out) {
  LanguageServer server(out);
  FrameReader reader(in);
  for (;;) {
    Frame frame = reader.Next();
    switch (frame.status) {
      case Frame::Status::kEnd:
        return 1;
      case Frame::Status::kBadHeader:
        server.HandleBadFrame(frame.problem);
        break;
      case Frame::Status::kMessage:
        server.Handle(frame.body);
        if (server.exited()) return server.exit_status();
        break;
    }
  }
}

}  // namespace lns
