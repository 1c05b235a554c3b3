// The window that a run shows while it goes on without a dialog: its caption,
// that it is still running, the lines it has run and a Stop button.
#pragma once

#include <cstdint>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace lns {

class StillRunningWindow {
 public:
  StillRunningWindow() = default;
  ~StillRunningWindow() { Hide(); }
  StillRunningWindow(const StillRunningWindow&) = delete;
  StillRunningWindow& operator=(const StillRunningWindow&) = delete;

  /// Shows the window (captioned `caption`, UTF-8) or updates its count, then
  /// handles the pending GTK events; true once Stop was pressed.
  bool Show(const std::string& caption, uint64_t lines_run);

  /// Destroys the window, when it is shown.
  void Hide();

 private:
  void Create(const std::string& caption);

  GtkWidget* window_ = nullptr;
  GtkWidget* count_ = nullptr;  // the label with the lines run
  bool stop_pressed_ = false;
};

}  // namespace lns
