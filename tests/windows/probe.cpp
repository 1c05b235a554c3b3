// A helper for the Windows tests, run under Wine beside lns.exe; it prints
// what a user would see, as UTF-8:
//   probe console OUT_FILE        the characters the console shows, one line per row
//                                 (trailing blanks cut), written to OUT_FILE
//   probe version EXE BLOCK NAME  the version information's string NAME in the
//                                 language block BLOCK (040904B0, 041104B0)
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring what = argc > 1 ? argv[1] : L"";
  if (what == L"console" && argc == 3) return ConsoleText(argv[2]);
  if (what == L"version" && argc == 5) return VersionString(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: probe console OUT_FILE | probe version EXE BLOCK NAME\n");
  return 2;
}
