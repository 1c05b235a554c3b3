// The server: the lifecycle, the document store and the table of requests.
#include "language_server/language_server.h"

#include <algorithm>

#include "base/failure.h"
#include "base/path_text.h"
#include "base/regular_file.h"
#include "language_server/block_outline.h"
#include "language_server/code_actions.h"
#include "language_server/completion.h"
#include "language_server/line_partners.h"
#include "language_server/semantic_tokens.h"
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
// Sent for any request other than initialize that arrives while the state is still kWaiting.
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestCancelled = -32800;

// The deepest nesting of arrays and objects that a message may have; the
// protocol's own go a dozen levels deep.
constexpr int kMaxNesting = 64;

// The types of window/showMessage and window/logMessage.
constexpr int kErrorMessage = 1;
constexpr int kWarningMessage = 2;

// The most messages, and the most bytes of them, that are read ahead to be
// handled together.
constexpr size_t kMostTogether = 256;
// The reading loop tests this after adding a frame, so a batch may pass it by part of its last
// message; it decides when to stop reading, not how large a batch can get.
constexpr size_t kMostBytesTogether = kMaxMessageBytes;

// A request about one open document: its answer as JSON text, what its
// params must hold besides the document, and the member of the server's
// capabilities that announces it, with its value (none for a request that
// another row's capability announces).
struct DocumentRequest {
  std::string_view method;
  JsonText (*answer)(const OpenDocument& document, const json& params);
  enum class Needs { kNothing, kPosition, kRange } needs;
  std::string_view capability;
  // Null in the rows whose capability is empty; Initialize calls it only when the capability has a
  // name, so a row needs both or neither.
  json (*announced)();
};

// An answer made as a tree of nlohmann::json, as text.
template <json (*kAnswer)(const OpenDocument&, const json&)>
JsonText Written(const OpenDocument& document, const json& params) {
  // The answering function is a template argument, so each instance is a plain function that fits
  // the table's pointer and needs no captured state.
  return {Dumped(kAnswer(document, params))};
}

json Yes() {
  return true;
}

using Needs = DocumentRequest::Needs;

// Initialize walks this table to announce capabilities and Answer walks it to find the function,
// so a request added as a row is both announced and served.
const DocumentRequest kDocumentRequests[] = {
    {"textDocument/hover", Written<Hover>, Needs::kPosition, "hoverProvider", Yes},
    {"textDocument/inlayHint", Written<InlayHints>, Needs::kRange, "inlayHintProvider", Yes},
    {"textDocument/definition", Written<Definition>, Needs::kPosition, "definitionProvider", Yes},
    {"textDocument/completion", Written<Completion>, Needs::kPosition, "completionProvider",
     [] {
       return json{{"triggerCharacters", {" "}}, {"resolveProvider", false}};
     }},
    {"textDocument/documentHighlight", Written<DocumentHighlights>, Needs::kPosition,
     "documentHighlightProvider", Yes},
    {"textDocument/references", Written<References>, Needs::kPosition, "referencesProvider", Yes},
    {"textDocument/semanticTokens/full", SemanticTokensFull, Needs::kNothing,
     "semanticTokensProvider",
     [] {
       // The legend's order matters to the token answers: in the protocol a token carries its type
       // as an index into this list. The modifiers are an empty list, so a token can have none.
       return json{
           {"legend", {{"tokenTypes", SemanticTokenTypes()}, {"tokenModifiers", json::array()}}},
           {"full", {{"delta", true}}},
           {"range", true}};
     }},
    {"textDocument/semanticTokens/full/delta", SemanticTokensDelta, Needs::kNothing, "", nullptr},
    {"textDocument/semanticTokens/range", SemanticTokensRange, Needs::kRange, "", nullptr},
    {"textDocument/foldingRange", FoldingRanges, Needs::kNothing, "foldingRangeProvider", Yes},
    {"textDocument/documentSymbol", DocumentSymbols, Needs::kNothing, "documentSymbolProvider",
     Yes},
    {"textDocument/codeAction", Written<CodeActions>, Needs::kRange, "codeActionProvider",
     [] {
       return json{{"codeActionKinds", {"quickfix", "refactor.rewrite", kFixAllKind}}};
     }},
};

// The error a request gets, with the code to send it with.
struct RequestError {
  // Thrown by the request methods and turned into an error reply in Dispatch. It does not derive
  // from std::exception, so the general handler there would not catch it.
  int code;
  std::string message;
};

// Gives -1 for a character that is no hexadecimal digit, which PathOfUri tests before it uses the
// value.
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
    // An escape is decoded only when two hexadecimal digits follow the percent sign; "%zz", or a
    // "%4" that ends the URI, is kept as written. For "%41" the byte is 4 * 16 + 1 = 65, the
    // letter A, and the index then skips the two digits.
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
  // A value here means failure: the result holds the reason, and nullopt means that `bytes` was
  // read.
  if (std::optional<std::string> why =
          ReadRegularFile(PathFromUtf8(path), kMaxMessageBytes, bytes)) {
    return "cannot read " + path + ": " + *why;
  }
  return std::nullopt;
}

// The version at `path`, or `otherwise` when the client gives none.
int VersionOf(const json& params, std::string_view path, int otherwise) {
  return FindMember(params, path) ? IntegerMember(params, path) : otherwise;
}

// Null and fractional numbers are not accepted as ids.
bool IsValidId(const json& id) {
  return id.is_string() || id.is_number_integer();
}

// The id of a request, or null for a notification or a message of another kind.
json RequestId(const json& message) {
  // The members are tested first because the const operator[] of nlohmann::json must not be used
  // with a key that is absent.
  if (!message.is_object() || !message.contains("method") || !message.contains("id")) {
    return nullptr;
  }
  return IsValidId(message["id"]) ? message["id"] : json(nullptr);
}

}  // namespace

LanguageServer::LanguageServer(MessageWriter write) : write_(std::move(write)) {}

LanguageServer::~LanguageServer() = default;

// Null when the document is not open. Unlike Fresh, this does not analyze, so the analysis found
// may be older than the text.
const OpenDocument* LanguageServer::Find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

// Dumped writes invalid UTF-8 as replacement characters instead of throwing, so a message with odd
// bytes in it, such as those of a path, can still be sent.
void LanguageServer::Send(const json& message) {
  write_(FramedMessage(Dumped(message)));
}

// The result is spliced in as text without being parsed again, so it must be exactly one whole
// JSON value; an answer without content is the text "null", not an empty string.
void LanguageServer::Reply(const json& id, const JsonText& result) {
  // As Send writes a reply's members: in the order of their names.
  write_(FramedMessage("{\"id\":" + Dumped(id) + ",\"jsonrpc\":\"2.0\",\"result\":" + result.text +
                       "}"));
}

// The id is null when the message had no usable one, since the client must still hear of the
// error.
void LanguageServer::ReplyError(const json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LanguageServer::Tell(bool show, int type, const std::string& message) {
  Send({{"jsonrpc", "2.0"},
        {"method", show ? "window/showMessage" : "window/logMessage"},
        {"params", {{"type", type}, {"message", message}}}});
}

void LanguageServer::Handle(std::string_view body) {
  // A batch of one: no later message can cancel it, and a document it changes is analyzed before
  // this returns.
  HandleTogether({Frame{Frame::Status::kMessage, std::string(body), {}}});
}

// Works in two passes. The first parses every message and notes which requests are cancelled
// further on; the second handles them in the order they came. Documents left changed are analyzed
// once at the end, so ten edits in a row to one document cost one analysis, unless a request in
// between needs it sooner.
void LanguageServer::HandleTogether(const std::vector<Frame>& frames) {
  std::vector<json> messages(frames.size());
  std::vector<bool> too_deep(frames.size(), false);
  // A request is cancelled when a later message among these cancels its id.
  std::vector<bool> cancelled(frames.size(), false);
  // Keyed by the JSON value, so the number 1 and the string "1" stay different ids. The map lasts
  // for this batch only: a cancellation that comes in a later batch finds nothing and changes
  // nothing.
  std::map<json, size_t> request_at;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].status != Frame::Status::kMessage) continue;
    // What is nested deeper than any message of the protocol is dropped as
    // it is parsed (the parser itself keeps its depth in a list, not on the
    // stack), so that no copy or walk of the message runs out of stack.
    const json::parser_callback_t bounded = [&](int depth, json::parse_event_t, json&) {
      if (depth <= kMaxNesting) return true;
      too_deep[i] = true;
      return false;
    };
    // With exceptions turned off, malformed text gives a discarded value, which the second pass
    // answers with a parse error.
    messages[i] = json::parse(frames[i].body, bounded, false);
    if (too_deep[i]) continue;
    const json& m = messages[i];
    // Noted before later messages are looked at, so a cancellation reaches only a request that
    // came ahead of it.
    if (const json id = RequestId(m); !id.is_null()) request_at[id] = i;
    if (m.is_object() && m.value("method", json()) == "$/cancelRequest" && !m.contains("id")) {
      const json* id = FindMember(m, "params.id");
      const auto found = id ? request_at.find(*id) : request_at.end();
      if (found != request_at.end()) cancelled[found->second] = true;
    }
  }
  // Whatever follows an exit notification in the same batch is dropped.
  for (size_t i = 0; i < frames.size() && !exited(); ++i) {
    switch (frames[i].status) {
      case Frame::Status::kBadHeader:
        ReplyError(nullptr, kParseError, frames[i].problem);
        break;
      case Frame::Status::kMessage:
        // Tested before the depth, so a message that is both malformed and too deep is reported as
        // malformed.
        if (messages[i].is_discarded()) {
          ReplyError(nullptr, kParseError, "the message is no JSON");
        } else if (too_deep[i]) {
          const json& m = messages[i];
          // Only what lies too deep was dropped, so the id at the top level can still be read and
          // the error reaches the right request.
          const json* id = m.is_object() && m.contains("id") ? &m["id"] : nullptr;
          ReplyError(
              id && IsValidId(*id) ? *id : json(nullptr), kInvalidRequest,
              "the message is nested deeper than " + std::to_string(kMaxNesting) + " levels");
        } else {
          Dispatch(messages[i], cancelled[i]);
        }
        break;
      case Frame::Status::kEnd:
        break;
    }
  }
  if (!exited()) AnalyzeChanged();
}

// Checks the message's shape, then runs it as a notification (no id) or a request (with one). A
// request gets one reply, a result or an error; a notification gets none, and its bad params are
// only logged.
void LanguageServer::Dispatch(const json& message, bool cancelled) {
  const json* id = nullptr;
  if (message.is_object() && message.contains("id")) id = &message["id"];
  const json reply_id = id && IsValidId(*id) ? *id : json(nullptr);
  // The object test comes first because value() throws on anything else, and this line is still
  // outside the try block.
  if (!message.is_object() || message.value("jsonrpc", json()) != "2.0" ||
      (id && !IsValidId(*id))) {
    return ReplyError(reply_id, kInvalidRequest, "not a JSON-RPC 2.0 message");
  }
  if (!message.contains("method")) {
    // The server sends requests of its own, such as the inlay hint refresh, and does nothing with
    // the client's answers to them.
    if (id && (message.contains("result") || message.contains("error"))) return;  // a response
    return ReplyError(reply_id, kInvalidRequest, "the message has no method");
  }
  if (!message["method"].is_string()) {
    return ReplyError(reply_id, kInvalidRequest, "the method is no string");
  }
  const std::string method = message["method"];
  // Params that are null are as good as none.
  const json* given = FindMember(message, "params");
  // Absent params become an empty object, so the methods that look up members report a missing
  // member in the usual way.
  const json params = given ? *given : json::object();
  if (!params.is_object() && !params.is_array()) {
    return ReplyError(reply_id, kInvalidRequest, "the params are neither an object nor an array");
  }
  if (id && cancelled) return ReplyError(reply_id, kRequestCancelled, "the request was cancelled");
  try {
    if (!id) return Notified(method, params);
    // The answer is complete before Reply writes anything, so an exception on the way leaves no
    // half-written reply and the handlers below can send an error instead.
    Reply(reply_id, Answer(method, params));
  } catch (const RequestError& e) {
    if (id) ReplyError(reply_id, e.code, e.message);
  } catch (const BadParams& e) {
    if (id) {
      ReplyError(reply_id, kInvalidParams, std::string("invalid params: ") + e.what());
    } else {
      Tell(false, kErrorMessage, method + ": invalid params: " + e.what());
    }
  } catch (const json::exception&) {
    // The library's own message speaks of its internal types, so the client is told the method's
    // name instead.
    const std::string text = "invalid params: not as " + method + " needs them";
    if (id) {
      ReplyError(reply_id, kInvalidParams, text);
    } else {
      Tell(false, kErrorMessage, method + ": " + text);
    }
  } catch (const WriteError&) {
    throw;  // the editor can hear nothing more
  } catch (const std::exception& e) {
    // Any other failure ends this one request and the server goes on with the next message.
    if (id) ReplyError(reply_id, kInternalError, e.what());
  }
}

// The state decides first: initialize is taken once, anything else before it is refused, and after
// shutdown every request is refused. Only then is the method looked up.
JsonText LanguageServer::Answer(const std::string& method, const json& params) {
  if (method == "initialize") {
    if (state_ != State::kWaiting) throw RequestError{kInvalidRequest, "initialized already"};
    return {Dumped(Initialize(params))};
  }
  if (state_ == State::kWaiting) {
    throw RequestError{kServerNotInitialized, "the server is not initialized yet"};
  }
  if (state_ == State::kShutDown) throw RequestError{kInvalidRequest, "the server is shut down"};
  if (method == "shutdown") {
    AnalyzeChanged();  // every change the client sent gets its diagnostics
    state_ = State::kShutDown;
    // Kept apart from the state, because a later exit replaces kShutDown with kExited and the fact
    // would be lost.
    shut_down_ = true;
    return {"null"};
  }
  if (method == "workspace/executeCommand") return {Dumped(Execute(params))};
  for (const DocumentRequest& r : kDocumentRequests) {
    if (r.method != method) continue;
    // Brings the analysis up to date first, so diagnostics for pending edits go out before this
    // answer, and a document that is not open is reported before a bad position.
    OpenDocument& d = Fresh(TextMember(params, "textDocument.uri"));
    // Called for the check alone, the result unused; the answering function gets the params whole
    // and reads them again.
    if (r.needs == Needs::kPosition) PositionMember(params, "position");
    if (r.needs == Needs::kRange) RangeMember(params, "range");
    return r.answer(d, params);
  }
  throw RequestError{kMethodNotFound, "unknown method " + method};
}

// Takes the settings that are given and leaves the others as they are. A value that cannot be used
// keeps the earlier one and is shown to the user as a warning.
void LanguageServer::TakeSettings(const json& settings) {
  if (!settings.is_object()) return;
  if (const json* encoding = FindMember(settings, "encoding")) {
    std::string why;
    // Opened into a local first, so that a failure leaves the working codec in place. The codec
    // and the encoding's name change together below and must keep matching, because the analysis
    // is given both.
    std::unique_ptr<Codec> codec;
    if (!encoding->is_string()) {
      why = Format(Tr("the encoding is no name: {1}"), encoding->dump());
    } else {
      codec = OpenScriptCodec(*encoding, why);
    }
    if (codec) {
      settings_.encoding = *encoding;
      codec_ = std::move(codec);
    } else {
      Tell(true, kWarningMessage,
           Format(Tr("lns lsp: {1}; the script files are read, and the texts packed, in {2}"), why,
                  settings_.encoding));
    }
  }
  if (const json* hints = FindMember(settings, "inlayHints.lineNumbers")) {
    if (hints->is_boolean()) {
      settings_.line_number_hints = hints->get<bool>();
    } else {
      Tell(true, kWarningMessage,
           Format(Tr("lns lsp: inlayHints.lineNumbers is {1}, neither true nor false; it stays "
                     "{2}"),
                  hints->dump(), settings_.line_number_hints ? "true" : "false"));
    }
  }
}

json LanguageServer::Initialize(const json& params) {
  // Comes first so that messages made further down, such as the warnings about settings, are in
  // the client's language.
  if (const json* locale = FindMember(params, "locale"); locale && locale->is_string()) {
    UseLanguage(locale->get<std::string>());
  }
  std::string why;
  // The default encoding is opened before the client's options are read, so an encoding they name
  // that cannot be opened still leaves a codec to work with.
  codec_ = OpenScriptCodec(settings_.encoding, why);
  if (!codec_) throw RequestError{kInternalError, why};
  if (const json* options = FindMember(params, "initializationOptions")) TakeSettings(*options);
  const json* refresh = FindMember(params, "capabilities.workspace.inlayHint.refreshSupport");
  // A capability that is missing or is no boolean counts as not supported.
  client_refreshes_inlay_hints_ = refresh && refresh->is_boolean() && refresh->get<bool>();
  const json* snippets =
      FindMember(params, "capabilities.textDocument.completion.completionItem.snippetSupport");
  settings_.client_snippets = snippets && snippets->is_boolean() && snippets->get<bool>();
  // Set only once a codec is open: a failure above leaves the state at kWaiting, and the client
  // may send initialize again.
  state_ = State::kRunning;
  // Change 2 is the protocol's incremental kind: edits come as ranges with their new text. Change
  // also accepts an edit without a range, as a whole new text.
  json capabilities = {{"positionEncoding", "utf-16"},
                       {"textDocumentSync", {{"openClose", true}, {"change", 2}}}};
  for (const DocumentRequest& r : kDocumentRequests) {
    if (!r.capability.empty()) capabilities[std::string(r.capability)] = r.announced();
  }
  capabilities["executeCommandProvider"] = {{"commands", {kRenumberedCommand}}};
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "lns"}}}};
}

json LanguageServer::Execute(const json& params) {
  const std::string command = TextMember(params, "command");
  if (command != kRenumberedCommand) {
    throw RequestError{kInvalidParams, "unknown command " + command};
  }
  const json& arguments = Member(params, "arguments");
  if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string()) {
    throw BadParams("arguments is not a list that starts with the document's URI");
  }
  OpenDocument& d = Fresh(arguments[0].get<std::string>());
  // Binds by the numbers that stand in the text now, so the client has to send this command after
  // the renumbering edit has reached the server. Run earlier, it would bind the Go to lines to
  // what their old numbers name.
  d.followed.BindAll(d.text.lines());
  return nullptr;
}

void LanguageServer::Notified(const std::string& method, const json& params) {
  // Accepted in every state, even before initialize, so that the client can always end the server.
  if (method == "exit") {
    state_ = State::kExited;
    return;
  }
  if (state_ != State::kRunning) return;  // notifications before initialize are dropped
  if (method == "textDocument/didOpen") return Open(params);
  if (method == "textDocument/didChange") return Change(params);
  if (method == "textDocument/didClose") {
    const std::string uri = TextMember(params, "textDocument.uri");
    // Has to be unmarked before it is erased: a marked URI without a document would make Fresh
    // throw when the changed documents are analyzed.
    TakeChanged(uri);
    if (documents_.erase(uri) > 0) {
      // The editor keeps the last list it was sent, so an empty one clears the closed document's
      // problems.
      Send({{"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
    }
  }
  if (method == "workspace/didChangeConfiguration") {
    // A copy to compare with, since TakeSettings may change one setting, both or none, and only a
    // real change is worth new work.
    const ServerSettings before = settings_;
    if (const json* settings = FindMember(params, "settings.lns")) TakeSettings(*settings);
    if (settings_.encoding != before.encoding) {
      // Script files are marked as well, which makes Analyze read them from disk again with the
      // new codec.
      for (auto& [uri, d] : documents_) {
        d.packed.Clear();  // packed in the code page before
        Changed(uri);
      }
    }
    // The client asks for hints when it sees fit, so after this setting changes it has to be told
    // to ask again, if it said it can be.
    if (settings_.line_number_hints != before.line_number_hints && client_refreshes_inlay_hints_) {
      Send({{"jsonrpc", "2.0"},
            {"id", "lns-" + std::to_string(++requests_sent_)},
            {"method", "workspace/inlayHint/refresh"}});
    }
  }
  // Any other notification ($/cancelRequest, taken with the messages it came
  // with; initialized, ...) needs nothing.
}

void LanguageServer::Open(const json& params) {
  const std::string uri = TextMember(params, "textDocument.uri");
  const std::string path = PathOfUri(uri);
  // For a script file the client's text is not even looked at: the document starts empty, and
  // Analyze fills it with what it unpacks from the file on disk.
  const bool script_file = !path.empty() && IsScriptFileName(PathFromUtf8(path));
  // The values follow the order of OpenDocument's members, so a member added there needs its place
  // here. The settings are held by pointer: later changes to the server's settings reach every
  // open document without being copied.
  OpenDocument d{Document(script_file ? std::string() : TextMember(params, "textDocument.text")),
                 PackedLines(),
                 ScriptAnalysis(ProgramList()),
                 script_file,
                 VersionOf(params, "textDocument.version", 0),
                 FollowedLines(),
                 &settings_,
                 {},
                 0};
  d.followed = FollowedLines(d.text.lines());
  // Needed because emplace leaves an existing entry alone, and a URI opened again must get its new
  // text.
  documents_.erase(uri);
  documents_.emplace(uri, std::move(d));
  Changed(uri);
}

void LanguageServer::Change(const json& params) {
  const std::string uri = TextMember(params, "textDocument.uri");
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  OpenDocument& d = found->second;
  if (d.read_only) return;  // a script file is shown as it is on disk
  const int version = VersionOf(params, "textDocument.version", d.version);
  // Every change read before any is made, so that a malformed one changes nothing.
  struct Edit {
    // Without a range the text replaces the whole document.
    std::optional<Range> range;
    std::string text;
  };
  std::vector<Edit> edits;
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw BadParams("contentChanges is no list");
  for (size_t i = 0; i < changes.size(); ++i) {
    // Members are found by a dotted path, so the text of the second change is at
    // "contentChanges.1.text".
    const std::string at = "contentChanges." + std::to_string(i);
    Edit edit{std::nullopt, TextMember(params, at + ".text")};
    if (FindMember(params, at + ".range")) edit.range = RangeMember(params, at + ".range");
    edits.push_back(std::move(edit));
  }
  // Applied in order, each range counted in the text that the edits before it left. If the first
  // edit inserts a line at the top, the second must already count that line.
  for (const Edit& edit : edits) {
    if (edit.range) {
      // The text changes first, because FollowedLines needs the new lines next to the description
      // of what was removed. The packed lines take the same splice, so all three keep agreeing
      // line by line; skipping one would shift it against the others.
      const Document::Splice splice = d.text.Replace(*edit.range, edit.text);
      d.followed.Splice(splice, d.text.lines());
      d.packed.Splice(splice);
    } else {
      // Copied before the text is replaced: FollowedLines matches old lines with new ones by their
      // text, so that Go to targets survive even a replacement of the whole document.
      std::vector<Text> before = d.text.lines();
      d.text = Document(edit.text);
      d.followed.Replace(std::move(before), d.text.lines());
      d.packed.Clear();
    }
  }
  d.version = version;
  Changed(uri);
}

void LanguageServer::Changed(const std::string& uri) {
  // Each URI is listed once, in the order of first change, however many edits follow.
  if (std::find(changed_.begin(), changed_.end(), uri) == changed_.end()) changed_.push_back(uri);
}

// Removes the mark and tells whether there was one, so that one mark leads to one analysis.
bool LanguageServer::TakeChanged(const std::string& uri) {
  const auto found = std::find(changed_.begin(), changed_.end(), uri);
  if (found == changed_.end()) return false;
  changed_.erase(found);
  return true;
}

// The way to a document whose analysis matches its text: edits only mark the document, and the
// work is done here when someone needs it. Throws a RequestError when the document is not open.
OpenDocument& LanguageServer::Fresh(const std::string& uri) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) {
    throw RequestError{kInvalidParams, "the document " + uri + " is not open"};
  }
  if (TakeChanged(uri)) Analyze(uri, found->second);
  return found->second;
}

// The URI is copied for each call because Fresh removes that very element from the list and goes
// on using the name to analyze and publish. Each turn removes the front entry, which ends the
// loop.
void LanguageServer::AnalyzeChanged() {
  while (!changed_.empty()) Fresh(std::string(changed_.front()));
}

void LanguageServer::Analyze(const std::string& uri, OpenDocument& d) {
  if (d.read_only) {
    std::string bytes, text;
    const std::string path = PathOfUri(uri);
    if (std::optional<std::string> why = ReadFileBytes(path, bytes)) {
      // When the file cannot be read, the analysis is an empty program whose single problem, on
      // the first line, gives the reason, so the user sees it in the document itself. The text
      // stays as it was.
      d.analysis = ScriptAnalysis(ProgramList());
      d.analysis.problems = {PackProblem(LineProblem{0, {*why, *why}})};
      d.analysis.whole = false;
    } else {
      d.analysis = AnalyzeScriptFile(bytes, *codec_, settings_.encoding, text);
      // The unpacked text becomes the document, so that the positions in later requests are
      // counted in the lines the analysis speaks of.
      d.text = Document(text);
    }
  } else {
    // The packed lines must have followed every edit of the text up to here, by a splice or by
    // being cleared.
    d.analysis = AnalyzeTextSource(d.text, d.packed, *codec_, settings_.encoding);
  }
  // Sent even when there are no problems, since an empty list is what clears the earlier ones. The
  // version tells the client which state of the text they belong to.
  Send({{"jsonrpc", "2.0"},
        {"method", "textDocument/publishDiagnostics"},
        {"params", {{"uri", uri}, {"version", d.version}, {"diagnostics", Diagnostics(d)}}}});
}

// Returns the process's exit status: the server's own after an exit notification, or 1 when the
// input ends without one.
int ServeLanguage(const ByteSource& in, const MessageWriter& out, const InputWaiting& waiting) {
  LanguageServer server(out);
  FrameReader reader(in);
  for (;;) {
    // What is there already is read before any of it is handled.
    std::vector<Frame> frames;
    size_t bytes = 0;
    do {
      // The first read of a batch waits for input; further ones are made only while more is known
      // to be there, so a lone message is handled at once. Without a `waiting` function only what
      // the reader has buffered counts.
      frames.push_back(reader.Next());
      bytes += frames.back().body.size();
    } while (frames.back().status != Frame::Status::kEnd && frames.size() < kMostTogether &&
             bytes < kMostBytesTogether && (reader.Buffered() || (waiting && waiting())));
    server.HandleTogether(frames);
    if (server.exited()) return server.exit_status();
    // Tested after the batch was handled, so messages that came just before the end of the input
    // still get their answers.
    if (frames.back().status == Frame::Status::kEnd) return 1;
  }
}

}  // namespace lns
