// Fuzz target: a whole run in-process, as the batch front end runs it. The
// input is a flag byte, a 24-bit script length (least significant byte first),
// the script, and the answers file. Flag bit 0 set: the script is a script
// file's raw bytes; clear: it is text lines (split at line feeds, code page
// bytes as they stand), packed into text records here so that the fuzzer
// spends its time on statements. Flag bit 1: trace, a line record for every
// step that runs a line. Every script that loads runs three times, with the
// counter a 16-bit integer (as start-up makes it), held as a double and held
// as a single, and all three must write the same transcript;
// so must a fourth, paused as a web page drives it: a few lines at a time, each
// dialog's answer handed in on the call after the one that asked for it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"
#include "lang/run_loop.h"
#include "lang/script_file.h"
#include "lang/statements.h"
#include "ui/batch/batch_dialogs.h"
#include "ui/transcript.h"

namespace {

using lns::fuzz::Check;

constexpr uint64_t kMaxSteps = 1000;

std::string PackTextLines(std::string_view text) {
  std::string file;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    file += lns::TextRecord(line.substr(0, 0xFFFF));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return file + lns::TextRecord("End!");
}

// True when no line can move the run backward or stay on itself: no Loop, no
// Go to, and no line that runs as Else but starts with "En" (its forward scan
// stops on itself, so it runs again). An If arms a jump only from its own Else
// line to its own End If, forward.
bool RunsStraight(const lns::ProgramList& list) {
  for (int i = 0; i < list.CountLines(); ++i) {
    const lns::Text& line = list.LineAt(i);
    switch (lns::Recognize(line)) {
      case lns::Statement::kLoop:
      case lns::Statement::kGoTo:
        return false;
      case lns::Statement::kElse:
        if (line.starts_with(U"En")) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

std::string EndNameOf(lns::Ending ending) {
  switch (ending) {
    case lns::Ending::kFinished:
      return "finished";
    case lns::Ending::kEndStatement:
      return "end-statement";
    case lns::Ending::kError:
      break;
  }
  return "error";
}

// The transcript: JSON Lines, exactly one end record, last, matching the
// outcome; with trace, one line record per line run, naming a line of the program.
void CheckTranscript(const std::string& transcript, const lns::Outcome& outcome,
                     const lns::Machine& m, bool trace) {
  Check(!transcript.empty() && transcript.back() == '\n', "the transcript does not end a line");
  std::vector<nlohmann::json> records;
  for (size_t start = 0; start < transcript.size();) {
    const size_t end = transcript.find('\n', start);
    records.push_back(nlohmann::json::parse(transcript.substr(start, end - start), nullptr, false));
    Check(!records.back().is_discarded(), "a transcript line is not JSON");
    start = end + 1;
  }
  uint64_t line_records = 0;
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    const nlohmann::json& r = records[i];
    if (r.contains("line")) {
      ++line_records;
      Check(r.size() == 1 && r["line"] >= 1 && r["line"] <= m.form.List1.CountLines(),
            "a line record outside the program: " + r.dump());
    } else {
      Check(r.contains("dialog") && r["caption"] == "Sample", "an odd record: " + r.dump());
    }
  }
  Check(line_records == (trace ? m.lines_run : 0), "line records do not match the lines run");
  const nlohmann::json& last = records.back();
  Check(last.contains("end"), "the last record is not the end record");
  Check(last["end"] == EndNameOf(outcome.ending), "the end record's kind differs from the outcome");
  const bool error = outcome.ending == lns::Ending::kError;
  Check(last.contains("error") == error && last.contains("message") == error,
        "error fields do not match the outcome");
  if (error) Check(last["error"] == std::string(lns::TokenOf(outcome.failure)), "wrong token");
  Check(last["vars"].size() == 4, "the end record lacks variables");
}

// The run as a web page drives it: ContinueProgram for 1 to 3 lines at a
// time, a waiting dialog answered (by `dialogs`) between two calls.
lns::Outcome RunPaused(lns::Machine& m, lns::DialogFacility& dialogs) {
  std::optional<lns::DialogAnswer> answer;
  for (uint64_t call = 0;; ++call) {
    const lns::DialogAnswer* given = answer ? &*answer : nullptr;
    if (std::optional<lns::Outcome> out = lns::ContinueProgram(m, given, 1 + call % 3)) return *out;
    answer.reset();
    if (!m.dialog) continue;
    try {
      answer = lns::AskDialogFacility(dialogs, *m.dialog, m.state.AppTitle);
    } catch (const lns::RunError& e) {  // no answer: the run ends at the dialog's line
      lns::Outcome out;
      out.ending = lns::Ending::kError;
      out.failure = e.failure();
      out.line = m.running_line;
      out.message = lns::ReportOf(m.state.AppTitle, e, m.running_line, lns::CurrentLine(m));
      return out;
    }
  }
}

// One run of the script file with the answers, the counter starting as
// `counter` (-1 in some numeric kind); `paused`, as RunPaused runs it.
struct Run {
  std::string transcript;
  lns::Outcome outcome;
  bool loaded = false;
  uint64_t lines_run = 0;
  int line_count = 0;
};

Run RunScript(const std::string& file, const std::string& answers, bool trace,
              const lns::Value& counter, lns::Codec& codec, bool paused = false) {
  std::FILE* answers_in =
      answers.empty() ? nullptr : fmemopen(const_cast<char*>(answers.data()), answers.size(), "r");
  lns::AnswerSource source(answers_in);
  lns::BatchDialogs batch(source);
  lns::HeldRecords out;
  lns::Transcript transcript(out);
  lns::DialogRecords dialog_records(transcript);
  lns::SeededGenerator generator(lns::SystemClock(), 1);
  lns::Machine m(batch, generator);
  m.max_steps = kMaxSteps;
  m.dialog_observer = &dialog_records;
  lns::LineRecords line_records(transcript);
  if (trace) m.observer = &line_records;

  Run run;
  try {
    lns::StartUpFromBytes(m, lns::Text(U"Sample"), file, codec);
    run.loaded = true;
  } catch (const lns::RunError& e) {
    run.outcome.ending = lns::Ending::kError;
    run.outcome.failure = e.failure();
    run.outcome.message = lns::ReportOf(U"Sample", e, 0, {});
  }
  if (run.loaded) {
    m.state.ProgramCounter = lns::Counter::Of(counter);
    run.outcome = paused ? RunPaused(m, batch) : lns::RunProgram(m);
  }
  transcript.End(run.outcome, m.state);
  if (answers_in) std::fclose(answers_in);
  run.transcript = out.Take();
  run.lines_run = m.lines_run;
  run.line_count = m.form.List1.CountLines();
  CheckTranscript(run.transcript, run.outcome, m, trace);
  if (run.loaded) {
    if (RunsStraight(m.form.List1)) {
      Check(m.lines_run <= uint64_t(run.line_count),
            "a script without loops ran more lines than it has");
    }
  }
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = lns::OpenCodec("CP932");
  if (size < 4) return 0;
  const bool raw = data[0] & 1;
  const bool trace = data[0] & 2;
  const size_t script_size =
      std::min<size_t>(data[1] | (data[2] << 8) | (size_t(data[3]) << 16), size - 4);
  const std::string_view script(reinterpret_cast<const char*>(data + 4), script_size);
  const std::string answers(reinterpret_cast<const char*>(data + 4 + script_size),
                            size - 4 - script_size);
  const std::string file = raw ? std::string(script) : PackTextLines(script);

  const Run run = RunScript(file, answers, trace, lns::Value::Integer16(-1), *codec);
  Check(run.lines_run <= kMaxSteps, "the run went past its step limit");
  const bool at_limit =
      run.outcome.ending == lns::Ending::kError && run.outcome.failure == lns::Failure::kStepLimit;
  Check(!at_limit || run.lines_run == kMaxSteps, "step-limit before the limit");
  Check(!run.loaded || !raw || run.line_count <= int(script_size / 2),
        "more lines than the bytes can hold");
  // The scans take the counter by its kind; whatever kind holds it, a run
  // must see exactly the same.
  if (run.loaded) {
    for (const lns::Value& counter : {lns::Value::Number(-1), lns::Value::Single(-1)}) {
      const Run other = RunScript(file, answers, trace, counter, *codec);
      Check(other.transcript == run.transcript,
            "the counter held as " + std::string(lns::KindName(counter.kind())) +
                " gives another transcript:\n" + run.transcript + "---\n" + other.transcript);
    }
    const Run paused = RunScript(file, answers, trace, lns::Value::Integer16(-1), *codec, true);
    Check(paused.transcript == run.transcript, "the paused run gives another transcript:\n" +
                                                   run.transcript + "---\n" + paused.transcript);
  }
  return 0;
}
