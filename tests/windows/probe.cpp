// A helper for the Windows tests, run under Wine beside lns.exe; it prints
// what a user would see, as UTF-8:
//   probe console OUT_FILE        the characters the console shows, one line per row
//                                 (trailing blanks cut), written to OUT_FILE
//   probe version EXE BLOCK NAME  the version information's string NAME in the
//                                 language block BLOCK (040904B0, 041104B0)
//   probe box TITLE               the input box captioned TITLE: "prompt KIND LINES X Y W H
//                                 LENGTH" (KIND static or scrolling, LINES the lines its
//                                 text takes, then its place on the screen and the UTF-16
//                                 units it holds), then
//                                 "ok X Y" (the middle of its OK button) and
//                                 "screen W H" (the work area)
//   probe text TITLE              the text of the message box captioned TITLE
//   probe open FILE               opens FILE as Explorer does from the associations under
//                                 HKEY_CURRENT_USER\Software\Classes (FILE's extension, its
//                                 type, that type's open command with %1 as FILE), waits for the
//                                 program and exits with its status; 3 when nothing opens FILE
//   probe start COMMAND_LINE      runs COMMAND_LINE as Explorer or a shortcut starts a program:
//                                 no console to attach to and no standard handles; waits for it
//                                 and exits with its status
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

int Fail(const char* what) {
  std::fprintf(stderr, "probe: %s failed (error %lu)\n", what, GetLastError());
  return 1;
}

int ConsoleText(const wchar_t* out_path) {
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
    return Fail("opening the console");
  }
  std::string text;
  std::vector<wchar_t> row(size_t(info.dwSize.X));
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(console, row.data(), DWORD(row.size()), COORD{0, y}, &read)) {
      return Fail("ReadConsoleOutputCharacterW");
    }
    std::wstring line(row.data(), read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += Utf8(line) + "\n";
  }
  FILE* out = _wfopen(out_path, L"wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
    return Fail("writing the output file");
  }
  return 0;
}

int VersionString(const wchar_t* exe, const wchar_t* block, const wchar_t* name) {
  DWORD ignored = 0;
  std::vector<char> data(GetFileVersionInfoSizeW(exe, &ignored));
  if (data.empty() || !GetFileVersionInfoW(exe, 0, DWORD(data.size()), data.data())) {
    return Fail("GetFileVersionInfoW");
  }
  const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
  wchar_t* value = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &size)) {
    return Fail("VerQueryValueW");
  }
  std::printf("%s\n", Utf8(std::wstring(value, size > 0 ? size - 1 : 0)).c_str());
  return 0;
}

// The lines `text` takes at `width` pixels in the message-box font, broken as
// a static control breaks them. (The box's own font is its process's.)
int MessageFontLines(const std::wstring& text, int width) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  TEXTMETRICW line;
  GetTextMetricsW(dc, &line);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return (r.bottom + line.tmHeight - 1) / line.tmHeight;
}

int Box(const wchar_t* title) {
  HWND box = nullptr;
  for (int tries = 0; !box && tries < 200; ++tries) {
    box = FindWindowW(L"#32770", title);
    if (!box) Sleep(50);
  }
  if (!box) return Fail("finding the box");
  const HWND prompt = GetDlgItem(box, 100), ok = GetDlgItem(box, IDOK);
  if (!prompt || !ok) return Fail("finding the prompt and OK");
  // WM_GETTEXT, as GetWindowTextW reads another process's edit control as empty.
  std::wstring text(size_t(SendMessageW(prompt, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(size_t(SendMessageW(prompt, WM_GETTEXT, text.size(), LPARAM(text.data()))));
  wchar_t kind[32] = L"";
  GetClassNameW(prompt, kind, 32);
  const bool scrolling = _wcsicmp(kind, L"Edit") == 0;
  RECT client;
  GetClientRect(prompt, &client);
  const int lines = scrolling ? int(SendMessageW(prompt, EM_GETLINECOUNT, 0, 0))
                              : MessageFontLines(text, client.right);
  RECT p, o, work;
  GetWindowRect(prompt, &p);
  GetWindowRect(ok, &o);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  std::printf("prompt %s %d %ld %ld %ld %ld %zu\n", scrolling ? "scrolling" : "static", lines,
              p.left, p.top, p.right - p.left, p.bottom - p.top, text.size());
  std::printf("ok %ld %ld\n", (o.left + o.right) / 2, (o.top + o.bottom) / 2);
  std::printf("screen %ld %ld\n", work.right - work.left, work.bottom - work.top);
  return 0;
}

// A window found by its exact caption (any class), waiting up to 10 s.
HWND WindowCaptioned(const wchar_t* title) {
  HWND window = nullptr;
  for (int tries = 0; !window && tries < 200; ++tries) {
    window = FindWindowW(nullptr, title);
    if (!window) Sleep(50);
  }
  return window;
}

int MessageText(const wchar_t* title) {
  const HWND box = WindowCaptioned(title);
  const HWND text = box ? GetDlgItem(box, 0xFFFF) : nullptr;  // a message box's text
  if (!text) return Fail("finding the message box's text");
  std::wstring shown(size_t(SendMessageW(text, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  shown.resize(size_t(SendMessageW(text, WM_GETTEXT, shown.size(), LPARAM(shown.data()))));
  std::printf("%s\n", Utf8(shown).c_str());
  return 0;
}

// The default value of HKEY_CURRENT_USER\Software\Classes\KEY.
std::wstring ClassesValue(const std::wstring& key) {
  const std::wstring path = L"Software\\Classes\\" + key;
  wchar_t value[1024] = L"";
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

// Starts `command` with neither a console nor standard handles, as Explorer
// starts a program; waits for it and returns its exit status.
int StartAsExplorer(std::wstring command) {
  FreeConsole();  // so that the program finds no console of its starter to attach to
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // and every one of them null
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      nullptr, &startup, &process)) {
    return Fail("CreateProcessW");
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return int(status);
}

int Open(const wchar_t* file) {
  const std::wstring name = file;
  const size_t dot = name.rfind(L'.');
  const std::wstring type = dot == std::wstring::npos ? L"" : ClassesValue(name.substr(dot));
  std::wstring command = type.empty() ? L"" : ClassesValue(type + L"\\shell\\open\\command");
  if (command.empty()) {
    std::fprintf(stderr, "probe: nothing opens %s\n", Utf8(name).c_str());
    return 3;
  }
  const size_t at = command.find(L"%1");
  if (at != std::wstring::npos) command.replace(at, 2, name);
  return StartAsExplorer(command);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring what = argc > 1 ? argv[1] : L"";
  if (what == L"console" && argc == 3) return ConsoleText(argv[2]);
  if (what == L"version" && argc == 5) return VersionString(argv[2], argv[3], argv[4]);
  if (what == L"box" && argc == 3) return Box(argv[2]);
  if (what == L"text" && argc == 3) return MessageText(argv[2]);
  if (what == L"open" && argc == 3) return Open(argv[2]);
  if (what == L"start" && argc == 3) return StartAsExplorer(argv[2]);
  std::fprintf(stderr,
               "usage: probe console OUT_FILE | probe version EXE BLOCK NAME | probe box TITLE | "
               "probe text TITLE | probe open FILE | probe start COMMAND_LINE\n");
  return 2;
}
