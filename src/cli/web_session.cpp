// The run for a web page, stepped from JavaScript in a Web Worker: one run at
// a time, started from a script's bytes, run a number of lines at a time
// until a dialog waits for its answer or the run ends, each dialog handed out
// and its answer handed in; the transcript records as the batch front end
// writes them. And, for the page's line view, a script's lines with check's
// findings. Every call returns one JSON object as UTF-8, valid until the next call.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/path_text.h"
#include "cli/run_command.h"
#include "lang/run_loop.h"
#include "tools/check.h"
#include "tools/script_load.h"
#include "tools/text_source.h"
#include "ui/transcript.h"

namespace lns {

namespace {

using Json = nlohmann::ordered_json;

// The records a run has written and JavaScript has not yet taken, through a
// FILE that the transcript writes to as to any other.
class RecordBuffer {
 public:
  RecordBuffer() {
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
      static_cast<std::string*>(cookie)->append(data, size);
      return ssize_t(size);
    };
    file_.reset(fopencookie(&text_, "w", io));
  }

  std::FILE* file() const { return file_.get(); }

  std::string Take() {
    std::fflush(file_.get());
    return std::exchange(text_, {});
  }

 private:
  std::string text_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
};

// The answer that JavaScript handed in, given as a front end gives its user's.
class HandedAnswer : public FrontEnd {
 public:
  DialogAnswer answer;
  int ShowMessageBox(const Text&, int, const Text&) override { return answer.code; }
  Text ShowInputBox(const Text&, const Text&) override { return answer.text; }
};

// Writes a line record as each line starts (the run's --trace).
class LineRecords : public RunObserver {
 public:
  explicit LineRecords(Transcript& transcript) : transcript_(transcript) {}
  void LineStarts(int number, const Text&) override { transcript_.LineStarts(number); }

 private:
  Transcript& transcript_;
};

struct Session {
  Session(std::unique_ptr<Codec> script_codec, std::optional<uint64_t> seed)
      : codec(std::move(script_codec)), generator(SystemClock(), seed) {}

  std::unique_ptr<Codec> codec;
  RecordBuffer records;
  Transcript transcript{records.file()};
  HandedAnswer handed;
  RecordingDialogs recording{handed, transcript};
  LineRecords line_records{transcript};
  SeededGenerator generator;
  Machine machine{recording, generator};
  bool ended = false;
};

std::unique_ptr<Session> session;
std::string reply;  // the last call's JSON

const char* Reply(const Json& value) {
  reply = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return reply.c_str();
}

const char* Refused(const std::string& why) {
  return Reply(Json{{"state", "refused"}, {"message", why}});
}

const char* KindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::kMessage:
      return "message";
    case DialogKind::kQuestion:
      return "question";
    case DialogKind::kInput:
      break;
  }
  return "input";
}

// Ends the run: the end record with the whole report, as the command writes it.
void End(Session& s, const Outcome& outcome, const std::vector<std::string>& explanation) {
  Outcome recorded = outcome;
  recorded.message = WholeReport(outcome, explanation);
  s.transcript.End(recorded, s.machine.state);
  s.ended = true;
}

// Where the run stands, with the records written since the last call.
const char* Standing(Session& s) {
  Json out{{"state", s.ended            ? "ended"
                     : s.machine.dialog ? "dialog"
                                        : "running"},
           {"lines", s.machine.lines_run},
           {"records", s.records.Take()}};
  if (s.machine.dialog && !s.ended) {
    out["dialog"] = Json{{"kind", KindName(s.machine.dialog->kind)},
                         {"caption", ToUtf8(s.machine.state.AppTitle)},
                         {"prompt", ToUtf8(s.machine.dialog->prompt)}};
  }
  return Reply(out);
}

// Runs until a dialog waits, `lines` lines have started or the run ends.
const char* Continue(Session& s, const DialogAnswer* answer, uint32_t lines) {
  if (std::optional<Outcome> outcome = ContinueProgram(s.machine, answer, lines)) {
    End(s, *outcome, ExplanationOf(*outcome, s.machine.form.List1));
  }
  return Standing(s);
}

std::optional<std::string> OptionalName(const char* name) {
  return *name ? std::optional<std::string>(name) : std::nullopt;
}

// The caption for a script named `name`: its base name without its extension.
Text CaptionOf(const std::optional<std::string>& name) {
  return FromUtf8(name ? Utf8Of(PathFromUtf8(*name).stem()) : "lns");
}

// The code page and the text encoding, or why they cannot be used.
std::unique_ptr<Codec> OpenCodecs(const RunOptions& o, std::string& why) {
  std::unique_ptr<Codec> codec = OpenScriptCodec(o.encoding, why);
  if (!codec) return nullptr;
  if (std::optional<std::string> problem = TextEncodingProblem(o.from)) {
    why = *problem;
    return nullptr;
  }
  return codec;
}

Json FindingJson(const Finding& f) {
  return Json{{"line", f.line},
              {"column", f.column},
              {"severity", SeverityName(f.severity)},
              {"message", f.message},
              {"family", std::string(f.family)}};
}

}  // namespace

}  // namespace lns

using namespace lns;

extern "C" {

/// Starts a run of the script whose `size` bytes are at `bytes`; `name` (may
/// be "") names it as the user knows it: its base name is the caption, and a
/// name not ending in .LNS is a text source. `seed` is "" for the clock's
/// draws; `trace` writes a line record as each line starts. Nothing runs yet.
EMSCRIPTEN_KEEPALIVE const char* lns_start(const char* bytes, size_t size, const char* name,
                                           const char* encoding, const char* from, const char* seed,
                                           int trace) {
  session.reset();
  RunOptions o;
  o.encoding = *encoding ? encoding : "CP932";
  o.from = from;  // "": the text's own bytes decide, as on the command line
  std::string why;
  std::unique_ptr<Codec> codec = OpenCodecs(o, why);
  if (!codec) return Refused(why);
  std::optional<uint64_t> fixed_seed;
  if (*seed) {
    uint64_t n = 0;
    const char* end = seed + std::strlen(seed);
    const auto [stop, error] = std::from_chars(seed, end, n);
    if (error != std::errc() || stop != end) {
      return Refused("the seed '" + std::string(seed) + "' is not a whole number");
    }
    fixed_seed = n;
  }
  session = std::make_unique<Session>(std::move(codec), fixed_seed);
  Session& s = *session;
  if (trace) s.machine.observer = &s.line_records;
  const std::optional<std::string> named = OptionalName(name);
  std::optional<Outcome> load_failure;
  std::vector<Bilingual> more;
  LoadBytes(s.machine, CaptionOf(named), std::string_view(bytes, size), named, *s.codec, o,
            load_failure, more);
  std::vector<std::string> refusal;  // the web build speaks English
  for (const Bilingual& line : more) refusal.push_back(line.english);
  if (load_failure) End(s, *load_failure, refusal);
  return Standing(s);
}

/// Runs at most `lines` more lines: until a dialog waits, or the run ends.
EMSCRIPTEN_KEEPALIVE const char* lns_step(uint32_t lines) {
  if (!session || session->ended) return Refused("no run is going on");
  return Continue(*session, nullptr, lines);
}

/// Hands the waiting dialog its answer (`code`: 1 OK, 6 Yes, 7 No; `text`:
/// the input box's), then runs as lns_step does.
EMSCRIPTEN_KEEPALIVE const char* lns_answer(int code, const char* text, uint32_t lines) {
  if (!session || session->ended || !session->machine.dialog) {
    return Refused("no dialog is waiting for an answer");
  }
  Session& s = *session;
  s.handed.answer = {code, FromUtf8(text)};
  // Recorded as the batch front end records its answers.
  const DialogAnswer answer =
      AskDialogFacility(s.recording, *s.machine.dialog, s.machine.state.AppTitle);
  return Continue(s, &answer, lines);
}

/// Ends the run as a stop request does (interrupted).
EMSCRIPTEN_KEEPALIVE const char* lns_stop() {
  if (!session || session->ended) return Refused("no run is going on");
  End(*session, StopProgram(session->machine), {});
  return Standing(*session);
}

/// The lines of the script whose `size` bytes are at `bytes` (named and read
/// as lns_start reads it) as UTF-8, and what check finds in them: a script
/// file that does not load, or a text line that packing refuses, is an error
/// finding of its own (line 0 for the file as a whole; family load or pack, as
/// the language server names them).
EMSCRIPTEN_KEEPALIVE const char* lns_check(const char* bytes, size_t size, const char* name,
                                           const char* encoding, const char* from) {
  RunOptions o;
  o.encoding = *encoding ? encoding : "CP932";
  o.from = from;  // "": the text's own bytes decide, as on the command line
  std::string why;
  std::unique_ptr<Codec> codec = OpenCodecs(o, why);
  if (!codec) return Refused(why);
  const std::string_view script(bytes, size);
  const std::optional<std::string> named = OptionalName(name);
  ProgramList program;
  Json lines = Json::array();
  const auto add = [&](Text line) {
    lines.push_back(ToUtf8(line));
    program.AddLine(std::move(line), program.CountLines());
  };
  std::vector<Finding> findings;
  TextReading reading;
  if (IsScriptFile(named, script)) {
    const LoadEnd end =
        StreamScriptBytes(script, *codec, [&](const Text& line, const auto&) { add(line); });
    if (end.failure) {
      findings.push_back({0, Severity::kError, LoadFailureText(*end.failure), 0, "load"});
    }
  } else {
    for (LineProblem& p :
         ReadTextSource(SourceOfBytes(script), *codec, o.encoding, o.from, add, &reading)) {
      findings.push_back({p.line, Severity::kError, std::move(p.message.english), 0, "pack"});
    }
  }
  if (findings.empty()) findings = CheckProgram(std::move(program), false);
  // A text that is no UTF-8 and was read in the code page says so first.
  if (std::optional<Bilingual> note = TextReadingNote(reading)) {
    findings.insert(findings.begin(), {0, Severity::kNote, note->english, 0, "encoding"});
  }
  Json found = Json::array();
  for (const Finding& f : findings) found.push_back(FindingJson(f));
  return Reply(Json{{"lines", std::move(lines)}, {"findings", std::move(found)}});
}

}  // extern "C"
