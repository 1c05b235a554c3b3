// The reason for a Windows error, in the words the Unix build uses where
// there is one (so that reports read the same on both), else Windows' own.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace lns {

inline std::string ReasonOfWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    case ERROR_WRITE_PROTECT:
      return std::strerror(EROFS);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::strerror(EEXIST);
    default: {
      std::string text = std::system_category().message(int(error));
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
        text.pop_back();
      }
      return text;
    }
  }
}

}  // namespace lns

#endif
