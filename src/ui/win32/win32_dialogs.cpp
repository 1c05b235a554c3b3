// The Windows desktop front end.
#include "ui/win32/win32_dialogs.h"

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/failure.h"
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
  Fail(Failure::kNoAnswer, " (Windows could not show the dialog)");
}

// An in-memory dialog template: DLGTEMPLATE and its DLGITEMTEMPLATEs as the
// stream of 16-bit words that DialogBoxIndirectParamW reads.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& caption, short items, short cx, short cy) {
    Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT |
          DS_SETFOREGROUND);
    Dword(0);
    words_.insert(words_.end(), {WORD(items), 0, 0, WORD(cx), WORD(cy), 0, 0});  // no menu, class
    String(caption);
    words_.push_back(9);  // DS_SETFONT: point size and face; Windows picks the local UI font
    String(L"MS Shell Dlg");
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
  std::wstring prompt;
  std::wstring answer;
};

INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<InputState*>(lparam);
      // The prompt goes in here rather than in the template: a template
      // string cannot hold every text (it ends at the first NUL).
      SetDlgItemTextW(dialog, kPromptId, state->prompt.c_str());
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

// "Cancel" in the user's own language, for the two we know.
const wchar_t* CancelLabel() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE
             ? L"\u30AD\u30E3\u30F3\u30BB\u30EB"
             : L"Cancel";
}

}  // namespace

Win32Dialogs::Win32Dialogs() {
  // The manifest asks for Common Controls 6; its window classes must be
  // registered before the first dialog.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

int Win32Dialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  const UINT type = (buttons == kButtonsYesNo ? MB_YESNO : MB_OK) | MB_SETFOREGROUND;
  const int answer = MessageBoxW(nullptr, Wide(prompt).c_str(), Wide(caption).c_str(), type);
  if (answer <= 0) CannotShow();
  return answer;
}

Text Win32Dialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  // Prompt on the left with OK and Cancel beside it, the entry field below.
  DialogTemplate dialog(Wide(caption), 4, 260, 80);
  dialog.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 190, 44, kPromptId, 0x0082, L"");
  dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 58, 246, 14, kEditId, 0x0081, L"");
  dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 203, 7, 50, 14, IDOK, 0x0080, L"OK");
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 203, 25, 50, 14, IDCANCEL, 0x0080, CancelLabel());
  const std::vector<DWORD> memory = dialog.Aligned();
  InputState state{Wide(prompt), {}};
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
