// The desktop front end on GTK 3: every dialog is a modal GTK dialog run by
// gtk_dialog_run, owned by a window that is never shown.
#pragma once

#include <atomic>

#include <string>

#include "ui/front_end.h"
#include "ui/gtk/still_running_window.h"

typedef struct _GtkWidget GtkWidget;

namespace lns {

class GtkDialogs : public FrontEnd {
 public:
  /// Needs GTK initialised on an open display; a box that is open when
  /// `stop` becomes nonzero closes, and the user's Stop script in a box sets it.
  explicit GtkDialogs(std::atomic<int>& stop);
  ~GtkDialogs() override;
  GtkDialogs(const GtkDialogs&) = delete;
  GtkDialogs& operator=(const GtkDialogs&) = delete;

  /// OK only, or Yes and No with Yes the default; no icon. Closing the box or
  /// Escape on a question answers No. Stop script (or Ctrl+Q) ends the run.
  int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) override;

  /// An empty entry with OK (the default, also Enter in the entry) and Cancel;
  /// Cancel, Escape or closing the box give the empty text; Stop script (or
  /// Ctrl+Q) ends the run.
  Text ShowInputBox(const Text& prompt, const Text& caption) override;

  /// An error box with OK, captioned like the other dialogs.
  void ShowErrorReport(const Text& caption, const std::string& report) override;

  /// A window of its own, not modal, with the Stop button focused.
  bool ShowStillRunning(const Text& caption, uint64_t lines_run) override;
  void HideStillRunning() override;

  /// GTK's file chooser titled `title`, showing scripts and text sources.
  std::optional<std::string> ChooseScript(const Text& title) override;

 private:
  // Captions a dialog and runs it modally until answered; returns the response.
  int Run(GtkWidget* dialog, const Text& caption);
  // Destroys an answered dialog.
  static void Close(GtkWidget* dialog);

  std::atomic<int>& stop_;
  GtkWidget* owner_;  // the hidden window that owns every dialog
  StillRunningWindow still_running_;
};

}  // namespace lns
