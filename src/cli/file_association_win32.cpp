// The .LNS file association on Windows, under HKEY_CURRENT_USER.
#include "cli/file_association.h"

#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <string>

#include "base/messages.h"
#include "base/path_text.h"
#include "base/utf16.h"
#include "ui/checked_output.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kClasses[] = L"Software\\Classes\\";
constexpr wchar_t kType[] = L"lns.script";  // the file type that .LNS files are
constexpr wchar_t kExtension[] = L".LNS";

std::string Utf8(const std::wstring& wide) {
  return ToUtf8(FromUtf16(std::u16string(wide.begin(), wide.end())));
}

// The system's own words for a registry failure.
std::string WindowsReason(LSTATUS status) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, DWORD(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = n ? std::wstring(text, n) : L"error " + std::to_wstring(status);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                             reason.back() == L' ' || reason.back() == L'.')) {
    reason.pop_back();
  }
  return Utf8(reason);
}

// The running program's full path.
fs::path ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return fs::path(path.substr(0, n));
    path.resize(path.size() * 2);
  }
}

// Sets the value `name` (empty: the key's default) of HKCU\Software\Classes\KEY.
// Says why and returns false when the registry refuses.
bool SetValue(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  const std::wstring path = kClasses + key;
  const LSTATUS status =
      RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name.empty() ? nullptr : name.c_str(),
                      REG_SZ, value.c_str(), DWORD((value.size() + 1) * sizeof(wchar_t)));
  if (status == ERROR_SUCCESS) return true;
  WriteToStandardError("lns: " +
                       Format(Tr("cannot write the registry key {1}: {2}"), "HKCU\\" + Utf8(path),
                              WindowsReason(status)) +
                       "\n");
  return false;
}

// Removes HKCU\Software\Classes\KEY with everything under it; a key that is
// not there is no failure.
bool DeleteTree(const std::wstring& key) {
  const std::wstring path = kClasses + key;
  const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());  // RegDeleteTreeW leaves the key itself
    return true;
  }
  WriteToStandardError("lns: " +
                       Format(Tr("cannot remove the registry key {1}: {2}"), "HKCU\\" + Utf8(path),
                              WindowsReason(status)) +
                       "\n");
  return false;
}

// The default value of HKCU\Software\Classes\KEY; empty when there is none.
std::wstring DefaultValue(const std::wstring& key) {
  const std::wstring path = kClasses + key;
  wchar_t value[256] = L"";
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

// Removes HKCU\PATH when nothing is left in it: no value and no key.
void DeleteKeyWhenEmpty(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  DWORD subkeys = 1, values = 1;
  const bool read = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                     &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (read && subkeys == 0 && values == 0) RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

// Explorer reads the associations again.
void TellExplorer() {
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

// The open command that runs `program` with the file.
std::wstring OpenCommand(const fs::path& program) {
  return L"\"" + program.wstring() + L"\" \"%1\"";
}

// Writes the association of .LNS files with `program`; false (said why) when
// the registry refuses.
bool Associate(const fs::path& program) {
  const std::wstring type = kType;
  const std::wstring command = OpenCommand(program);
  const std::wstring applications = L"Applications\\lns.exe";
  const bool written =
      SetValue(type, L"", L"LNS script") &&
      SetValue(type + L"\\DefaultIcon", L"", L"\"" + program.wstring() + L"\",0") &&
      SetValue(type + L"\\shell\\open\\command", L"", command) && SetValue(kExtension, L"", type) &&
      SetValue(std::wstring(kExtension) + L"\\OpenWithProgids", type, L"") &&
      SetValue(applications + L"\\shell\\open\\command", L"", command) &&
      SetValue(applications + L"\\SupportedTypes", kExtension, L"");
  if (written) TellExplorer();
  return written;
}

// Where lns keeps the user's No to the offer.
constexpr wchar_t kSettings[] = L"Software\\lns";
constexpr wchar_t kDeclined[] = L"DeclinedScriptFiles";

}  // namespace

void OfferScriptFiles() {
  const fs::path program = ModulePath();
  if (DefaultValue(kExtension) == kType &&
      DefaultValue(std::wstring(kType) + L"\\shell\\open\\command") == OpenCommand(program)) {
    return;  // they open with this program already
  }
  DWORD declined = 0, size = sizeof declined;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettings, kDeclined, RRF_RT_REG_DWORD, nullptr, &declined,
                   &size) == ERROR_SUCCESS &&
      declined != 0) {
    return;
  }
  const std::u16string question = ToUtf16(FromUtf8(
      Tr("Open .LNS scripts with lns.exe when you double-click them?\n\nThis is for you alone, "
         "and lnsc.exe --unregister undoes it.")));
  const int answer = MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(question.c_str()),
                                 L"lns", MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND);
  if (answer == IDYES) {
    Associate(program);
  } else if (answer == IDNO) {
    const DWORD yes = 1;
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettings, kDeclined, REG_DWORD, &yes, sizeof yes);
  }
}

int RegisterScriptFiles() {
  const fs::path desktop_program = ModulePath().parent_path() / L"lns.exe";
  std::error_code ec;
  if (!fs::is_regular_file(desktop_program, ec)) {
    WriteToStandardError(
        "lns: " +
        Format(Tr("cannot register .LNS files: {1} is not there"), Utf8Of(desktop_program)) + "\n");
    return 1;
  }
  if (!Associate(desktop_program)) return 1;
  WriteOut(stdout, Format(Tr("lns: .LNS files now open with {1} (for this user)"),
                          Utf8Of(desktop_program)) +
                       "\n");
  return 0;
}

int UnregisterScriptFiles() {
  bool removed = DeleteTree(kType) && DeleteTree(L"Applications\\lns.exe");
  const std::wstring extension = std::wstring(kClasses) + kExtension;
  // Nothing of lns is left: the user's No to the offer goes too.
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettings);
  RegDeleteKeyW(HKEY_CURRENT_USER, kSettings);
  // The extension keeps whatever else another program put there.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, (extension + L"\\OpenWithProgids").c_str(), kType);
  DeleteKeyWhenEmpty(extension + L"\\OpenWithProgids");
  if (DefaultValue(kExtension) == kType) {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, extension.c_str(), nullptr);
    removed = removed && (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND);
  }
  DeleteKeyWhenEmpty(extension);
  if (!removed) return 1;
  TellExplorer();
  WriteOut(stdout, std::string(Tr("lns: .LNS files no longer open with lns.exe")) + "\n");
  return 0;
}

}  // namespace lns
