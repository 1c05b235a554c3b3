// Fuzz target: the run of lines decoded at load against the run that re-read
// each line at every step (fuzz/per_step, kept only for this comparison).
// Each input makes a program, from lines of every statement's shapes (and
// their near misses) or from raw bytes, and a file of answers; both runs play
// it with the same answers and the same seed, a line record for every line,
// and must write the same transcript byte for byte. A run stopped by its step
// limit names the line that was about to run, where the per-step run named
// none: that record is compared as the decoded run writes it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/per_step/run_loop.h"
#include "lang/run_loop.h"
#include "lang/script_file.h"
#include "ui/batch/batch_dialogs.h"
#include "ui/transcript.h"

namespace {

using lns::fuzz::Check;

constexpr uint64_t kMaxSteps = 1500;
constexpr uint64_t kSeed = 7;

// ---- Programs ---------------------------------------------------------------

std::string Pick(FuzzedDataProvider& in, std::initializer_list<const char*> choices) {
  const size_t i = in.ConsumeIntegralInRange<size_t>(0, choices.size() - 1);
  return *(choices.begin() + i);
}

std::string Letter(FuzzedDataProvider& in) {
  return Pick(in, {"A", "B", "C", "D", "A", "B", "a", "E", " ", "1"});
}

std::string Number(FuzzedDataProvider& in) {
  return Pick(in, {"0", "1", "2", "3", "5", "10", "-3", "1.5", "0.5", "007", "1000000", "1E999",
                   "1E308", "&HFFFF", "7x", "x", "", "1 2"});
}

std::string Operand(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? Letter(in) : Number(in);
}

std::string Text(FuzzedDataProvider& in) {
  return Pick(in,
              {"Hello", "A", "B", "C D", "", " ", "A ", "5", "Continue?", "日本", "x, 4", "Go to"});
}

// A Go to target: a whole line number near the program's, one with a
// fraction (halfway, a quarter, one whose steps round), or no number.
std::string Target(FuzzedDataProvider& in, int count) {
  const int n = in.ConsumeIntegralInRange(-1, count + 2);
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return std::to_string(n) + ".5";
    case 1:
      return std::to_string(n) + ".25";
    case 2:
      return std::to_string(n) + ".75";
    case 3:
      return std::to_string(n) + ".1";
    case 4:
      return Pick(in, {"", "x", "1e5", "-40000", "2 ", " 3"});
    default:
      return std::to_string(n);
  }
}

std::string Line(FuzzedDataProvider& in, int count) {
  switch (in.ConsumeIntegralInRange(0, 24)) {
    case 0:
    case 1:
      return Letter(in) + " = " + Letter(in) + " " + Pick(in, {"+", "-", "*", "/", "^", " "}) +
             " " + Operand(in);
    case 2:
      return Letter(in) + " = " + Text(in) + Pick(in, {"", " ", "  "});
    case 3:
    case 4:
      return Pick(in, {"If ", "If ", "if ", "Ifx", "If"}) + Letter(in) + " = " + Operand(in) +
             Pick(in, {" Then", " Then", "", " then", " Then "});
    case 5:
      return Pick(in, {"If A =", "If A = ", "IfA = 1", "If A = B Then", "If B = C Then"});
    case 6:
    case 7:
      return Pick(in, {"Else", "Else", "else", "Elsewhere", "Else ", "Enelse", "El", "En lse"});
    case 8:
    case 9:
      return Pick(in, {"End If", "End If", "End", "End ", "end", "Enough", "En"});
    case 10:
    case 11:
      return Pick(in, {"Do", "Do", "Do ", "do", "Do While A"});
    case 12:
    case 13:
      return Pick(in, {"Loop", "Loop", "loop", "Loop "});
    case 14:
      return Pick(in, {"Exit Do", "Exit Do", "exit do"});
    case 15:
    case 16:
      return Pick(in, {"Go to ", "Go to ", "Go to", "go to ", "Go to  "}) + Target(in, count);
    case 17:
      return Pick(in, {"Msgbox ", "MSGBOX ", "box", "Msgbox"}) + Text(in);
    case 18:
      return Letter(in) + " = MsgBox(" + Text(in) + Pick(in, {", 4)", ")", ", 4", ""});
    case 19:
      return Letter(in) + " = InputBox(" + Text(in) + Pick(in, {")", "", "))"});
    case 20:
      return Letter(in) + " = Int((" + Pick(in, {"6", "1", "0", "x", " ", "9"}) +
             Pick(in, {" * Rnd) + 1)", "", " * Rnd) + 2)"});
    case 21:
      return Pick(in, {"A = Indigo", "A = In", "", " ", "AB"});
    case 22:
      return in.ConsumeRandomLengthString(24);
    default:
      return Letter(in) + " = " + Letter(in) + " + 1";
  }
}

// The script file's bytes: text records of the program's lines (code page
// bytes as they stand), and the end record.
std::string ScriptOf(FuzzedDataProvider& in, std::string& shown) {
  const int count = in.ConsumeIntegralInRange(0, 40);
  std::string file;
  for (int i = 0; i < count; ++i) {
    const std::string line = Line(in, count).substr(0, 0xFFFF);
    shown += line + "\n";
    file += lns::TextRecord(line);
  }
  return file + lns::TextRecord("End!");
}

std::string AnswersOf(FuzzedDataProvider& in) {
  std::string answers;
  const int count = in.ConsumeIntegralInRange(0, 24);
  for (int i = 0; i < count; ++i) {
    answers += Pick(in, {"yes", "no", "y", "N", "Taro", "", "7", "C", "maybe"}) + "\n";
  }
  return answers;
}

// ---- The two runs ------------------------------------------------------------

// A memory stream that owns its buffer.
struct MemoryOut {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
  ~MemoryOut() {
    if (file) std::fclose(file);
    std::free(buffer);
  }
  std::string Take() {
    std::fflush(file);
    return std::string(buffer, size);
  }
};

// The batch front end, its answers and the transcript of one run.
struct Play {
  explicit Play(const std::string& answers)
      : answers_in(answers.empty()
                       ? nullptr
                       : fmemopen(const_cast<char*>(answers.data()), answers.size(), "r")),
        source(answers_in),
        batch(source),
        transcript(out.file),
        dialogs(batch, transcript) {}
  ~Play() {
    if (answers_in) std::fclose(answers_in);
  }
  std::FILE* answers_in;
  lns::AnswerSource source;
  lns::BatchDialogs batch;
  MemoryOut out;
  lns::Transcript transcript;
  lns::RecordingDialogs dialogs;
  lns::SeededGenerator generator{lns::SystemClock(), kSeed};
};

class DecodedLines : public lns::RunObserver {
 public:
  explicit DecodedLines(lns::Transcript& t) : transcript_(t) {}
  void LineStarts(int number, const lns::Machine&) override { transcript_.LineStarts(number); }

 private:
  lns::Transcript& transcript_;
};

class PerStepLines : public lns::per_step::RunObserver {
 public:
  explicit PerStepLines(lns::Transcript& t) : transcript_(t) {}
  void LineStarts(int number, const lns::Text&) override { transcript_.LineStarts(number); }

 private:
  lns::Transcript& transcript_;
};

const lns::Text kCaption = U"Sample";

std::string RunDecoded(const std::string& file, const std::string& answers, lns::Codec& codec,
                       uint64_t& lines_run) {
  Play play(answers);
  lns::Machine m(play.dialogs, play.generator);
  m.max_steps = kMaxSteps;
  DecodedLines lines(play.transcript);
  m.observer = &lines;
  lns::Outcome outcome;
  try {
    lns::StartUpFromBytes(m, kCaption, file, codec);
    outcome = lns::RunProgram(m);
  } catch (const lns::RunError& e) {
    outcome.ending = lns::Ending::kError;
    outcome.failure = e.failure();
    outcome.message = lns::ReportOf(kCaption, e, 0, {});
  }
  play.transcript.End(outcome, m.state);
  lines_run = m.lines_run;
  return play.out.Take();
}

lns::Value ValueOf(const lns::per_step::Value& v) {
  using K = lns::per_step::Kind;
  switch (v.kind()) {
    case K::kEmpty:
      return lns::Value();
    case K::kInteger16:
      return lns::Value::Integer16(v.AsInteger16());
    case K::kInteger32:
      return lns::Value::Integer32(v.AsInteger32());
    case K::kSingle:
      return lns::Value::Single(v.AsSingle());
    case K::kNumber:
      return lns::Value::Number(v.AsNumber());
    case K::kText:
      break;
  }
  return lns::Value::OfText(v.AsText());
}

std::string RunPerStep(const std::string& file, const std::string& answers, lns::Codec& codec,
                       uint64_t& lines_run) {
  Play play(answers);
  lns::per_step::Machine m(play.dialogs, play.generator);
  m.max_steps = kMaxSteps;
  PerStepLines lines(play.transcript);
  m.observer = &lines;
  lns::per_step::Outcome per_step;
  try {
    lns::per_step::StartUpFromBytes(m, kCaption, file, codec);
    per_step = lns::per_step::RunProgram(m);
  } catch (const lns::RunError& e) {
    per_step.ending = lns::per_step::Ending::kError;
    per_step.failure = e.failure();
    per_step.message = lns::per_step::ReportOf(kCaption, e, 0, {});
  }
  lns::Outcome outcome;
  outcome.ending = lns::Ending(int(per_step.ending));
  outcome.failure = per_step.failure;
  outcome.line = per_step.line;
  outcome.message = per_step.message;
  if (outcome.ending == lns::Ending::kError && outcome.failure == lns::Failure::kStepLimit) {
    // The step had raised the counter and fired the jump when its limit
    // stopped it: the line it was about to run, when it names one.
    const int count = m.form.List1.CountLines();
    int index = -1;
    try {
      index = lns::per_step::LineIndexOf(m.state.ProgramCounter);
    } catch (const lns::RunError&) {
    }
    outcome.line = index >= 0 && index < count ? index + 1 : 0;
    const lns::RunError limit(lns::Failure::kStepLimit,
                              lns::Translated(" ({1} lines run)", m.lines_run));
    lns::InEnglish english;
    outcome.message =
        lns::ReportOf(kCaption, limit, outcome.line,
                      outcome.line ? m.form.List1.LineAt(outcome.line - 1) : lns::Text());
  }
  lns::RunState state;
  for (size_t i = 0; i < state.vars.size(); ++i) state.vars[i] = ValueOf(m.state.vars[i]);
  play.transcript.End(outcome, state);
  lines_run = m.lines_run;
  return play.out.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = lns::OpenCodec("CP932");
  FuzzedDataProvider in(data, size);
  std::string shown;
  const std::string file = ScriptOf(in, shown);
  const std::string answers = AnswersOf(in);
  uint64_t decoded_lines = 0, per_step_lines = 0;
  const std::string decoded = RunDecoded(file, answers, *codec, decoded_lines);
  const std::string per_step = RunPerStep(file, answers, *codec, per_step_lines);
  Check(decoded == per_step && decoded_lines == per_step_lines,
        "the decoded run and the per-step run differ on\n" + shown + "---\n" + decoded + "---\n" +
            per_step);
  return 0;
}
