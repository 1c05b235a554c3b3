// The Windows desktop front end.
#include "ui/win32/win32_dialogs.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/stop_request.h"
#include "base/utf16.h"
#include "lang/dialog_facility.h"
#include "ui/win32/script_chooser.h"

namespace lns {

namespace {

// UTF-16 for a window. Windows takes strings that end at U+0000, so that one
// is shown as its control picture, as the desktop front end on Linux does.
std::wstring Wide(const Text& text) {
  const std::u16string units = ToUtf16(text);
  std::wstring wide(units.begin(), units.end());
  for (wchar_t& c : wide) {
    if (c == 0) c = 0x2400;
  }
  return wide;
}

[[noreturn]] void CannotShow() {
  FailWith(Failure::kNoAnswer, " (Windows could not show the dialog)");
}

// An in-memory dialog template: DLGTEMPLATE and its DLGITEMTEMPLATEs as the
// stream of 16-bit words that DialogBoxIndirectParamW reads.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& caption, short items, short cx, short cy, WORD font_points,
                 const std::wstring& font_face) {
    Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT |
          DS_SETFOREGROUND);
    Dword(0);
    words_.insert(words_.end(), {WORD(items), 0, 0, WORD(cx), WORD(cy), 0, 0});  // no menu, class
    String(caption);
    words_.push_back(font_points);  // DS_SETFONT: point size and face
    String(font_face);
  }

  // One control of a predefined class (0x80 button, 0x81 edit, 0x82 static).
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD window_class,
            const std::wstring& text) {
    if (words_.size() % 2) words_.push_back(0);  // each item starts on a DWORD
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    words_.insert(words_.end(), {WORD(x), WORD(y), WORD(cx), WORD(cy), id, 0xFFFF, window_class});
    String(text);
    words_.push_back(0);  // no creation data
  }

  // The template in DWORD-aligned memory, as Windows requires.
  std::vector<DWORD> Aligned() const {
    std::vector<DWORD> out((words_.size() + 1) / 2, 0);
    std::memcpy(out.data(), words_.data(), words_.size() * sizeof(WORD));
    return out;
  }

 private:
  void Dword(DWORD d) { words_.insert(words_.end(), {LOWORD(d), HIWORD(d)}); }
  void String(const std::wstring& s) {
    words_.insert(words_.end(), s.begin(), s.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

enum : WORD { kPromptId = 100, kEditId = 101 };

struct InputState {
  std::wstring caption;
  std::wstring prompt;
  std::wstring answer;
};

// The font of message boxes, as a dialog template names it: unlike "MS Shell
// Dlg", which follows the system locale, it shows the user's own language.
struct BoxFont {
  std::wstring face = L"MS Shell Dlg";
  WORD points = 8;
};

// The fonts and sizes of title bars and message boxes; false when Windows
// does not say.
bool SystemBoxMetrics(NONCLIENTMETRICSW& metrics) {
  metrics = {};
  metrics.cbSize = sizeof metrics;
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
}

BoxFont MessageBoxFont() {
  NONCLIENTMETRICSW metrics;
  if (!SystemBoxMetrics(metrics)) return {};
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const int pixels = std::abs(metrics.lfMessageFont.lfHeight);
  return {metrics.lfMessageFont.lfFaceName, WORD(std::max(1, MulDiv(pixels, 72, dpi)))};
}

// The size `text` takes in `window`'s font, broken into lines `width` pixels
// wide as a static control breaks them (a word wider than that stays whole).
SIZE TextExtent(HWND window, HFONT font, const std::wstring& text, int width, UINT flags) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | flags);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return {r.right, r.bottom};
}

// The width a window needs for its caption to show whole in the title bar,
// beside the close button.
int CaptionWidth(HWND dialog, const std::wstring& caption) {
  NONCLIENTMETRICSW metrics;
  if (!SystemBoxMetrics(metrics)) return 0;
  const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  const int text = TextExtent(dialog, font, caption, 0, DT_SINGLELINE).cx;
  DeleteObject(font);
  return text + 2 * metrics.iCaptionWidth + 4 * GetSystemMetrics(SM_CXFRAME);
}

// A prompt too tall or too wide for the box is shown in a read-only edit
// control that breaks every word and scrolls, in place of the static one.
HWND ScrollingPrompt(HWND dialog, HWND prompt) {
  const HWND edit = CreateWindowExW(
      0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0, 0, 0,
      dialog, reinterpret_cast<HMENU>(INT_PTR(kPromptId)), GetModuleHandleW(nullptr), nullptr);
  if (!edit) return prompt;
  SendMessageW(edit, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
  SetWindowPos(edit, prompt, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // the prompt's tab place
  DestroyWindow(prompt);
  return edit;
}

// The input box's measures in pixels: its margins and buttons, the work area
// it is centred in and the frame around its client area.
struct BoxMeasures {
  int margin, button_w, button_h, gap, base_w, frame_w, frame_h;
  RECT work;
};

BoxMeasures MeasuresOf(HWND dialog) {
  RECT units{7, 50, 14, 4};  // margin, button width, button height, gap between buttons
  MapDialogRect(dialog, &units);
  RECT base{190, 0, 0, 0};  // the prompt's width for a short prompt
  MapDialogRect(dialog, &base);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongW(dialog, GWL_EXSTYLE)));
  return {int(units.left),
          int(units.top),
          int(units.right),
          int(units.bottom),
          int(base.left),
          int(frame.right - frame.left),
          int(frame.bottom - frame.top),
          monitor.rcWork};
}

// The client width: at least 300 pixels (at 96 dpi) for the whole box, and
// wide enough for its caption, within 90 % of the work area.
int ClientWidth(HWND dialog, const BoxMeasures& m, const std::wstring& caption) {
  const HDC dc = GetDC(dialog);
  const int least = MulDiv(300, GetDeviceCaps(dc, LOGPIXELSX), 96);
  ReleaseDC(dialog, dc);
  const int widest = int(m.work.right - m.work.left) * 9 / 10 - m.frame_w;
  return std::min(std::max({3 * m.margin + m.base_w + m.button_w, least - m.frame_w,
                            CaptionWidth(dialog, caption) - m.frame_w}),
                  widest);
}

// The prompt on the left with OK and Cancel beside it, the entry field
// below, and the box centred in the work area.
void PlaceControls(HWND dialog, HWND prompt, const BoxMeasures& m, int client_w, int prompt_h) {
  const int prompt_w = client_w - 3 * m.margin - m.button_w, buttons_x = prompt_w + 2 * m.margin;
  MoveWindow(prompt, m.margin, m.margin, prompt_w, prompt_h, FALSE);
  MoveWindow(GetDlgItem(dialog, IDOK), buttons_x, m.margin, m.button_w, m.button_h, FALSE);
  MoveWindow(GetDlgItem(dialog, IDCANCEL), buttons_x, m.margin + m.button_h + m.gap, m.button_w,
             m.button_h, FALSE);
  MoveWindow(GetDlgItem(dialog, kEditId), m.margin, prompt_h + 2 * m.margin,
             client_w - 2 * m.margin, m.button_h, FALSE);
  const int window_w = client_w + m.frame_w;
  const int window_h = prompt_h + 3 * m.margin + m.button_h + m.frame_h;
  MoveWindow(dialog, m.work.left + (m.work.right - m.work.left - window_w) / 2,
             m.work.top + (m.work.bottom - m.work.top - window_h) / 2, window_w, window_h, TRUE);
}

// Lays the input box out around its prompt: the prompt as tall as its lines
// up to 80 % of the work area's height for the whole box, scrolling past that
// (or when a word is wider than the box). Returns true when it scrolls.
bool FitToPrompt(HWND dialog, const InputState& state) {
  const BoxMeasures m = MeasuresOf(dialog);
  const int client_w = ClientWidth(dialog, m, state.caption);
  const int prompt_w = client_w - 3 * m.margin - m.button_w;
  HWND prompt = GetDlgItem(dialog, kPromptId);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  const SIZE needed =
      TextExtent(prompt, font, state.prompt, prompt_w, DT_WORDBREAK | DT_EXPANDTABS);
  const int tallest =
      int(m.work.bottom - m.work.top) * 8 / 10 - m.frame_h - 3 * m.margin - m.button_h;
  int prompt_h = std::max(int(needed.cy), 2 * m.button_h + m.gap);
  const bool scrolls = needed.cx > prompt_w || prompt_h > tallest;
  if (scrolls) {
    prompt = ScrollingPrompt(dialog, prompt);
    prompt_h = std::min(prompt_h, tallest);
  }
  PlaceControls(dialog, prompt, m, client_w, prompt_h);
  return scrolls;
}

// An edit control breaks lines only at CR LF; a prompt breaks them at each
// CR, LF or CR LF, as a static control does.
std::wstring EditLineEnds(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\r' && text[i] != L'\n') {
      out += text[i];
      continue;
    }
    out += L"\r\n";
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
  }
  return out;
}

INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<InputState*>(lparam);
      // The prompt goes in here rather than in the template: a template
      // string cannot hold every text (it ends at the first NUL).
      const bool scrolls = FitToPrompt(dialog, *state);
      SetDlgItemTextW(dialog, kPromptId,
                      (scrolls ? EditLineEnds(state->prompt) : state->prompt).c_str());
      SetFocus(GetDlgItem(dialog, kEditId));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        const HWND edit = GetDlgItem(dialog, kEditId);
        std::wstring text(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
        state->answer = text;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {  // also Escape and the close button
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// "Cancel" in the user's own language.
std::wstring CancelLabel() {
  return Wide(FromUtf8(Tr("Cancel")));
}

// While a script's box is open, its window menu (Alt+Space, or the title
// bar's) ends with "Stop script", which Ctrl+Q and Ctrl+Break (the key that
// breaks into a running program) choose too: the run ends there as Ctrl+C
// ends it. A stop asked for from elsewhere (a console's Ctrl+C) closes the
// box as well. Windows runs the box's modal loop itself, so hooks on the
// run's thread see the box when it is activated and the keys as they are read.
constexpr UINT kStopCommand = 0x5370;  // a window-menu command: a multiple of 16 below 0xF000
constexpr UINT_PTR kStopTimer = 0x5374;
constexpr UINT kStopLookMilliseconds = 50;  // how often an open box looks for a stop

struct WatchedBox {
  HHOOK activation = nullptr;
  HHOOK keys = nullptr;
  HWND box = nullptr;  // the box that is open, once activated
} watched;             // one box at a time, on the run's one thread

void StopAtBox(HWND box) {
  RequestStop(SIGINT);
  EndDialog(box, IDCANCEL);
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                         DWORD_PTR) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == kStopCommand) {
        StopAtBox(box);
        return 0;
      }
      break;
    case WM_TIMER:
      if (wparam != kStopTimer) break;
      if (StopRequested() != 0) EndDialog(box, IDCANCEL);
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, BoxProc, 0);
      if (watched.box == box) watched.box = nullptr;
      break;
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

// The first dialog window activated while the watch is on is the box.
LRESULT CALLBACK OnActivation(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE && !watched.box) {
    const HWND window = reinterpret_cast<HWND>(wparam);
    wchar_t window_class[16] = L"";
    GetClassNameW(window, window_class, 16);
    if (std::wcscmp(window_class, L"#32770") == 0 && SetWindowSubclass(window, BoxProc, 0, 0)) {
      watched.box = window;
      if (const HMENU menu = GetSystemMenu(window, FALSE)) {
        const std::wstring label = Wide(FromUtf8(Tr("S&top script"))) + L"\tCtrl+Q";
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kStopCommand, label.c_str());
      }
      SetTimer(window, kStopTimer, kStopLookMilliseconds, nullptr);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK OnKey(int code, WPARAM wparam, LPARAM lparam) {
  const bool pressed = (lparam & 0x80000000) == 0;
  if (code == HC_ACTION && pressed && watched.box && GetKeyState(VK_CONTROL) < 0 &&
      (wparam == 'Q' || wparam == VK_CANCEL)) {
    StopAtBox(watched.box);
    return 1;  // the key goes no further: no Q in the entry
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The watch over one box, for as long as the box is open.
class StopWatchOverBox {
 public:
  StopWatchOverBox() {
    watched.activation = SetWindowsHookExW(WH_CBT, OnActivation, nullptr, GetCurrentThreadId());
    watched.keys = SetWindowsHookExW(WH_KEYBOARD, OnKey, nullptr, GetCurrentThreadId());
  }
  ~StopWatchOverBox() {
    if (watched.activation) UnhookWindowsHookEx(watched.activation);
    if (watched.keys) UnhookWindowsHookEx(watched.keys);
    watched = {};
  }
  StopWatchOverBox(const StopWatchOverBox&) = delete;
  StopWatchOverBox& operator=(const StopWatchOverBox&) = delete;
};

}  // namespace

Win32Dialogs::Win32Dialogs() {
  // The manifest asks for Common Controls 6; its window classes must be
  // registered before the first dialog.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

int Win32Dialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  const UINT type = (buttons == kButtonsYesNo ? MB_YESNO : MB_OK) | MB_SETFOREGROUND;
  const StopWatchOverBox watch;
  const int answer = MessageBoxW(nullptr, Wide(prompt).c_str(), Wide(caption).c_str(), type);
  if (answer <= 0) CannotShow();
  return answer;
}

Text Win32Dialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  // Prompt on the left with OK and Cancel beside it, the entry field below.
  const BoxFont font = MessageBoxFont();
  DialogTemplate dialog(Wide(caption), 4, 260, 80, font.points, font.face);
  dialog.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 190, 44, kPromptId, 0x0082, L"");
  dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 58, 246, 14, kEditId, 0x0081, L"");
  dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 203, 7, 50, 14, IDOK, 0x0080, L"OK");
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 203, 25, 50, 14, IDCANCEL, 0x0080, CancelLabel());
  const std::vector<DWORD> memory = dialog.Aligned();
  InputState state{Wide(caption), Wide(prompt), {}};
  const StopWatchOverBox watch;
  const INT_PTR result = DialogBoxIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), nullptr,
      InputProc, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK && result != IDCANCEL) CannotShow();
  if (result == IDCANCEL) return Text();
  const std::u16string units(state.answer.begin(), state.answer.end());
  return FromUtf16(units);
}

void Win32Dialogs::ShowErrorReport(const Text& caption, const std::string& report) {
  MessageBoxW(nullptr, Wide(FromUtf8(report)).c_str(), Wide(caption).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool Win32Dialogs::ShowStillRunning(const Text& caption, uint64_t lines_run) {
  return still_running_.Show(Wide(caption), lines_run);
}

void Win32Dialogs::HideStillRunning() {
  still_running_.Hide();
}

std::optional<std::string> Win32Dialogs::ChooseScript(const Text& caption) {
  const std::optional<std::wstring> path = ChooseScriptFile(Wide(caption));
  if (!path) return std::nullopt;
  return ToUtf8(FromUtf16(std::u16string(path->begin(), path->end())));
}

}  // namespace lns
