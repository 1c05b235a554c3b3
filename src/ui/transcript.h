// The run transcript: one JSON object per line, written as things happen, so
// that a run can be audited and compared as text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "lang/machine.h"
#include "lang/run_loop.h"

namespace lns {

/// Where a transcript's records go: each record written whole, and flushed
/// where its reader must have it at once. A write or a flush that fails raises
/// WriteError naming the stream, which stops the run.
class TranscriptSink {
 public:
  virtual ~TranscriptSink() = default;
  /// Writes all of `bytes`.
  virtual void Write(std::string_view bytes) = 0;
  /// Hands on everything written so far.
  virtual void Flush() = 0;
};

/// The records written to a stream (not owned), every write and flush checked
/// as ui/checked_output checks them.
class StreamSink : public TranscriptSink {
 public:
  explicit StreamSink(std::FILE* out) : out_(out) {}
  void Write(std::string_view bytes) override;
  void Flush() override;

 private:
  std::FILE* out_;
};

/// The records kept in memory, for a caller that hands them on itself (a web
/// page's run); nothing here fails.
class HeldRecords : public TranscriptSink {
 public:
  void Write(std::string_view bytes) override { text_.append(bytes); }
  void Flush() override {}
  /// What has been written since the last Take.
  std::string Take() { return std::exchange(text_, {}); }

 private:
  std::string text_;
};

class Transcript {
 public:
  /// Writes to `sink`, which stays owned by the caller; a record that cannot
  /// be written raises WriteError.
  explicit Transcript(TranscriptSink& sink) : sink_(sink) {}

  void LineStarts(int number);
  /// The record of `dialog`, captioned `caption`, answered `answer`.
  void Dialog(const Text& caption, const DialogRequest& dialog, const DialogAnswer& answer);
  void End(const Outcome& outcome, const RunState& state);

 private:
  void Write(std::string record);
  TranscriptSink& sink_;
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

/// Writes a dialog record as each dialog's line takes its answer.
class DialogRecords : public DialogObserver {
 public:
  explicit DialogRecords(Transcript& transcript) : transcript_(transcript) {}
  void DialogAnswered(const DialogRequest& dialog, const DialogAnswer& answer,
                      const Machine& m) override {
    transcript_.Dialog(m.state.AppTitle, dialog, answer);
  }

 private:
  Transcript& transcript_;
};

}  // namespace lns
