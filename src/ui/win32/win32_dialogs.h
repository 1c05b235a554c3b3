// The Windows desktop front end: the system's own message boxes and an input
// box of our own, all modal, all text passed to Windows as UTF-16.
#pragma once

#include "ui/front_end.h"
#include "ui/win32/still_running_window.h"

namespace lns {

class Win32Dialogs : public FrontEnd {
 public:
  Win32Dialogs();

  /// MessageBoxW with OK or Yes and No; returns the button's code (6 for Yes).
  /// Raises no-answer when Windows cannot show the box. Its window menu's
  /// Stop script (also Ctrl+Q, Ctrl+Break) ends the run as Ctrl+C does.
  int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) override;

  /// A dialog of prompt, entry field, OK (the default) and Cancel; the empty
  /// text when cancelled. Raises no-answer when Windows cannot show it. Stop
  /// script as in a message box.
  Text ShowInputBox(const Text& prompt, const Text& caption) override;

  /// An error box (MB_ICONERROR) with the report.
  void ShowErrorReport(const Text& caption, const std::string& report) override;

  /// A window of its own, not modal, with the Stop button focused.
  bool ShowStillRunning(const Text& caption, uint64_t lines_run) override;
  void HideStillRunning() override;

  /// The common Open dialog, showing scripts and text sources.
  std::optional<std::string> ChooseScript(const Text& caption) override;

 private:
  StillRunningWindow still_running_;
};

}  // namespace lns
