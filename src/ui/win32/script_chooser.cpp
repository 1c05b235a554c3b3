// The script chooser on Windows: the common Open dialog (GetOpenFileNameW),
// which needs no COM apartment.
#include "ui/win32/script_chooser.h"

#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "base/messages.h"
#include "base/text.h"
#include "base/utf16.h"

namespace lns {

namespace {

// Pairs of a name and its patterns, each ending in U+0000, the whole list in two.
std::wstring Filters() {
  const std::u16string units = ToUtf16(FromUtf8(
      std::string(Tr("Scripts and text sources (*.LNS, *.txt)")) +
      std::string("\0*.LNS;*.txt\0", 13) + Tr("All files (*.*)") + std::string("\0*.*\0", 6)));
  return std::wstring(units.begin(), units.end()) + L'\0';
}

}  // namespace

std::optional<std::wstring> ChooseScriptFile(const std::wstring& title) {
  std::vector<wchar_t> path(32768, L'\0');  // as long as a Windows path can be
  OPENFILENAMEW chooser{};
  chooser.lStructSize = sizeof chooser;
  const std::wstring filters = Filters();
  chooser.lpstrFilter = filters.c_str();
  chooser.nFilterIndex = 1;
  chooser.lpstrFile = path.data();
  chooser.nMaxFile = DWORD(path.size());
  chooser.lpstrTitle = title.c_str();
  // The current directory stays as it was: the run's relative paths start there.
  chooser.Flags =
      OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&chooser)) return std::nullopt;  // cancelled, or no chooser at all
  return std::wstring(path.data());
}

}  // namespace lns
