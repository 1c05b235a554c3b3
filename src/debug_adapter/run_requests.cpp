// The requests about the launched run: its breakpoints and watched
// variables, its frame, variables and runner's state, the debug console's
// evaluate (which also answers a dialog) and the failure it stands at.
#include "base/path_text.h"
#include "base/visible_text.h"
#include "debug_adapter/adapter.h"
#include "debug_adapter/launch_arguments.h"
#include "ui/answers.h"

namespace lns {

namespace dap {

namespace {

// Answers the client's requests about the run and keeps what it asks for ahead of time.
// Breakpoints, watched variables and the failure filter are stored in the adapter in any case and
// passed on at once if a debugger exists; otherwise DebugLaunchedRun applies them later. Values
// are browsed by reference number: Scopes hands out two roots, Variables resolves them, and a
// value with parts gets a number of its own, while 0 means nothing to expand. Evaluate either
// answers a console dialog through Answered or shows a variable.
Json ShownJson(const ShownValue& v, int reference) {
  return Json{{"name", v.name},
              {"value", v.value},
              {"type", v.type},
              {"variablesReference", v.parts.empty() ? 0 : reference}};
}

}  // namespace

void Adapter::SetExceptionBreakpoints(const Json& args) {
  // Each request replaces the earlier choice, so one that does not name "failures" in either list
  // turns the stop off.
  stop_on_failure_ = false;
  for (const Json& filter : args.value("filters", Json::array())) {
    if (filter == "failures") stop_on_failure_ = true;
  }
  for (const Json& option : args.value("filterOptions", Json::array())) {
    if (option.value("filterId", "") == "failures") stop_on_failure_ = true;
  }
  if (debugger_) debugger_->SetStopOnFailure(stop_on_failure_);
}

Json Adapter::Scopes() {
  Debugger();
  return {{"scopes", Json::array({Json{{"name", Tr("Variables")},
                                       {"variablesReference", kVariablesReference},
                                       {"expensive", false}},
                                  Json{{"name", Tr("Runner")},
                                       {"variablesReference", kRunnerReference},
                                       {"expensive", false}}})}};
}

Json Adapter::BreakpointsJson(const std::vector<BreakpointState>& states, int first_id) {
  Json out = Json::array();
  for (size_t i = 0; i < states.size(); ++i) {
    // Ids run on from first_id in the order of the states, which is what lets Report turn a
    // position back into an id.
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
  // The plain list of lines is read only when the fuller "breakpoints" member is absent, so
  // nothing is set twice.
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
    // These are kept as unverified; once this script is launched, DebugLaunchedRun sends the
    // client their real state.
    for (const BreakpointRequest& asked : requests) states.push_back({asked.line, false, why});
  }
  // Stored only after Set has accepted the lines: if it throws, the earlier requests and ids for
  // this path remain. The new list replaces the old one as a whole.
  requested_[path] = requests;
  first_ids_[path] = next_id_;
  Json out = BreakpointsJson(states, next_id_);
  // This reserves a block of ids: three requests at 10 take 10 to 12, and the next breakpoint, on
  // a line or a variable, gets 13.
  next_id_ += int(requests.size());
  return Json{{"breakpoints", out}};
}

Json Adapter::DataBreakpointInfo(const Json& args) {
  const std::string name = StringMember(args, "name");
  const int reference = args.value("variablesReference", 0);
  // The name alone is not enough: an entry called A under another reference is not the script's
  // variable.
  if (reference == kVariablesReference && name.size() == 1 && name[0] >= 'A' && name[0] <= 'D') {
    return Json{{"dataId", name},
                {"description", Format(Tr("when {1} changes"), name)},
                {"accessTypes", Json::array({"write"})},
                {"canPersist", true}};
  }
  // A null dataId is how the protocol says that this cannot be watched; it is an ordinary reply,
  // not an error.
  return Json{{"dataId", nullptr},
              {"description", Tr("only the variables A, B, C and D can be watched")}};
}

Json Adapter::SetDataBreakpoints(const Json& args) {
  // Starts with nothing watched, so a variable missing from the request is no longer watched
  // afterwards.
  std::array<bool, 4> watched{};
  Json out = Json::array();
  for (const Json& b : args.value("breakpoints", Json::array())) {
    const std::string id = b.value("dataId", "");
    const bool known = id.size() == 1 && id[0] >= 'A' && id[0] <= 'D';
    if (known) watched[size_t(id[0] - 'A')] = true;
    // An unknown id still gets an entry, which keeps the reply in step with the request, one state
    // for each breakpoint.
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
    // There is at most one frame, and none when there is no line to show or the run has ended.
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
      // The position is coded into the reference: the third entry gets kPartsReference + 2, and
      // the branch below subtracts to find it again. This relies on Runner() listing its entries
      // in the same order each time.
      out.push_back(ShownJson(runner[i], kPartsReference + int(i)));
    }
  } else {
    const std::vector<ShownValue> runner = d.Runner();
    const size_t i = size_t(reference - kPartsReference);
    // The lower bound is tested on the signed number, because a smaller reference has already
    // wrapped to a huge index in i.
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
  // The letter becomes an index, so "C" is 2. The reply shows the value that SetVariable returns,
  // not the text that was typed.
  const ShownValue v = d.SetVariable(name[0] - 'A', args.at("value").get<std::string>());
  return Json{{"value", v.value}, {"type", v.type}, {"variablesReference", 0}};
}

Json Adapter::Evaluate(const Json& args) {
  const std::string expression = args.at("expression");
  RunDebugger& d = Debugger();
  const DialogRequest* dialog = d.waiting_dialog();
  // Only text typed in the console counts as an answer; a hover or a watch evaluated meanwhile
  // must not close the dialog.
  if (dialog && asking_ == Asking::kConsole && args.value("context", "repl") == "repl") {
    DialogAnswer answer;
    if (dialog->kind == DialogKind::kQuestion) {
      const std::optional<int> code = YesNoAnswer(expression);
      // Thrown before Answered is reached, so the dialog stays open and the user can type again.
      if (!code) throw DebugRequestError(Tr("the question takes yes or no (y or n)"));
      answer.code = *code;
    } else {
      // Two quote marks stand for an empty text, since an empty line is hard to send from a
      // console.
      answer.text = expression == "\"\"" ? Text() : FromUtf8(expression);
    }
    // Worked out before Answered, which hands the answer on and so may end the dialog that this
    // pointer refers to.
    const std::string shown = dialog->kind == DialogKind::kQuestion
                                  ? (answer.code == kAnswerYes ? "yes" : "no")
                                  : ToUtf8(answer.text);
    Answered(answer);
    return Json{{"result", shown}, {"variablesReference", 0}};
  }
  if (expression.size() == 1 && expression[0] >= 'A' && expression[0] <= 'D') {
    // Variables() is indexed by letter, A at 0 to D at 3.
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
  // The report comes first, then each explanation line on a line of its own.
  for (const std::string& line : failure->explanation) description += "\n" + line;
  return Json{{"exceptionId", failure->token},
              {"description", description},
              {"breakMode", "always"},
              {"details", {{"message", failure->report}, {"typeName", failure->token}}}};
}

}  // namespace dap

}  // namespace lns
