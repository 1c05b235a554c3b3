// The watch over a desktop run: once the run has gone kQuietTime without a
// dialog, the front end's still-running window shows the lines run, and its
// Stop button asks the run to stop as Ctrl+C does.
//
// The run has one thread, and between dialogs no toolkit loop runs. The watch
// is told of every line (it is the run's observer) and looks at the clock
// every kLinesBetweenLooks lines; once the window is shown it hands the front
// end its turn every kRefresh, on the run's own thread, where every other
// window of the front end lives. Batch and terminal runs have no watch.
#pragma once

#include <chrono>
#include <cstdint>

#include "lang/machine.h"
#include "ui/front_end.h"

namespace lns {

class StillRunningWatch : public RunObserver {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kQuietTime = std::chrono::seconds(3);
  static constexpr Clock::duration kRefresh = std::chrono::milliseconds(50);
  static constexpr uint64_t kLinesBetweenLooks = 4096;

  /// Watches a run on `front_end` whose dialogs are captioned `caption`;
  /// `next` (may be null) is told of each line too.
  StillRunningWatch(FrontEnd& front_end, const Text& caption, RunObserver* next);

  void LineStarts(int number, const Machine& m) override;

  /// A dialog opens: the window goes.
  void DialogOpens();
  /// A dialog was answered: the quiet time starts again.
  void DialogClosed();
  /// The run has ended: the window goes.
  void RunEnded();

 private:
  void Look();

  FrontEnd& front_end_;
  const Text& caption_;
  RunObserver* next_;
  uint64_t lines_run_ = 0;
  uint64_t lines_ = 0;  // lines since the last look
  Clock::time_point quiet_since_;
  Clock::time_point next_turn_;  // when the window is next refreshed
  bool shown_ = false;
};

/// A front end whose dialogs each take the still-running window away while
/// they are open and start the quiet time again once answered.
class WatchedDialogs : public FrontEnd {
 public:
  WatchedDialogs(FrontEnd& inner, StillRunningWatch& watch) : inner_(inner), watch_(watch) {}

  int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) override;
  Text ShowInputBox(const Text& prompt, const Text& caption) override;
  void ShowErrorReport(const Text& caption, const std::string& report) override;

 private:
  FrontEnd& inner_;
  StillRunningWatch& watch_;
};

}  // namespace lns
