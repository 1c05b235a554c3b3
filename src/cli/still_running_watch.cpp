// The watch over a desktop run.
#include "cli/still_running_watch.h"

#include <csignal>

#include "base/stop_request.h"

namespace lns {

// Counts lines as the run executes them and, on the run's own thread, shows, refreshes or hides
// the window. LineStarts leads to Look, which may request a stop. WatchedDialogs brackets each
// inner dialog with DialogOpens and DialogClosed, so time spent answering never counts as quiet.
StillRunningWatch::StillRunningWatch(FrontEnd& front_end, const Text& caption, RunObserver* next)
    : front_end_(front_end), caption_(caption), next_(next), quiet_since_(Clock::now()) {}

void StillRunningWatch::LineStarts(int number, const Machine& m) {
  if (next_) next_->LineStarts(number, m);
  ++lines_run_;
  // The clock is read on the 4096th line, not the first 4095, which keeps the cost per line low.
  if (++lines_ < kLinesBetweenLooks) return;
  lines_ = 0;
  Look();
}

void StillRunningWatch::Look() {
  const Clock::time_point now = Clock::now();
  // Hidden, the wait is 3 s from construction or the last closed dialog; shown, it is 50 ms from
  // the last turn.
  if (now < (shown_ ? next_turn_ : quiet_since_ + kQuietTime)) return;
  shown_ = true;
  next_turn_ = now + kRefresh;
  // Stop acts as Ctrl+C does: the run ends before its next line, as interrupted.
  if (front_end_.ShowStillRunning(caption_, lines_run_)) RequestStop(SIGINT);
}

void StillRunningWatch::DialogOpens() {
  RunEnded();
}

void StillRunningWatch::DialogClosed() {
  quiet_since_ = Clock::now();
  lines_ = 0;
}

void StillRunningWatch::RunEnded() {
  // Makes repeated calls harmless, as when a dialog opens before the window was shown.
  if (!shown_) return;
  front_end_.HideStillRunning();
  shown_ = false;
}

int WatchedDialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  watch_.DialogOpens();
  const int answer = inner_.ShowMessageBox(prompt, buttons, caption);
  StopWhenRequested();  // the box closed for a signal: the run ends, unanswered
  watch_.DialogClosed();
  return answer;
}

Text WatchedDialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  watch_.DialogOpens();
  Text answer = inner_.ShowInputBox(prompt, caption);
  StopWhenRequested();
  watch_.DialogClosed();
  return answer;
}

void WatchedDialogs::ShowErrorReport(const Text& caption, const std::string& report) {
  watch_.DialogOpens();
  inner_.ShowErrorReport(caption, report);
  watch_.DialogClosed();
}

}  // namespace lns
