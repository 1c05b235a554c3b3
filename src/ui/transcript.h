// The run transcript: one JSON object per line, written as things happen, so
// that a run can be audited and compared as text.
#pragma once

#include <cstdio>

#include "lang/machine.h"
#include "lang/run_loop.h"
#include "ui/front_end.h"

namespace lns {

class Transcript {
 public:
  /// Writes to `out`, which stays owned by the caller; a record that cannot be
  /// written raises WriteError.
  explicit Transcript(std::FILE* out) : out_(out) {}

  void LineStarts(int number);
  void Message(const Text& caption, const Text& prompt);
  void Question(const Text& caption, const Text& prompt, bool yes);
  void Input(const Text& caption, const Text& prompt, const Text& answer);
  void End(const Outcome& outcome, const RunState& state);

 private:
  void Write(std::string record, bool flush);
  std::FILE* out_;
};

/// A dialog's kind as the transcript names it: "message", "question", "input".
const char* DialogKindName(DialogKind kind);

/// Writes a line record as each line starts (the run's --trace).
class LineRecords : public RunObserver {
 public:
  explicit LineRecords(Transcript& transcript) : transcript_(transcript) {}
  void LineStarts(int number, const Machine&) override { transcript_.LineStarts(number); }

 private:
  Transcript& transcript_;
};

/// Passes every dialog on to a front end and records it, once answered.
class RecordingDialogs : public FrontEnd {
 public:
  RecordingDialogs(FrontEnd& inner, Transcript& transcript)
      : inner_(inner), transcript_(transcript) {}

  int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) override;
  Text ShowInputBox(const Text& prompt, const Text& caption) override;
  void ShowErrorReport(const Text& caption, const std::string& report) override {
    inner_.ShowErrorReport(caption, report);
  }

 private:
  FrontEnd& inner_;
  Transcript& transcript_;
};

}  // namespace lns
