// The script chooser on Windows: the common Open dialog (GetOpenFileNameW),
// which needs no COM apartment.
#include "ui/win32/script_chooser.h"

#include <windows.h>

#include <commdlg.h>

#include <vector>

namespace lns {

namespace {

// Pairs of a name and its patterns, each ending in U+0000, the whole list in two.
constexpr wchar_t kFilters[] =
    L"Scripts and text sources (*.LNS, *.txt)\0*.LNS;*.txt\0All files (*.*)\0*.*\0";

}  // namespace

std::optional<std::wstring> ChooseScriptFile(const std::wstring& title) {
  std::vector<wchar_t> path(32768, L'\0');  // as long as a Windows path can be
  OPENFILENAMEW chooser{};
  chooser.lStructSize = sizeof chooser;
  chooser.lpstrFilter = kFilters;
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
