// The adapter: the protocol's requests and events, the session around one
// launched run, and the loop that runs the script a slice of lines at a time
// and looks at what has come in between two slices.
#include "debug_adapter/debug_adapter.h"

#include <charconv>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "base/path_text.h"
#include "base/visible_text.h"
#include "debug_adapter/connections.h"
#include "debug_adapter/terminal_dialogs.h"
#include "debugger/run_debugger.h"
#include "tools/run_explanation.h"
#include "ui/answers.h"

namespace lns {

namespace {

using Json = nlohmann::ordered_json;

// Lines run between two looks at the client: about a hundredth of a second.
constexpr uint64_t kSliceLines = uint64_t(1) << 18;
constexpr int kThreadId = 1;
constexpr int kVariablesReference = 1;
constexpr int kRunnerReference = 2;
constexpr int kPartsReference = 100;  // + the index of a runner entry that has parts

// What the threads that read hand to the loop.
struct Incoming {
  enum class From { kClient, kTerminalConnected, kTerminal, kTerminalEnded } from = From::kClient;
  Frame frame;                             // kClient
  std::string line;                        // kTerminal
  std::shared_ptr<Connection> connection;  // kTerminalConnected
};

class Inbox {
 public:
  void Push(Incoming item) {
    monitor_.Lock();
    items_.push_back(std::move(item));
    monitor_.Notify();
    monitor_.Unlock();
  }
  Incoming Pop() {
    monitor_.Lock();
    while (items_.empty()) monitor_.Wait();
    Incoming item = std::move(items_.front());
    items_.pop_front();
    monitor_.Unlock();
    return item;
  }
  std::optional<Incoming> TryPop() {
    monitor_.Lock();
    std::optional<Incoming> item;
    if (!items_.empty()) {
      item = std::move(items_.front());
      items_.pop_front();
    }
    monitor_.Unlock();
    return item;
  }

 private:
  Monitor monitor_;
  std::deque<Incoming> items_;
};

Json ShownJson(const ShownValue& v, int reference) {
  return Json{{"name", v.name},
              {"value", v.value},
              {"type", v.type},
              {"variablesReference", v.parts.empty() ? 0 : reference}};
}

bool SamePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec)) return true;
  return PathFromUtf8(a).lexically_normal() == PathFromUtf8(b).lexically_normal();
}

// A member of the arguments that is not given or null counts as not given.
const Json* Member(const Json& args, const char* name) {
  const auto found = args.find(name);
  return found == args.end() || found->is_null() ? nullptr : &*found;
}

std::string StringMember(const Json& args, const char* name, std::string otherwise = {}) {
  const Json* m = Member(args, name);
  return m ? m->get<std::string>() : otherwise;
}

std::optional<uint64_t> WholeNumberMember(const Json& args, const char* name) {
  const Json* m = Member(args, name);
  if (!m) return std::nullopt;
  if (m->is_number_unsigned()) return m->get<uint64_t>();
  if (m->is_number_integer() && m->get<int64_t>() >= 0) return m->get<uint64_t>();
  if (m->is_string()) {
    const std::string text = m->get<std::string>();
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return n;
  }
  throw DebugRequestError(Format(Tr("'{1}' is not a whole number from 0 up"), name));
}

class Adapter {
 public:
  Adapter(FramedWriter out, const Launcher& launch, const TerminalCommand& terminal,
          std::shared_ptr<Inbox> inbox)
      : out_(std::move(out)),
        launch_(launch),
        terminal_command_(terminal),
        inbox_(std::move(inbox)) {}

  int Serve();

 private:
  enum class Asking { kFrontEnd, kConsole, kTerminal };

  // The protocol.
  void Send(Json message);
  void Respond(const Json& request, Json body = Json::object());
  void Refuse(const Json& request, const std::string& message);
  void Event(const std::string& name, Json body = Json::object());
  void Output(const std::string& category, const std::string& text);
  void Take(Incoming& item);
  void RunSliceOfLines();
  void TranscriptFailed(const WriteError& e);
  void Handle(const Frame& frame);
  void Dispatch(const Json& request);

  // The requests.
  Json Initialize(const Json& args);
  void Launch(const Json& args);
  Json SetBreakpoints(const Json& args);
  Json StackTrace();
  Json Variables(const Json& args);
  Json SetVariable(const Json& args);
  Json Evaluate(const Json& args);
  Json DataBreakpointInfo(const Json& args);
  Json SetDataBreakpoints(const Json& args);
  Json ExceptionInfo();
  void Restart(const Json& args);

  // The run.
  bool Running() const;
  void StartRun();
  void RunSlice();
  void Report(const RunEvent& event);
  void AskDialog();
  void Answered(const DialogAnswer& answer);
  void EndRun(const Outcome& outcome, bool announce);
  void TerminalSays(const Incoming& item);
  RunDebugger& Debugger();
  Json BreakpointsJson(const std::vector<BreakpointState>& states, int first_id);

  FramedWriter out_;
  const Launcher& launch_;
  TerminalCommand terminal_command_;
  std::shared_ptr<Inbox> inbox_;
  int seq_ = 1;
  bool done_ = false;
  int status_ = 0;
  bool client_runs_terminals_ = false;
  int line_base_ = 1;  // the number of the first line as the client counts

  Json launch_args_;
  LaunchSettings settings_;
  std::unique_ptr<LaunchedRun> run_;
  std::unique_ptr<RunDebugger> debugger_;
  bool configured_ = false;
  bool ended_ = false;
  Asking asking_ = Asking::kFrontEnd;
  bool waiting_for_answer_ = false;
  bool dialog_put_ = false;  // the waiting dialog is in the console or the terminal

  // The breakpoints as the client set them, by source, with their first id.
  std::map<std::string, std::vector<BreakpointRequest>> requested_;
  std::map<std::string, int> first_ids_;
  int next_id_ = 1;
  bool stop_on_failure_ = true;
  std::array<bool, 4> watched_{};

  // The terminal that shows the dialogs.
  std::shared_ptr<Listener> terminal_listener_;
  std::string terminal_token_;
  std::shared_ptr<Connection> terminal_;
  std::vector<std::string> terminal_lines_;  // sent when it connects
};

void Adapter::Send(Json message) {
  message["seq"] = seq_++;
  Json ordered;
  ordered["seq"] = message["seq"];
  for (auto& [key, value] : message.items()) {
    if (key != "seq") ordered[key] = value;
  }
  out_(FramedMessage(ordered.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void Adapter::Respond(const Json& request, Json body) {
  Json response{{"type", "response"},
                {"request_seq", request.value("seq", 0)},
                {"success", true},
                {"command", request.value("command", "")}};
  if (!body.empty()) response["body"] = std::move(body);
  Send(std::move(response));
}

void Adapter::Refuse(const Json& request, const std::string& message) {
  const bool is_request = request.is_object();
  Send(Json{{"type", "response"},
            {"request_seq", is_request ? request.value("seq", 0) : 0},
            {"success", false},
            {"command", is_request ? request.value("command", "") : ""},
            {"message", message}});
}

void Adapter::Event(const std::string& name, Json body) {
  Json event{{"type", "event"}, {"event", name}};
  if (!body.empty()) event["body"] = std::move(body);
  Send(std::move(event));
}

void Adapter::Output(const std::string& category, const std::string& text) {
  Event("output", Json{{"category", category}, {"output", text}});
}

RunDebugger& Adapter::Debugger() {
  if (!debugger_) throw DebugRequestError(Tr("no script is launched"));
  return *debugger_;
}

int Adapter::Serve() {
  while (!done_) {
    if (Running()) {
      while (std::optional<Incoming> item = inbox_->TryPop()) {
        Take(*item);
        if (done_) return status_;
      }
      if (Running()) RunSliceOfLines();
    } else {
      Incoming item = inbox_->Pop();
      Take(item);
    }
  }
  return status_;
}

void Adapter::Take(Incoming& item) {
  try {
    switch (item.from) {
      case Incoming::From::kClient:
        return Handle(item.frame);
      case Incoming::From::kTerminalConnected:
        terminal_ = item.connection;
        for (const std::string& line : terminal_lines_) terminal_->Write(line);
        terminal_lines_.clear();
        return;
      case Incoming::From::kTerminal:
      case Incoming::From::kTerminalEnded:
        return TerminalSays(item);
    }
  } catch (const WriteError& e) {
    TranscriptFailed(e);
  }
}

// A slice of the run between two looks at what came in.
void Adapter::RunSliceOfLines() {
  try {
    RunSlice();
  } catch (const WriteError& e) {
    TranscriptFailed(e);
  }
}

// The transcript cannot be written: the run cannot go on.
void Adapter::TranscriptFailed(const WriteError& e) {
  Output("stderr", "lns: " +
                       Format(Tr("cannot write transcript file {1}: {2}"), settings_.transcript,
                              SystemReason{e.error_number()}) +
                       "\n");
  debugger_.reset();
  run_.reset();
  ended_ = true;
  Event("exited", Json{{"exitCode", 1}});
  Event("terminated");
}

void Adapter::Handle(const Frame& frame) {
  switch (frame.status) {
    case Frame::Status::kEnd:
      // The client is gone: nothing can be said to it any more.
      if (debugger_ && !ended_) EndRun(Debugger().Terminate(), false);
      done_ = true;
      status_ = 0;
      return;
    case Frame::Status::kBadHeader:
      Output("stderr",
             "lns dap: " + Format(Tr("a message was not read: {1}"), frame.problem) + "\n");
      return;
    case Frame::Status::kMessage:
      break;
  }
  const Json message = Json::parse(frame.body, nullptr, false);
  if (!message.is_object()) {
    return Output("stderr", "lns dap: " + std::string(Tr("a message is no JSON object")) + "\n");
  }
  const std::string type = message.value("type", "");
  if (type == "response") {
    if (message.value("command", "") == "runInTerminal" && !message.value("success", false)) {
      Output("stderr", "lns dap: " +
                           Format(Tr("the client did not start the terminal: {1}"),
                                  message.value("message", "")) +
                           "\n");
    }
    return;
  }
  if (type != "request" || !message.contains("command") || !message["command"].is_string() ||
      !message.contains("seq") || !message["seq"].is_number_integer()) {
    return Refuse(message, Tr("a message is no request: it needs \"type\": \"request\", a "
                              "\"seq\" number and a \"command\""));
  }
  try {
    Dispatch(message);
  } catch (const DebugRequestError& e) {
    Refuse(message, e.what());
  } catch (const Json::exception& e) {
    Refuse(message, Format(Tr("the arguments of '{1}' do not read: {2}"),
                           message["command"].get<std::string>(), e.what()));
  }
}

void Adapter::Dispatch(const Json& request) {
  const std::string command = request["command"];
  const Json args = request.contains("arguments") && request["arguments"].is_object()
                        ? request["arguments"]
                        : Json::object();
  if (command == "initialize") return Respond(request, Initialize(args));
  if (command == "launch") {
    Launch(args);
    Respond(request);
    return Event("initialized");
  }
  if (command == "attach") throw DebugRequestError(Tr("lns dap launches its runs: use launch"));
  if (command == "setBreakpoints") return Respond(request, SetBreakpoints(args));
  if (command == "setExceptionBreakpoints") {
    stop_on_failure_ = false;
    for (const Json& filter : args.value("filters", Json::array())) {
      if (filter == "failures") stop_on_failure_ = true;
    }
    for (const Json& option : args.value("filterOptions", Json::array())) {
      if (option.value("filterId", "") == "failures") stop_on_failure_ = true;
    }
    if (debugger_) debugger_->SetStopOnFailure(stop_on_failure_);
    return Respond(request);
  }
  if (command == "setFunctionBreakpoints")
    return Respond(request, {{"breakpoints", Json::array()}});
  if (command == "dataBreakpointInfo") return Respond(request, DataBreakpointInfo(args));
  if (command == "setDataBreakpoints") return Respond(request, SetDataBreakpoints(args));
  if (command == "configurationDone") {
    Respond(request);
    configured_ = true;
    if (run_) StartRun();
    return;
  }
  if (command == "threads") {
    const std::string name = run_ && run_->machine ? ToUtf8(run_->machine->state.AppTitle) : "lns";
    return Respond(request, {{"threads", Json::array({Json{{"id", kThreadId}, {"name", name}}})}});
  }
  if (command == "stackTrace") return Respond(request, StackTrace());
  if (command == "scopes") {
    Debugger();
    return Respond(request,
                   {{"scopes", Json::array({Json{{"name", Tr("Variables")},
                                                 {"variablesReference", kVariablesReference},
                                                 {"expensive", false}},
                                            Json{{"name", Tr("Runner")},
                                                 {"variablesReference", kRunnerReference},
                                                 {"expensive", false}}})}});
  }
  if (command == "variables") return Respond(request, Variables(args));
  if (command == "setVariable") return Respond(request, SetVariable(args));
  if (command == "evaluate") return Respond(request, Evaluate(args));
  if (command == "exceptionInfo") return Respond(request, ExceptionInfo());
  if (command == "continue" || command == "next" || command == "stepIn" || command == "stepOut") {
    RunDebugger& d = Debugger();
    if (waiting_for_answer_ && !d.standing()) {
      throw DebugRequestError(asking_ == Asking::kTerminal
                                  ? Tr("a dialog waits for its answer in the terminal")
                                  : Tr("a dialog waits for its answer: type it in the debug "
                                       "console"));
    }
    if (command == "continue") {
      d.Continue();
      return Respond(request, {{"allThreadsContinued", true}});
    }
    d.Next();
    return Respond(request);
  }
  if (command == "pause") {
    Respond(request);
    if (debugger_ && !ended_ && !debugger_->standing()) {
      debugger_->Pause();
      if (waiting_for_answer_) RunSlice();  // the run waits: it stands at once
    }
    return;
  }
  if (command == "terminate") {
    Respond(request);
    if (debugger_ && !ended_) EndRun(debugger_->Terminate(), true);
    return;
  }
  if (command == "disconnect") {
    if (debugger_ && !ended_) EndRun(debugger_->Terminate(), false);
    Respond(request);
    done_ = true;
    return;
  }
  if (command == "restart") {
    Restart(args);
    return Respond(request);
  }
  throw DebugRequestError(Format(Tr("unknown request '{1}'"), command));
}

Json Adapter::Initialize(const Json& args) {
  client_runs_terminals_ = args.value("supportsRunInTerminalRequest", false);
  line_base_ = args.value("linesStartAt1", true) ? 1 : 0;
  return Json{{"supportsConfigurationDoneRequest", true},
              {"supportsConditionalBreakpoints", true},
              {"supportsHitConditionalBreakpoints", true},
              {"supportsLogPoints", true},
              {"supportsSetVariable", true},
              {"supportsExceptionInfoRequest", true},
              {"supportsDataBreakpoints", true},
              {"supportsRestartRequest", true},
              {"supportsTerminateRequest", true},
              {"supportsEvaluateForHovers", true},
              {"exceptionBreakpointFilters",
               Json::array({Json{{"filter", "failures"},
                                 {"label", Tr("Failures")},
                                 {"description", Tr("Stop where a failure would end the run")},
                                 {"default", true}}})}};
}

void Adapter::Launch(const Json& args) {
  if (run_) throw DebugRequestError(Tr("a script is launched already"));
  LaunchSettings s;
  s.program = StringMember(args, "program");
  if (s.program.empty()) {
    throw DebugRequestError(Tr("launch needs \"program\": the script file or text source to run"));
  }
  if (const Json* title = Member(args, "title")) s.title = title->get<std::string>();
  s.encoding = StringMember(args, "encoding", s.encoding);
  s.from = StringMember(args, "from", s.from);
  s.seed = WholeNumberMember(args, "seed");
  s.answers = StringMember(args, "answers");
  s.ui = StringMember(args, "ui", "console");
  s.transcript = StringMember(args, "transcript");
  s.trace = args.value("trace", false);
  s.max_steps = WholeNumberMember(args, "maxSteps");
  s.stop_on_entry = args.value("stopOnEntry", false);
  if (s.ui != "console" && s.ui != "gui" && s.ui != "tty") {
    throw DebugRequestError(Format(Tr("\"ui\" is '{1}': it is one of console, gui and tty"), s.ui));
  }
  if (!s.answers.empty() && Member(args, "ui")) {
    throw DebugRequestError(
        Tr("\"answers\" are the batch front end's: give \"ui\" or "
           "\"answers\", not both"));
  }
  if (s.ui == "tty" && s.answers.empty() && !client_runs_terminals_) {
    throw DebugRequestError(
        Tr("\"ui\": \"tty\" shows the dialogs in the client's terminal, and "
           "this client runs no terminal (runInTerminal)"));
  }
  std::string refusal;
  std::unique_ptr<LaunchedRun> run = launch_(s, refusal);
  if (!run) throw DebugRequestError(refusal);
  asking_ = run->answering  ? Asking::kFrontEnd
            : s.ui == "tty" ? Asking::kTerminal
                            : Asking::kConsole;
  if (asking_ == Asking::kTerminal) {
    std::string why;
    terminal_listener_ = Listener::Open(0, why);
    if (!terminal_listener_) throw DebugRequestError(why);
    terminal_token_ = NewTerminalToken();
    std::shared_ptr<Listener> listener = terminal_listener_;
    std::shared_ptr<Inbox> inbox = inbox_;
    const std::string token = terminal_token_;
    StartThread([listener, inbox, token] {
      // The first connection that knows the token is the terminal.
      for (;;) {
        std::string why;
        std::shared_ptr<Connection> c = listener->Accept(why);
        if (!c) return;
        std::string line, buffer;
        char chunk[4096];
        bool proved = false;
        for (;;) {
          const size_t n = c->Read(chunk, sizeof chunk);
          if (n == 0) break;
          buffer.append(chunk, n);
          const size_t end = buffer.find('\n');
          if (end == std::string::npos) continue;
          proved = buffer.substr(0, end) == token;
          buffer.erase(0, end + 1);
          break;
        }
        if (!proved) continue;
        inbox->Push({Incoming::From::kTerminalConnected, {}, {}, c});
        for (;;) {
          for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
            inbox->Push({Incoming::From::kTerminal, {}, buffer.substr(0, end), c});
            buffer.erase(0, end + 1);
          }
          const size_t n = c->Read(chunk, sizeof chunk);
          if (n == 0) break;
          buffer.append(chunk, n);
        }
        inbox->Push({Incoming::From::kTerminalEnded, {}, {}, c});
        return;
      }
    });
    Json terminal_args = Json::array();
    for (const std::string& word : terminal_command_) terminal_args.push_back(word);
    terminal_args.push_back("--terminal=" + std::to_string(terminal_listener_->port()));
    Send(Json{{"type", "request"},
              {"command", "runInTerminal"},
              {"arguments",
               {{"kind", "integrated"},
                {"title", Format(Tr("{1}: dialogs"), Utf8Of(PathFromUtf8(s.program).stem()))},
                {"cwd", Utf8Of(std::filesystem::current_path())},
                {"args", terminal_args},
                {"env", {{kTerminalTokenVariable, terminal_token_}}}}}});
  }
  launch_args_ = args;
  settings_ = s;
  run_ = std::move(run);
  ended_ = false;
  waiting_for_answer_ = dialog_put_ = false;
  if (run_->machine && !run_->load_failure) {
    debugger_ = std::make_unique<RunDebugger>(*run_->machine);
    debugger_->SetStopOnFailure(stop_on_failure_);
    debugger_->breakpoints().watched = watched_;
    // Breakpoints set before the launch, now that the lines are known.
    for (auto& [path, requests] : requested_) {
      if (!SamePath(path, run_->path)) continue;
      try {
        Json states = BreakpointsJson(debugger_->breakpoints().Set(requests), first_ids_[path]);
        for (Json& b : states) Event("breakpoint", Json{{"reason", "changed"}, {"breakpoint", b}});
      } catch (const DebugRequestError& e) {
        Output("stderr", std::string(e.what()) + "\n");
      }
    }
  }
}

Json Adapter::BreakpointsJson(const std::vector<BreakpointState>& states, int first_id) {
  Json out = Json::array();
  for (size_t i = 0; i < states.size(); ++i) {
    Json b{{"id", first_id + int(i)},
           {"verified", states[i].verified},
           {"line", states[i].line - 1 + line_base_}};
    if (run_) b["source"] = Json{{"path", run_->path}};
    if (!states[i].message.empty()) b["message"] = states[i].message;
    out.push_back(std::move(b));
  }
  return out;
}

Json Adapter::SetBreakpoints(const Json& args) {
  const Json source = args.value("source", Json::object());
  const std::string path = StringMember(source, "path");
  std::vector<BreakpointRequest> requests;
  for (const Json& b : args.value("breakpoints", Json::array())) {
    BreakpointRequest asked;
    asked.line = b.at("line").get<int>() - line_base_ + 1;
    asked.condition = StringMember(b, "condition");
    asked.hit_condition = StringMember(b, "hitCondition");
    asked.log_message = StringMember(b, "logMessage");
    requests.push_back(std::move(asked));
  }
  if (!args.contains("breakpoints") && args.contains("lines")) {
    for (const Json& line : args["lines"])
      requests.push_back({line.get<int>() - line_base_ + 1, {}, {}, {}});
  }
  std::vector<BreakpointState> states;
  if (debugger_ && SamePath(path, run_->path)) {
    states = debugger_->breakpoints().Set(requests);  // raises for a line outside the script
  } else {
    const std::string why =
        run_ ? Format(Tr("only the launched script {1} has breakpoints"), run_->path)
             : std::string(Tr("the script is not launched yet"));
    for (const BreakpointRequest& asked : requests) states.push_back({asked.line, false, why});
  }
  requested_[path] = requests;
  first_ids_[path] = next_id_;
  Json out = BreakpointsJson(states, next_id_);
  next_id_ += int(requests.size());
  return Json{{"breakpoints", out}};
}

Json Adapter::DataBreakpointInfo(const Json& args) {
  const std::string name = StringMember(args, "name");
  const int reference = args.value("variablesReference", 0);
  if (reference == kVariablesReference && name.size() == 1 && name[0] >= 'A' && name[0] <= 'D') {
    return Json{{"dataId", name},
                {"description", Format(Tr("when {1} changes"), name)},
                {"accessTypes", Json::array({"write"})},
                {"canPersist", true}};
  }
  return Json{{"dataId", nullptr},
              {"description", Tr("only the variables A, B, C and D can be watched")}};
}

Json Adapter::SetDataBreakpoints(const Json& args) {
  std::array<bool, 4> watched{};
  Json out = Json::array();
  for (const Json& b : args.value("breakpoints", Json::array())) {
    const std::string id = b.value("dataId", "");
    const bool known = id.size() == 1 && id[0] >= 'A' && id[0] <= 'D';
    if (known) watched[size_t(id[0] - 'A')] = true;
    Json state{{"id", next_id_++}, {"verified", known}};
    if (!known) state["message"] = Format(Tr("'{1}' is no variable A to D"), id);
    out.push_back(std::move(state));
  }
  watched_ = watched;
  if (debugger_) debugger_->breakpoints().watched = watched;
  return Json{{"breakpoints", out}};
}

Json Adapter::StackTrace() {
  Json frames = Json::array();
  if (debugger_ && !ended_) {
    const int line = debugger_->ShownLine();
    if (line > 0) {
      const std::string text = VisibleText(debugger_->ShownLineText());
      frames.push_back(Json{
          {"id", 1},
          {"name", Format(Tr("line {1}: {2}"), line, text)},
          {"source", {{"name", Utf8Of(PathFromUtf8(run_->path).filename())}, {"path", run_->path}}},
          {"line", line - 1 + line_base_},
          {"column", line_base_}});
    }
  }
  return Json{{"stackFrames", frames}, {"totalFrames", frames.size()}};
}

Json Adapter::Variables(const Json& args) {
  RunDebugger& d = Debugger();
  const int reference = args.at("variablesReference").get<int>();
  Json out = Json::array();
  if (reference == kVariablesReference) {
    for (const ShownValue& v : d.Variables()) out.push_back(ShownJson(v, 0));
  } else if (reference == kRunnerReference) {
    const std::vector<ShownValue> runner = d.Runner();
    for (size_t i = 0; i < runner.size(); ++i) {
      out.push_back(ShownJson(runner[i], kPartsReference + int(i)));
    }
  } else {
    const std::vector<ShownValue> runner = d.Runner();
    const size_t i = size_t(reference - kPartsReference);
    if (reference < kPartsReference || i >= runner.size()) {
      throw DebugRequestError(Format(Tr("no variables have the reference {1}"), reference));
    }
    for (const ShownValue& v : runner[i].parts) out.push_back(ShownJson(v, 0));
  }
  return Json{{"variables", out}};
}

Json Adapter::SetVariable(const Json& args) {
  RunDebugger& d = Debugger();
  const std::string name = args.at("name");
  if (args.at("variablesReference").get<int>() != kVariablesReference || name.size() != 1) {
    throw DebugRequestError(Tr("only the variables A, B, C and D can be set"));
  }
  const ShownValue v = d.SetVariable(name[0] - 'A', args.at("value").get<std::string>());
  return Json{{"value", v.value}, {"type", v.type}, {"variablesReference", 0}};
}

Json Adapter::Evaluate(const Json& args) {
  const std::string expression = args.at("expression");
  RunDebugger& d = Debugger();
  const DialogRequest* dialog = d.waiting_dialog();
  if (dialog && asking_ == Asking::kConsole && args.value("context", "repl") == "repl") {
    DialogAnswer answer;
    if (dialog->kind == DialogKind::kQuestion) {
      const std::optional<int> code = YesNoAnswer(expression);
      if (!code) throw DebugRequestError(Tr("the question takes yes or no (y or n)"));
      answer.code = *code;
    } else {
      answer.text = expression == "\"\"" ? Text() : FromUtf8(expression);
    }
    const std::string shown = dialog->kind == DialogKind::kQuestion
                                  ? (answer.code == kAnswerYes ? "yes" : "no")
                                  : ToUtf8(answer.text);
    Answered(answer);
    return Json{{"result", shown}, {"variablesReference", 0}};
  }
  if (expression.size() == 1 && expression[0] >= 'A' && expression[0] <= 'D') {
    const ShownValue v = d.Variables()[size_t(expression[0] - 'A')];
    return Json{{"result", v.value}, {"type", v.type}, {"variablesReference", 0}};
  }
  throw DebugRequestError(
      Tr("no dialog waits for an answer here; the console shows a variable: A, B, C or D"));
}

Json Adapter::ExceptionInfo() {
  const std::optional<ShownFailure> failure = Debugger().Failure();
  if (!failure) throw DebugRequestError(Tr("the run does not stand at a failure"));
  std::string description = failure->report;
  for (const std::string& line : failure->explanation) description += "\n" + line;
  return Json{{"exceptionId", failure->token},
              {"description", description},
              {"breakMode", "always"},
              {"details", {{"message", failure->report}, {"typeName", failure->token}}}};
}

void Adapter::Restart(const Json& args) {
  if (debugger_ && !ended_) EndRun(debugger_->Terminate(), false);
  Json launch = args.contains("arguments") && args["arguments"].is_object() ? args["arguments"]
                                                                            : launch_args_;
  debugger_.reset();
  run_.reset();
  terminal_.reset();
  terminal_listener_.reset();
  Launch(launch);
  if (configured_) StartRun();
}

bool Adapter::Running() const {
  return debugger_ && configured_ && !ended_ && debugger_->started() && !debugger_->standing() &&
         !waiting_for_answer_;
}

void Adapter::StartRun() {
  if (!debugger_) {
    // The script did not load: its run ends at once, as lns run's does.
    if (run_ && run_->load_failure) EndRun(*run_->load_failure, true);
    return;
  }
  debugger_->Start(settings_.stop_on_entry);
  if (settings_.stop_on_entry) RunSlice();
}

void Adapter::RunSlice() {
  Report(debugger_->Run(kSliceLines));
}

void Adapter::Report(const RunEvent& event) {
  for (const std::string& line : event.log) Output("console", line + "\n");
  switch (event.kind) {
    case RunEvent::Kind::kRunning:
      return;
    case RunEvent::Kind::kStopped: {
      Json body{{"reason", StopReasonName(event.reason)},
                {"threadId", kThreadId},
                {"allThreadsStopped", true}};
      if (!event.description.empty()) body["description"] = event.description;
      if (event.reason == StopReason::kException) body["text"] = event.description;
      if (!event.breakpoints.empty()) {
        Json ids = Json::array();
        int first = 0;
        for (const auto& [path, requests] : requested_) {
          if (SamePath(path, run_->path)) first = first_ids_[path];
        }
        for (int i : event.breakpoints) ids.push_back(first + i);
        body["hitBreakpointIds"] = ids;
      }
      return Event("stopped", body);
    }
    case RunEvent::Kind::kDialogWaits:
      return AskDialog();
    case RunEvent::Kind::kEnded:
      return EndRun(*event.outcome, true);
  }
}

void Adapter::AskDialog() {
  const DialogRequest& dialog = *debugger_->waiting_dialog();
  const Text& caption = run_->machine->state.AppTitle;
  if (asking_ == Asking::kFrontEnd) {
    try {
      Answered(AskDialogFacility(*run_->answering, dialog, caption));
    } catch (const RunError& e) {
      debugger_->AnswerFailed(e);
    }
    return;
  }
  if (asking_ == Asking::kConsole && dialog.kind == DialogKind::kMessage) {
    // A message in the console takes no answer: it is answered at once.
    Answered(DialogAnswer{});
    return;
  }
  waiting_for_answer_ = true;
  if (dialog_put_) return;
  dialog_put_ = true;
  if (asking_ == Asking::kTerminal) {
    const std::string line = TerminalDialogLine(dialog, caption);
    if (terminal_) {
      terminal_->Write(line);
    } else {
      terminal_lines_.push_back(line);
    }
    return;
  }
  const std::string asked = VisibleText(caption) + ": " + VisibleText(dialog.prompt);
  Output("stdout", dialog.kind == DialogKind::kQuestion
                       ? asked + " " + Tr("(answer yes or no in the debug console)") + "\n"
                       : asked + " " +
                             Tr("(type the answer in the debug console; \"\" for an "
                                "empty one)") +
                             "\n");
}

void Adapter::Answered(const DialogAnswer& answer) {
  const DialogRequest& dialog = *debugger_->waiting_dialog();
  std::string said = VisibleText(run_->machine->state.AppTitle) + ": " + VisibleText(dialog.prompt);
  if (dialog.kind == DialogKind::kQuestion) {
    said += " -> " + std::string(answer.code == kAnswerYes ? "yes" : "no");
  } else if (dialog.kind == DialogKind::kInput) {
    said += " -> " + VisibleText(answer.text);
  }
  if (asking_ != Asking::kConsole || dialog.kind == DialogKind::kMessage) {
    Output("stdout", said + "\n");
  }
  debugger_->Answer(answer);
  waiting_for_answer_ = dialog_put_ = false;
}

void Adapter::TerminalSays(const Incoming& item) {
  // A terminal of a run before a restart has nothing to say to this one.
  if (item.connection != terminal_) return;
  if (!debugger_ || ended_ || !waiting_for_answer_ || !debugger_->waiting_dialog()) return;
  if (item.from == Incoming::From::kTerminalEnded) {
    debugger_->AnswerFailed(RunError(
        Failure::kNoAnswer, Translated(" (the terminal that showed the dialogs was closed)")));
    waiting_for_answer_ = dialog_put_ = false;
    return;
  }
  const auto said = TerminalAnswerOf(item.line);
  if (!said) return;
  if (const RunError* e = std::get_if<RunError>(&*said)) {
    debugger_->AnswerFailed(*e);
    waiting_for_answer_ = dialog_put_ = false;
    return;
  }
  Answered(std::get<DialogAnswer>(*said));
}

void Adapter::EndRun(const Outcome& outcome, bool announce) {
  ended_ = true;
  waiting_for_answer_ = false;
  const bool loaded = debugger_ != nullptr;
  std::vector<std::string> shown, english;
  if (loaded) {
    shown = ExplanationOf(outcome, run_->machine->form.List1);
    InEnglish in_english;
    english = ExplanationOf(outcome, run_->machine->form.List1);
  } else {
    for (const Bilingual& line : run_->refusal) {
      shown.push_back(line.shown);
      english.push_back(line.english);
    }
  }
  if (run_->transcript) {
    Outcome recorded = outcome;
    recorded.message = WholeReport(outcome, english);
    RunState start_values;
    run_->transcript->End(recorded, run_->machine ? run_->machine->state : start_values);
  }
  if (outcome.ending == Ending::kError) {
    std::string report = VisibleText(FromUtf8(outcome.shown)) + "\n";
    for (const std::string& line : shown) report += line + "\n";
    Output("stderr", report);
  }
  if (terminal_) terminal_->ShutDown();
  if (!announce) return;
  const int status = outcome.ending != Ending::kError           ? 0
                     : outcome.failure == Failure::kInterrupted ? 130
                                                                : 1;
  Event("exited", Json{{"exitCode", status}});
  Event("terminated");
}

}  // namespace

int ServeDebugAdapter(ByteSource in, FramedWriter out, const Launcher& launch,
                      const TerminalCommand& terminal) {
  auto inbox = std::make_shared<Inbox>();
  StartThread([inbox, in = std::move(in)] {
    FrameReader reader(in);
    for (;;) {
      Frame frame = reader.Next();
      const bool end = frame.status == Frame::Status::kEnd;
      inbox->Push({Incoming::From::kClient, std::move(frame), {}, nullptr});
      if (end) return;
    }
  });
  Adapter adapter(std::move(out), launch, terminal, inbox);
  return adapter.Serve();
}

}  // namespace lns
