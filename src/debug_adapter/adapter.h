// The debug adapter's session with its client, declared for the files that
// hold its parts: the protocol and the loop that serves the client
// (debug_adapter.cpp), the launched run with its slices, dialogs and end
// (launched_run.cpp), and the requests about the run (run_requests.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "debug_adapter/connections.h"
#include "debug_adapter/debug_adapter.h"
#include "debug_adapter/inbox.h"
#include "debugger/run_debugger.h"

namespace lns {

namespace dap {

using Json = nlohmann::ordered_json;

// Lines run between two looks at the client: about a hundredth of a second.
constexpr uint64_t kSliceLines = uint64_t(1) << 18;
constexpr int kThreadId = 1;
constexpr int kVariablesReference = 1;
constexpr int kRunnerReference = 2;
constexpr int kPartsReference = 100;  // + the index of a runner entry that has parts

/// Whether two paths name the same file, or read the same once made plain.
bool SamePath(const std::string& a, const std::string& b);

/// One client's session: the protocol, the one launched run and the
/// requests about it.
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
  void OpenTerminal(const LaunchSettings& settings);
  void DebugLaunchedRun();
  Json SetBreakpoints(const Json& args);
  void SetExceptionBreakpoints(const Json& args);
  Json Scopes();
  Json StackTrace();
  Json Variables(const Json& args);
  Json SetVariable(const Json& args);
  Json Evaluate(const Json& args);
  Json DataBreakpointInfo(const Json& args);
  Json SetDataBreakpoints(const Json& args);
  Json ExceptionInfo();
  void Restart(const Json& args);
  bool ControlRun(const std::string& command, const Json& request, const Json& args);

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

}  // namespace dap

}  // namespace lns
