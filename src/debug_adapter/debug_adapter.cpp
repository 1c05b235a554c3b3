// The adapter: the protocol's requests and events, and the loop that serves
// the client, running the launched script a slice of lines at a time and
// looking at what has come in between two slices.
#include "debug_adapter/debug_adapter.h"

#include <filesystem>

#include "base/path_text.h"
#include "debug_adapter/adapter.h"

namespace lns {

namespace dap {

// Serves one client on one loop: a reading thread pushes the client's frames into the inbox, and
// Serve takes them out and runs the script in slices between them. Handle checks a frame and
// passes requests to Dispatch, which answers through Respond; a DebugRequestError or JSON error
// thrown on the way becomes a refusal, and the session goes on. Replies and events leave through
// Send, which numbers them. The reading thread touches only the inbox, so the session's own state
// needs no lock against it.
bool SamePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  // With an error code given, a missing file yields false instead of an exception, and the
  // comparison falls to the text: "a/./s.txt" and "a/s.txt" still match.
  if (std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec)) return true;
  return PathFromUtf8(a).lexically_normal() == PathFromUtf8(b).lexically_normal();
}

void Adapter::Send(Json message) {
  message["seq"] = seq_++;
  // The ordered JSON keeps insertion order, and "seq" was just added last, so the message is
  // rebuilt to put it first.
  Json ordered;
  ordered["seq"] = message["seq"];
  for (auto& [key, value] : message.items()) {
    if (key != "seq") ordered[key] = value;
  }
  // The replace handler turns invalid UTF-8 into replacement characters; the default one would
  // throw in the middle of sending.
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
  // Callers may pass a message without a usable "seq" or "command": absent ones are answered as 0
  // and "".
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
  // Handle turns this into a refusal, so a request that needs a run can call Debugger() without
  // testing for one first.
  if (!debugger_) throw DebugRequestError(Tr("no script is launched"));
  return *debugger_;
}

int Adapter::Serve() {
  while (!done_) {
    if (Running()) {
      // Empties the inbox before each slice, so that a request sent during the run waits for at
      // most the slice under way.
      while (std::optional<Incoming> item = inbox_->TryPop()) {
        Take(*item);
        if (done_) return status_;
      }
      // Asked again because an item just taken may have stopped or ended the run.
      if (Running()) RunSliceOfLines();
    } else {
      // With nothing to run, the loop sleeps until something comes in.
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
        // Lines queued before the terminal connected go out first and in order; clearing them
        // keeps them from being sent twice.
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
  // Dropping the debugger makes Debugger() refuse later requests about this run, while the session
  // itself stays open.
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
      // Only this message is lost: done_ stays false and the next frame is served as usual.
      Output("stderr",
             "lns dap: " + Format(Tr("a message was not read: {1}"), frame.problem) + "\n");
      return;
    case Frame::Status::kMessage:
      break;
  }
  // Parsing without exceptions gives a discarded value for bad JSON, which is no object either, so
  // the one test below covers both cases.
  const Json message = Json::parse(frame.body, nullptr, false);
  if (!message.is_object()) {
    return Output("stderr", "lns dap: " + std::string(Tr("a message is no JSON object")) + "\n");
  }
  const std::string type = message.value("type", "");
  if (type == "response") {
    // The adapter's own runInTerminal request is answered here. Only its failure is reported;
    // other responses are dropped.
    if (message.value("command", "") == "runInTerminal" && !message.value("success", false)) {
      Output("stderr", "lns dap: " +
                           Format(Tr("the client did not start the terminal: {1}"),
                                  message.value("message", "")) +
                           "\n");
    }
    return;
  }
  // Dispatch reads "command" as a string unchecked, so its presence and type are settled here.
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
  // Missing or non-object arguments become an empty object, so that value() gives its defaults
  // instead of throwing.
  const Json args = request.contains("arguments") && request["arguments"].is_object()
                        ? request["arguments"]
                        : Json::object();
  if (command == "initialize") return Respond(request, Initialize(args));
  if (command == "launch") {
    // When Launch throws, neither the response nor "initialized" is sent. The event tells the
    // client that it may now send its breakpoints.
    Launch(args);
    Respond(request);
    return Event("initialized");
  }
  if (command == "attach") throw DebugRequestError(Tr("lns dap launches its runs: use launch"));
  if (command == "setBreakpoints") return Respond(request, SetBreakpoints(args));
  if (command == "setExceptionBreakpoints") {
    SetExceptionBreakpoints(args);
    return Respond(request);
  }
  if (command == "setFunctionBreakpoints")
    return Respond(request, {{"breakpoints", Json::array()}});
  if (command == "dataBreakpointInfo") return Respond(request, DataBreakpointInfo(args));
  if (command == "setDataBreakpoints") return Respond(request, SetDataBreakpoints(args));
  if (command == "configurationDone") {
    // Answered before the run starts, so the response precedes the events of the run.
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
  if (command == "scopes") return Respond(request, Scopes());
  if (command == "variables") return Respond(request, Variables(args));
  if (command == "setVariable") return Respond(request, SetVariable(args));
  if (command == "evaluate") return Respond(request, Evaluate(args));
  if (command == "exceptionInfo") return Respond(request, ExceptionInfo());
  // Comes last: ControlRun returns false for a command it does not take, which leaves only unknown
  // ones.
  if (ControlRun(command, request, args)) return;
  throw DebugRequestError(Format(Tr("unknown request '{1}'"), command));
}

Json Adapter::Initialize(const Json& args) {
  client_runs_terminals_ = args.value("supportsRunInTerminalRequest", false);
  // The protocol counts lines from 1 unless the client says otherwise; with false, the first line
  // is number 0.
  line_base_ = args.value("linesStartAt1", true) ? 1 : 0;
  // A client relies on these flags when choosing what to send, so a flag and the handling of its
  // request must change together.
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

}  // namespace dap

int ServeDebugAdapter(ByteSource in, FramedWriter out, const Launcher& launch,
                      const TerminalCommand& terminal) {
  // Shared because the reading thread is detached and may still hold the inbox after Serve has
  // returned.
  auto inbox = std::make_shared<Inbox>();
  StartThread([inbox, in = std::move(in)] {
    FrameReader reader(in);
    for (;;) {
      Frame frame = reader.Next();
      // Noted before the frame is moved into the inbox.
      const bool end = frame.status == Frame::Status::kEnd;
      // The end is pushed as well: Handle sets done_ on it, and without it Serve could wait in Pop
      // for good.
      inbox->Push({Incoming::From::kClient, std::move(frame), {}, nullptr});
      if (end) return;
    }
  });
  dap::Adapter adapter(std::move(out), launch, terminal, inbox);
  return adapter.Serve();
}

}  // namespace lns
