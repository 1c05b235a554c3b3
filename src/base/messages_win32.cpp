// Messages on Windows: the Japanese catalogue compiled into the program,
// chosen by the user's UI language, or by the code a caller gives.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "base/embedded_catalogue.h"
#include "base/messages.h"
#include "base/utf16.h"
#include "base/windows_error.h"

namespace lns {

void UseUserLanguage(const std::string&) {
  UseJapaneseCatalogue(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE);
}

namespace {

// The system's error code that the C library's error number stands for; 0
// for one that has none (EISDIR, which lns sets itself).
DWORD SystemErrorOf(int error_number) {
  switch (error_number) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EPIPE:
      return ERROR_NO_DATA;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EIO:
      return ERROR_IO_DEVICE;
    default:
      return 0;
  }
}

// The system's text for an error code in the user's language, without the
// line end and the full stop that close it; empty when it has none.
std::string SystemText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || !text) return {};
  std::u16string units(reinterpret_cast<const char16_t*>(text), length);
  LocalFree(text);
  while (!units.empty() &&
         (units.back() == u'\r' || units.back() == u'\n' || units.back() == u' ' ||
          units.back() == u'.' || units.back() == u'\u3002')) {
    units.pop_back();
  }
  return ToUtf8(FromUtf16(units));
}

}  // namespace

std::string ShownReasonOfWindowsError(DWORD error) {
  if (UsingJapaneseCatalogue()) {
    std::string text = SystemText(error);
    if (!text.empty()) return text;
  }
  return ReasonOfWindowsError(error);
}

std::string SystemReasonText(int error_number) {
  // Within an English sentence the C library's English words; within one in
  // the user's language, the system's own.
  if (UsingJapaneseCatalogue()) {
    if (const DWORD code = SystemErrorOf(error_number)) {
      std::string text = SystemText(code);
      if (!text.empty()) return text;
    }
  }
  return std::strerror(error_number);
}

void UseLanguage(std::string_view code) {
  UseJapaneseCatalogue(NamesJapanese(code));
}

}  // namespace lns
