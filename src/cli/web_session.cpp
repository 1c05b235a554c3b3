// The runs and tools for JavaScript (a page's Web Worker, or Node): runs
// started from a script's bytes, each known by a number, stepped a number of
// lines at a time until a dialog waits for its answer or the run ends, each
// dialog handed out and its answer handed in, the transcript records as the
// batch front end writes them; or run to their end at once with the batch
// front end's answers. And the tools: a script's lines with check's findings
// and the language server's hover text of each line, pack and unpack. Every
// call takes its options as one JSON object and returns one JSON object as
// UTF-8, valid until the next call.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/codec.h"
#include "base/messages.h"
#include "base/path_text.h"
#include "cli/run_command.h"
#include "debugger/run_debugger.h"
#include "lang/run_loop.h"
#include "language_server/features.h"
#include "tools/check.h"
#include "tools/pack.h"
#include "tools/script_load.h"
#include "tools/text_source.h"
#include "ui/batch/batch_dialogs.h"
#include "ui/transcript.h"

namespace lns {

namespace {

using Json = nlohmann::ordered_json;

// The answers handed to the batch front end, read from memory; none for an
// empty text, which gives no answers as an empty file does.
class AnswersText {
 public:
  explicit AnswersText(std::string text) : text_(std::move(text)) {
    if (!text_.empty()) file_.reset(fmemopen(text_.data(), text_.size(), "r"));
  }
  AnswersText(const AnswersText&) = delete;
  AnswersText& operator=(const AnswersText&) = delete;

  std::FILE* file() const { return file_.get(); }

 private:
  std::string text_;
  File file_;
};

// What a call's options say, with the command line's defaults.
struct SessionOptions {
  std::optional<std::string> name;  // the script as the user knows it; none: told by its bytes
  RunOptions run;
  std::optional<std::string> answers;  // the batch front end's answers, one per line
  std::string language;                // of the reports: en or ja
  bool debug = false;                  // breakpoints and stepping (lns_breakpoints, lns_resume)
};

// The fields of an options text: one "key=value" line each.
std::map<std::string, std::string, std::less<>> FieldsOf(std::string_view text) {
  std::map<std::string, std::string, std::less<>> fields;
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      fields.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return fields;
}

// The options of `text` ("key=value" lines: name, encoding, from, seed,
// maxSteps, trace, language; what is not given is the command's default),
// with the batch front end's `answers` when given, or why they cannot be
// used. The messages' language is chosen here.
std::optional<SessionOptions> ReadOptions(const char* text, std::optional<std::string> answers,
                                          std::string& why) {
  const auto fields = FieldsOf(text);
  const auto field = [&](std::string_view key, const std::string& otherwise) {
    const auto found = fields.find(key);
    return found == fields.end() || found->second.empty() ? otherwise : found->second;
  };
  SessionOptions o;
  o.language = field("language", "en");
  UseLanguage(o.language);
  if (std::string name = field("name", ""); !name.empty()) o.name = name;
  o.run.encoding = field("encoding", o.run.encoding);
  o.run.from = field("from", o.run.from);
  o.run.trace = field("trace", "") == "1";
  o.debug = field("debug", "") == "1";
  for (const auto& [key, named, target] :
       {std::tuple{"seed", "seed", &o.run.seed},
        std::tuple{"maxSteps", "step limit", &o.run.max_steps}}) {
    const std::string given = field(key, "");
    if (given.empty()) continue;
    uint64_t n = 0;
    const char* end = given.data() + given.size();
    const auto [stop, error] = std::from_chars(given.data(), end, n);
    if (error != std::errc() || stop != end) {
      why = std::string("the ") + named + " '" + given + "' is not a whole number";
      return std::nullopt;
    }
    *target = n;
  }
  o.answers = std::move(answers);
  return o;
}

// The code page, with the text encoding checked, or why they cannot be used.
std::unique_ptr<Codec> OpenCodecs(const RunOptions& o, std::string& why) {
  std::unique_ptr<Codec> codec = OpenScriptCodec(o.encoding, why);
  if (!codec) return nullptr;
  if (std::optional<std::string> problem = TextEncodingProblem(o.from)) {
    why = *problem;
    return nullptr;
  }
  return codec;
}

// A run of the page's: the batch front end answers its dialogs when it runs
// to its end at once; otherwise the page shows each dialog and hands its
// answer in, and the front end is never asked.
struct Session {
  Session(std::unique_ptr<Codec> script_codec, const SessionOptions& options)
      : codec(std::move(script_codec)),
        answers_text(options.answers.value_or("")),
        answers(answers_text.file(), "answers"),
        batch(answers),
        generator(SystemClock(), options.run.seed),
        language(options.language) {
    machine.max_steps = options.run.max_steps;
    machine.dialog_observer = &dialog_records;
    if (options.run.trace) machine.observer = &line_records;
  }

  std::unique_ptr<Codec> codec;
  HeldRecords records;
  Transcript transcript{records};
  AnswersText answers_text;
  AnswerSource answers;
  BatchDialogs batch;
  DialogRecords dialog_records{transcript};
  LineRecords line_records{transcript};
  SeededGenerator generator;
  Machine machine{batch, generator};
  std::string language;  // of its reports, chosen again whenever it goes on
  bool ended = false;
  std::string report;                     // a failed run's whole report in the user's language
  std::unique_ptr<RunDebugger> debugger;  // for a run with breakpoints and stepping
  RunEvent stop;                          // where it stands, when it does
};

std::map<int, std::unique_ptr<Session>> sessions;
int last_session = 0;
std::string reply;        // the last call's JSON
std::string reply_bytes;  // the bytes that the last call made (pack's script file)

const char* Reply(const Json& value) {
  reply = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return reply.c_str();
}

const char* Refused(const std::string& why) {
  return Reply(Json{{"state", "refused"}, {"message", why}});
}

// A report's first line and its further lines, joined by line feeds.
std::string Joined(std::string report, const std::vector<std::string>& more) {
  for (const std::string& line : more) report += "\n" + line;
  return report;
}

// Ends the run: the end record with the whole report in English, as the
// command writes it, and the same report in the user's language for the page.
// `refusal` holds a refused text's further problems.
void End(Session& s, const Outcome& outcome, const std::vector<Bilingual>& refusal = {}) {
  std::vector<std::string> english, shown;
  for (const Bilingual& line : refusal) {
    english.push_back(line.english);
    shown.push_back(line.shown);
  }
  if (refusal.empty()) {
    shown = ExplanationOf(outcome, s.machine.form.List1);
    InEnglish in_english;
    english = ExplanationOf(outcome, s.machine.form.List1);
  }
  Outcome recorded = outcome;
  recorded.message = WholeReport(outcome, english);
  s.transcript.End(recorded, s.machine.state);
  if (outcome.ending == Ending::kError) s.report = Joined(outcome.shown, shown);
  s.ended = true;
}

Json ShownJson(const std::vector<ShownValue>& shown) {
  Json out = Json::array();
  for (const ShownValue& v : shown) {
    Json entry{{"name", v.name}, {"value", v.value}, {"type", v.type}};
    if (!v.parts.empty()) entry["parts"] = ShownJson(v.parts);
    out.push_back(std::move(entry));
  }
  return out;
}

// Where a run with the debugger stands: why, the line that runs next (from
// 1) with the breakpoints there that stopped it, the variables and the runner.
Json StoppedJson(const Session& s) {
  const RunDebugger& d = *s.debugger;
  return Json{{"reason", StopReasonName(s.stop.reason)},
              {"description", s.stop.description},
              {"line", d.ShownLine()},
              {"breakpoints", s.stop.breakpoints},
              {"variables", ShownJson(d.Variables())},
              {"runner", ShownJson(d.Runner())}};
}

// Where the run stands, with the records written since the last call; an
// ended run is forgotten.
const char* Standing(int id) {
  Session& s = *sessions.at(id);
  const bool standing = !s.ended && s.debugger && s.debugger->standing();
  Json out{{"session", id},
           {"state", s.ended            ? "ended"
                     : standing         ? "stopped"
                     : s.machine.dialog ? "dialog"
                                        : "running"},
           {"lines", s.machine.lines_run},
           {"records", s.records.Take()}};
  if (!s.stop.log.empty()) out["log"] = std::exchange(s.stop.log, {});
  if (standing) out["stopped"] = StoppedJson(s);
  if (s.ended && !s.report.empty()) out["report"] = s.report;
  if (s.machine.dialog && !s.ended) {
    out["dialog"] = Json{{"kind", DialogKindName(s.machine.dialog->kind)},
                         {"caption", ToUtf8(s.machine.state.AppTitle)},
                         {"prompt", ToUtf8(s.machine.dialog->prompt)}};
  }
  if (s.ended) sessions.erase(id);
  return Reply(out);
}

// Runs until a dialog waits, `lines` lines have started or the run ends.
// With the debugger, it runs until something stops the run, too.
const char* Continue(int id, const DialogAnswer* answer, uint32_t lines) {
  Session& s = *sessions.at(id);
  if (!s.debugger) {
    if (std::optional<Outcome> outcome = ContinueProgram(s.machine, answer, lines)) {
      End(s, *outcome);
    }
    return Standing(id);
  }
  if (answer) s.debugger->Answer(*answer);
  std::vector<std::string> log = std::move(s.stop.log);
  s.stop = s.debugger->Run(lines);
  log.insert(log.end(), s.stop.log.begin(), s.stop.log.end());
  s.stop.log = std::move(log);
  if (s.stop.kind == RunEvent::Kind::kEnded) End(s, *s.stop.outcome);
  return Standing(id);
}

// Breakpoints as JSON ([{line, condition, hitCondition, logMessage}]) for the
// debugger of run `s`; their states, or why they cannot be set.
std::optional<Json> SetBreakpoints(Session& s, const char* text, std::string& why) {
  const Json given = Json::parse(text, nullptr, false);
  if (!given.is_array()) {
    why = "the breakpoints are no JSON array";
    return std::nullopt;
  }
  std::vector<BreakpointRequest> requests;
  for (const Json& b : given) {
    if (!b.is_object() || !b.contains("line") || !b["line"].is_number_integer()) {
      why = "a breakpoint is no object with a line number";
      return std::nullopt;
    }
    requests.push_back({b["line"].get<int>(), b.value("condition", ""), b.value("hitCondition", ""),
                        b.value("logMessage", "")});
  }
  try {
    Json states = Json::array();
    for (const BreakpointState& state : s.debugger->breakpoints().Set(requests)) {
      states.push_back(
          Json{{"line", state.line}, {"verified", state.verified}, {"message", state.message}});
    }
    return states;
  } catch (const DebugRequestError& e) {
    why = e.what();
    return std::nullopt;
  }
}

// The run `id`, its language made the messages' (another call may have
// chosen another since), or none.
Session* Running(int id) {
  const auto found = sessions.find(id);
  if (found == sessions.end()) return nullptr;
  UseLanguage(found->second->language);
  return found->second.get();
}

// The caption for a script named `name`: its base name without its extension.
Text CaptionOf(const std::optional<std::string>& name) {
  return FromUtf8(name ? Utf8Of(PathFromUtf8(*name).stem()) : "lns");
}

// A call's options and the code page they name, or why they cannot be used.
struct Call {
  SessionOptions options;
  std::unique_ptr<Codec> codec;
};

std::optional<Call> OpenCall(const char* options, std::optional<std::string> answers,
                             std::string& why) {
  std::optional<SessionOptions> o = ReadOptions(options, std::move(answers), why);
  if (!o) return std::nullopt;
  std::unique_ptr<Codec> codec = OpenCodecs(o->run, why);
  if (!codec) return std::nullopt;
  return Call{std::move(*o), std::move(codec)};
}

Json FindingJson(const Finding& f) {
  return Json{{"line", f.line},
              {"column", f.column},
              {"severity", SeverityName(f.severity)},
              {"message", f.message},
              {"family", std::string(f.family)}};
}

Json ProblemsJson(const std::vector<LineProblem>& problems) {
  Json out = Json::array();
  for (const LineProblem& p : problems) {
    out.push_back(Json{{"line", p.line}, {"message", p.message.shown}});
  }
  return out;
}

// What the language server says of each line when the pointer rests on it.
Json HoverTexts(const ScriptAnalysis& analysis) {
  Json hovers = Json::array();
  for (int i = 0; i < analysis.program.CountLines(); ++i) hovers.push_back(HoverText(analysis, i));
  return hovers;
}

}  // namespace

}  // namespace lns

using namespace lns;

extern "C" {

/// Starts a run of the script whose `size` bytes are at `bytes`. `options`,
/// "key=value" lines: name (as the user knows the script: its base name is
/// the caption, and a name not ending in .LNS is a text source), encoding,
/// from, seed, maxSteps, trace (1: a line record as each line starts) and
/// language (of the reports: en or ja). With `answers_size` bytes of answers
/// at `answers` (the batch front end's, one per line; -1 for none) the run
/// goes to its end in this call, as lns run --ui=batch does; without, nothing
/// runs yet: lns_step runs it.
EMSCRIPTEN_KEEPALIVE const char* lns_start(const char* bytes, size_t size, const char* options,
                                           const char* answers, int answers_size) {
  std::string why;
  std::optional<Call> call = OpenCall(
      options,
      answers_size < 0 ? std::nullopt
                       : std::optional<std::string>(std::string(answers, size_t(answers_size))),
      why);
  if (!call) return Refused(why);
  const SessionOptions* o = &call->options;
  std::unique_ptr<Codec> codec = std::move(call->codec);
  const int id = ++last_session;
  Session& s = *sessions.emplace(id, std::make_unique<Session>(std::move(codec), *o)).first->second;
  std::optional<Outcome> load_failure;
  std::vector<Bilingual> more;
  LoadBytes(s.machine, CaptionOf(o->name), std::string_view(bytes, size), o->name, *s.codec, o->run,
            load_failure, more);
  if (load_failure) {
    End(s, *load_failure, more);
  } else if (o->answers) {
    End(s, RunProgram(s.machine));
  } else if (o->debug) {
    // The page shows a failure as it ends the run, with its report.
    s.debugger = std::make_unique<RunDebugger>(s.machine);
    s.debugger->SetStopOnFailure(false);
    s.debugger->Start(false);
  }
  return Standing(id);
}

/// Sets the breakpoints of run `session` (started with debug=1): `breakpoints`
/// is a JSON array of {line (from 1), condition, hitCondition, logMessage};
/// gives their states ({line, verified, message}: a line that no run can
/// select is not verified, with what check says of it). A line outside the
/// script is refused, and the breakpoints stay as they were.
EMSCRIPTEN_KEEPALIVE const char* lns_breakpoints(int session, const char* breakpoints) {
  Session* s = Running(session);
  if (!s || !s->debugger) return Refused("no such run with breakpoints is going on");
  std::string why;
  std::optional<Json> states = SetBreakpoints(*s, breakpoints, why);
  if (!states) return Refused(why);
  return Reply(Json{{"breakpoints", std::move(*states)}});
}

/// Lets run `session`, stopped at a breakpoint or a step, go on: `how` is
/// "continue" (until a breakpoint stops it again) or "next" (one line), then
/// runs as lns_step does. The reply's state is "stopped" when it stands
/// again, with "stopped": {reason, description, line, breakpoints,
/// variables, runner}; "log" holds what its logpoints wrote.
EMSCRIPTEN_KEEPALIVE const char* lns_resume(int session, const char* how, uint32_t lines) {
  Session* s = Running(session);
  if (!s || !s->debugger) return Refused("no such run with breakpoints is going on");
  const std::string_view action(how);
  if (action == "continue") {
    s->debugger->Continue();
  } else if (action == "next") {
    s->debugger->Next();
  } else {
    return Refused("a run goes on with continue or next, not '" + std::string(action) + "'");
  }
  return Continue(session, nullptr, lines);
}

/// Runs at most `lines` more lines of run `session`: until a dialog waits, or
/// the run ends.
EMSCRIPTEN_KEEPALIVE const char* lns_step(int session, uint32_t lines) {
  if (!Running(session)) return Refused("no such run is going on");
  return Continue(session, nullptr, lines);
}

/// Hands the waiting dialog of run `session` its answer (`code`: 1 OK, 6
/// Yes, 7 No; `text`: the input box's), then runs as lns_step does.
EMSCRIPTEN_KEEPALIVE const char* lns_answer(int session, int code, const char* text,
                                            uint32_t lines) {
  Session* s = Running(session);
  if (!s || !s->machine.dialog) return Refused("no dialog is waiting for an answer");
  const DialogAnswer answer{code, FromUtf8(text)};
  return Continue(session, &answer, lines);
}

/// Ends run `session` as a stop request does (interrupted).
EMSCRIPTEN_KEEPALIVE const char* lns_stop(int session) {
  Session* s = Running(session);
  if (!s) return Refused("no such run is going on");
  End(*s, StopProgram(s->machine));
  return Standing(session);
}

/// The lines of the script whose `size` bytes are at `bytes` (named and read
/// as lns_start reads it; `options` as for lns_start) as UTF-8, what check
/// finds in them, and each line's hover text (Markdown). A script file that
/// does not load, or a text line that packing refuses, is an error finding of
/// its own (line 0 for the file as a whole; family load or pack, as the
/// language server names them).
EMSCRIPTEN_KEEPALIVE const char* lns_check(const char* bytes, size_t size, const char* options) {
  std::string why;
  std::optional<Call> call = OpenCall(options, std::nullopt, why);
  if (!call) return Refused(why);
  const RunOptions& o = call->options.run;
  Codec& codec = *call->codec;
  const std::string_view script(bytes, size);
  ProgramList program;
  std::vector<std::string> lines;
  const auto add = [&](Text line) {
    lines.push_back(ToUtf8(line));
    program.AddLine(std::move(line), program.CountLines());
  };
  std::vector<Finding> findings;
  TextReading reading;
  if (IsScriptFile(call->options.name, script)) {
    const LoadEnd end =
        StreamScriptBytes(script, codec, [&](const Text& line, const auto&) { add(line); });
    if (end.failure) {
      findings.push_back({0, Severity::kError, LoadFailureText(*end.failure), 0, "load"});
    }
  } else {
    for (LineProblem& p :
         ReadTextSource(SourceOfBytes(script), codec, o.encoding, o.from, add, &reading)) {
      findings.push_back({p.line, Severity::kError, std::move(p.message.shown), 0, "pack"});
    }
  }
  ScriptAnalysis analysis(std::move(program));
  if (findings.empty()) findings = CheckProgram(analysis.program, false);
  // A text that is no UTF-8 and was read in the code page says so first.
  if (std::optional<Bilingual> note = TextReadingNote(reading)) {
    findings.insert(findings.begin(), {0, Severity::kNote, note->shown, 0, "encoding"});
  }
  Json found = Json::array();
  for (const Finding& f : findings) found.push_back(FindingJson(f));
  Json hovers = HoverTexts(analysis);
  return Reply(
      Json{{"lines", lines}, {"findings", std::move(found)}, {"hovers", std::move(hovers)}});
}

/// Packs the text whose `size` bytes are at `bytes` as lns pack does
/// (`options`: encoding, from, language): {size} with the script file's bytes
/// at lns_bytes(), or {problems: [{line, message}]}.
EMSCRIPTEN_KEEPALIVE const char* lns_pack(const char* bytes, size_t size, const char* options) {
  std::string why;
  std::optional<Call> call = OpenCall(options, std::nullopt, why);
  if (!call) return Refused(why);
  const RunOptions& o = call->options.run;
  Codec& codec = *call->codec;
  reply_bytes.clear();
  const std::vector<LineProblem> problems = PackStream(
      SourceOfBytes(std::string_view(bytes, size)), codec, o.encoding,
      [](std::string_view record) { reply_bytes.append(record); }, o.from);
  if (!problems.empty()) {
    reply_bytes.clear();
    return Reply(Json{{"problems", ProblemsJson(problems)}});
  }
  return Reply(Json{{"size", reply_bytes.size()}});
}

/// The bytes that the last lns_pack made.
EMSCRIPTEN_KEEPALIVE const char* lns_bytes() {
  return reply_bytes.data();
}

/// The text of the script file whose `size` bytes are at `bytes`, as lns
/// unpack writes it (`options`: encoding, language), with the problems that
/// keep it from packing back to the same file: {text, problems}.
EMSCRIPTEN_KEEPALIVE const char* lns_unpack(const char* bytes, size_t size, const char* options) {
  std::string why;
  std::optional<Call> call = OpenCall(options, std::nullopt, why);
  if (!call) return Refused(why);
  const RunOptions& o = call->options.run;
  Codec& codec = *call->codec;
  const std::string_view script(bytes, size);
  std::string text;
  std::vector<LineProblem> problems;
  int number = 0;
  const LoadEnd end = StreamScriptBytes(
      script, codec, [&](const Text& line, const std::optional<std::string>& record) {
        text += UnpackLine(++number, line, record, codec, o.encoding, false, problems);
      });
  if (end.failure) {
    const std::string failure = LoadFailureText(*end.failure);
    problems.push_back({0, {failure, failure}});
  } else if (problems.empty()) {
    if (auto p = BytesAfterEndProblem(end.end_offset, script.size())) problems.push_back(*p);
  }
  return Reply(Json{{"text", text}, {"problems", ProblemsJson(problems)}});
}

}  // extern "C"
