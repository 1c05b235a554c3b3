// The window that a run shows while it goes on without a dialog: its caption,
// that it is still running, the lines it has run and a Stop button.
#pragma once

#include <cstdint>
#include <string>

typedef struct HWND__* HWND;

namespace lns {

class StillRunningWindow {
 public:
  StillRunningWindow() = default;
  ~StillRunningWindow() { Hide(); }
  StillRunningWindow(const StillRunningWindow&) = delete;
  StillRunningWindow& operator=(const StillRunningWindow&) = delete;

  /// Shows the window (captioned `caption`) or updates its count, then
  /// handles the messages waiting for this thread; true once Stop was pressed.
  bool Show(const std::wstring& caption, uint64_t lines_run);

  /// Destroys the window, when it is shown.
  void Hide();

 private:
  void Create(const std::wstring& caption);

  HWND window_ = nullptr;
  HWND count_ = nullptr;  // the line with the lines run
  HWND stop_ = nullptr;
  void* font_ = nullptr;  // the message font, owned
  bool stop_pressed_ = false;
};

}  // namespace lns
