// The command's operating system pieces on Windows: the executable's own
// name, the wide command line, wide file names and the console.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <iterator>

#include "base/path_text.h"
#include "base/stop_request.h"
#include "base/utf16.h"
#include "cli/platform.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

std::string Utf8OfWide(const wchar_t* wide, size_t size) {
  return ToUtf8(FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide), size)));
}

std::wstring WideOfUtf8(const std::string& utf8) {
  const std::u16string units = ToUtf16(FromUtf8(utf8));
  return std::wstring(units.begin(), units.end());
}

// The full path of the running executable, however long it is.
std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return L"lns.exe";
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool LeadsSomewhere(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return LeadsSomewhere(which) && GetConsoleMode(GetStdHandle(which), &mode);
}

UINT console_code_page = 0;

void RestoreConsoleCodePage() {
  SetConsoleOutputCP(console_code_page);
}

// Everything the program writes is UTF-8; a console shows it as such only
// while its output code page is UTF-8, and the console is the user's, so its
// own code page comes back when the program ends.
void ConsoleShowsUtf8(bool attached) {
  if (!attached && !IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
  console_code_page = GetConsoleOutputCP();
  if (console_code_page == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  std::atexit(RestoreConsoleCodePage);
}

}  // namespace

std::string ProgramBaseName(const char*) {
  // argv[0] is whatever the starter passed; the executable's file is what the
  // user renamed, and it decides the script and the caption.
  return Utf8Of(std::filesystem::path(ModulePath()).stem());
}

std::string CommandName() {
  return Utf8Of(std::filesystem::path(ModulePath()).filename());
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The C runtime's argv is in the ANSI code page; the wide command line
  // carries every file name exactly.
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8OfWide(wide[i], wcslen(wide[i])));
  LocalFree(wide);
  return args;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return _wfopen(WideOfUtf8(path).c_str(), WideOfUtf8(mode).c_str());
}

size_t ReadStandardInput(char* out, size_t n) {
  for (;;) {
    const int got = _read(0, out, unsigned(n));
    if (got >= 0) return size_t(got);
    if (errno == EINTR) continue;
    WriteToStandardError(std::string("lns: cannot read standard input: ") + std::strerror(errno) +
                         "\n");
    return 0;
  }
}

bool StandardInputWaiting() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  switch (GetFileType(in)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A pipe whose writer is gone has its end to give.
      return !PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    default:
      return false;
  }
}

std::string RunningProgramPath() {
  const std::wstring path = ModulePath();
  return Utf8OfWide(path.data(), path.size());
}

bool IsStandardInput(const std::string& path) {
  const HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  const bool same = GetFileInformationByHandle(file, &a) &&
                    GetFileInformationByHandle(GetStdHandle(STD_INPUT_HANDLE), &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(file);
  return same;
}

std::string RedirectedAnswersEncoding() {
  const DWORD type = GetFileType(GetStdHandle(STD_INPUT_HANDLE));
  if (type != FILE_TYPE_PIPE && type != FILE_TYPE_DISK) return "";
  const UINT console = GetConsoleCP();
  const UINT code_page = console != 0 ? console : GetOEMCP();
  return code_page == CP_UTF8 ? "" : "CP" + std::to_string(code_page);
}

bool CanReadAgain(std::FILE* file) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) == FILE_TYPE_DISK;
}

bool SeekTo(std::FILE* file, uint64_t offset) {
  return _fseeki64(file, int64_t(offset), SEEK_SET) == 0;
}

namespace {

// The file that a signal removes: a fixed buffer, as the handler may use no
// allocation.
wchar_t file_removed_on_signal[32768];

void RemoveFileAndExit(int signal_number) {
  if (file_removed_on_signal[0] != L'\0') DeleteFileW(file_removed_on_signal);
  _exit(128 + signal_number);
}

// When the first Ctrl+C or Ctrl+Break came (GetTickCount64), 0 before.
std::atomic<ULONGLONG> first_stop_at{0};

// Runs on a thread of its own that the console starts.
BOOL WINAPI StopHandler(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  const ULONGLONG now = GetTickCount64();
  ULONGLONG first = 0;
  if (first_stop_at.compare_exchange_strong(first, now)) {
    // The first: the run stops and writes its end record, however many more come while it does.
    if (StopRequested() == 0) RequestStop(SIGINT);
    return TRUE;
  }
  // One that comes after the grace ends the program: the run did not stop.
  return now - first < ULONGLONG(kStopGraceMilliseconds) ? TRUE : FALSE;
}

// Whether standard error leads to a console or where the starter put it.
bool standard_error_seen = true;

}  // namespace

void RemoveFileOnSignal(const std::string& path) {
  const std::wstring wide = WideOfUtf8(path);
  const size_t n = std::min(wide.size(), std::size(file_removed_on_signal) - 1);
  std::wmemcpy(file_removed_on_signal, wide.data(), n);
  file_removed_on_signal[n] = L'\0';
  for (int s : {SIGINT, SIGTERM}) std::signal(s, RemoveFileAndExit);
}

void StopOnSignals() {
  SetConsoleCtrlHandler(StopHandler, TRUE);
}

void PrepareStandardStreams() {
  // A desktop program gets no console of its own. Streams redirected by the
  // starter (a pipe, a file) are used as they are; the others go to the
  // console of the process that started the program, when there is one.
  const bool in = LeadsSomewhere(STD_INPUT_HANDLE);
  const bool out = LeadsSomewhere(STD_OUTPUT_HANDLE);
  const bool err = LeadsSomewhere(STD_ERROR_HANDLE);
  const bool attached = (!in || !out || !err) && AttachConsole(ATTACH_PARENT_PROCESS);
  standard_error_seen = err || attached;
  if (attached) {
    if (!in) std::freopen("CONIN$", "r", stdin);
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  ConsoleShowsUtf8(attached);
  // Transcripts and reports are the same bytes as on Unix: no CR before LF.
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    if (const int fd = _fileno(stream); fd >= 0) _setmode(fd, _O_BINARY);
  }
}

bool UserSeesStandardError() {
  return standard_error_seen;
}

void ShowUnseenReport(const std::string& report) {
  if (standard_error_seen) return;
  // Captioned with the program's name, as its dialogs are.
  MessageBoxW(nullptr, WideOfUtf8(report).c_str(),
              std::filesystem::path(ModulePath()).stem().wstring().c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

std::string MessageCatalogueDir() {
  return {};
}  // the catalogue is in the program

}  // namespace lns
