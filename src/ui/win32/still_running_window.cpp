// The still-running window on Windows: a plain window with two lines of text
// and a Stop button, in the message font. The run does not return to a
// message loop between dialogs, so Show takes the waiting messages itself.
#include "ui/win32/still_running_window.h"

#include <windows.h>

#include <tuple>

#include "base/messages.h"
#include "base/text.h"
#include "base/utf16.h"

namespace lns {

namespace {

std::wstring Wide(std::string_view utf8) {
  const std::u16string units = ToUtf16(FromUtf8(utf8));
  return std::wstring(units.begin(), units.end());
}

std::string Utf8(const std::wstring& wide) {
  return ToUtf8(FromUtf16(std::u16string(wide.begin(), wide.end())));
}

constexpr wchar_t kClassName[] = L"LnsStillRunning";
enum : int { kStopId = IDOK, kRunningId = 100, kCountId = 101 };

// Client-area layout in pixels at 96 dots per inch.
constexpr int kWidth = 320, kHeight = 104, kMargin = 12, kLine = 20;
constexpr int kButtonWidth = 88, kButtonHeight = 26;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* pressed = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // The button, or Enter on it.
      if (LOWORD(wparam) == kStopId && pressed) *pressed = true;
      return 0;
    case WM_CLOSE:  // closing the window is pressing Stop; it stays until the run ends
      if (pressed) *pressed = true;
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(GetDlgItem(window, kStopId));
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterClassOnce() {
  static const bool registered = [] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = WindowProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = kClassName;
    return RegisterClassExW(&c) != 0;
  }();
  (void)registered;
}

// The font that message boxes use, which shows every language's text.
HFONT MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

std::wstring LinesRunText(uint64_t lines_run) {
  return Wide(Format(lines_run == 1 ? Tr("{1} line run") : Tr("{1} lines run"), lines_run));
}

}  // namespace

void StillRunningWindow::Create(const std::wstring& caption) {
  RegisterClassOnce();
  const int dpi = ScreenDpi();
  auto px = [dpi](int at96) { return MulDiv(at96, dpi, 96); };
  RECT frame{0, 0, px(kWidth), px(kHeight)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  window_ = CreateWindowExW(0, kClassName, caption.c_str(), style,
                            (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window_) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&stop_pressed_));
  // The program's own icon (resource 1) in the title bar and the taskbar, each
  // at its size; icons from a module's resources are shared and never freed.
  for (const auto& [which, width, height] :
       {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
    if (HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                 GetSystemMetrics(width), GetSystemMetrics(height), LR_SHARED)) {
      SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
  }
  auto child = [&](const wchar_t* window_class, const std::wstring& text, DWORD child_style, int x,
                   int y, int cx, int cy, int id) {
    HWND w = CreateWindowExW(
        0, window_class, text.c_str(), child_style | WS_CHILD | WS_VISIBLE, px(x), px(y), px(cx),
        px(cy), window_, reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    if (w && font_) SendMessageW(w, WM_SETFONT, WPARAM(font_), TRUE);
    return w;
  };
  font_ = MessageFont();
  const int text_width = kWidth - 2 * kMargin;
  child(L"STATIC", Wide(Format(Tr("{1} is still running"), Utf8(caption))), SS_LEFT | SS_NOPREFIX,
        kMargin, kMargin, text_width, kLine, kRunningId);
  count_ = child(L"STATIC", L"", SS_LEFT, kMargin, kMargin + kLine, text_width, kLine, kCountId);
  stop_ = child(L"BUTTON", Wide(Tr("Stop")), BS_DEFPUSHBUTTON | WS_TABSTOP,
                kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight, kButtonWidth,
                kButtonHeight, kStopId);
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  if (stop_) SetFocus(stop_);
}

bool StillRunningWindow::Show(const std::wstring& caption, uint64_t lines_run) {
  if (!window_) Create(caption);
  if (count_) SetWindowTextW(count_, LinesRunText(lines_run).c_str());
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Ctrl+Q stops, as in the script's boxes.
    if (message.message == WM_KEYDOWN && message.wParam == 'Q' && GetKeyState(VK_CONTROL) < 0) {
      stop_pressed_ = true;
      continue;
    }
    // Enter, Space and Tab act on the window's controls as in a dialog.
    if (window_ && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return stop_pressed_;
}

void StillRunningWindow::Hide() {
  if (window_) DestroyWindow(window_);
  if (font_) DeleteObject(static_cast<HFONT>(font_));
  window_ = count_ = stop_ = nullptr;
  font_ = nullptr;
}

}  // namespace lns
