// Replacing a file whole on Windows: the temporary file made with CREATE_NEW
// and kept open unshared while its writer lives (so that it cannot be
// deleted as a leftover); the steps that must not interleave with another
// replacement of the same target done while holding a lock file beside it,
// created with CREATE_NEW and deleted when it is closed (also when the
// process is killed); the target replaced with MoveFileExW.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/path_text.h"
#include "base/windows_error.h"
#include "cli/file_replacement.h"
#include "cli/platform.h"
#include "cli/temporary_file_names.h"

namespace lns {

namespace fs = std::filesystem;

namespace {

// What a file is, to tell whether it was replaced or changed meanwhile.
struct Identity {
  bool exists = false;
  BY_HANDLE_FILE_INFORMATION info{};

  bool SameFileAs(const Identity& o) const {
    if (exists != o.exists) return false;
    return !exists ||
           (info.dwVolumeSerialNumber == o.info.dwVolumeSerialNumber &&
            info.nFileIndexHigh == o.info.nFileIndexHigh &&
            info.nFileIndexLow == o.info.nFileIndexLow &&
            info.nFileSizeHigh == o.info.nFileSizeHigh &&
            info.nFileSizeLow == o.info.nFileSizeLow &&
            info.ftLastWriteTime.dwLowDateTime == o.info.ftLastWriteTime.dwLowDateTime &&
            info.ftLastWriteTime.dwHighDateTime == o.info.ftLastWriteTime.dwHighDateTime);
  }
};

Identity IdentityOf(const fs::path& path) {
  Identity identity;
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return identity;
  identity.exists = GetFileInformationByHandle(file, &identity.info) != 0;
  CloseHandle(file);
  return identity;
}

// The lock of one target: a file beside it that only one process can have
// made at a time, gone when it is closed. A lock that cannot be had within
// about ten seconds (a file of that name that is no lock) is gone without.
class TargetLock {
 public:
  explicit TargetLock(const fs::path& path) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
      lock_ = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (lock_ != INVALID_HANDLE_VALUE) return;
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED &&
          error != ERROR_SHARING_VIOLATION) {
        return;  // a folder where no lock can be made
      }
      Sleep(5);
    }
  }
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;
  ~TargetLock() {
    if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
  }

 private:
  HANDLE lock_ = INVALID_HANDLE_VALUE;
};

}  // namespace

struct FileReplacement::Native : WrittenFile {
  Identity before;                // what it was when the replacement began
  std::FILE* in_place = nullptr;  // a device written to in place
  HANDLE file = INVALID_HANDLE_VALUE;
  fs::path temporary;   // empty when written in place
  std::string pending;  // written, not yet handed to the file

  fs::path LockPath() const {
    return folder / PathFromUtf8(TemporaryNamePrefix(target_name) + "lns-lock");
  }

  // Removes the temporary files of the target that no live writer holds open.
  void RemoveLeftovers() const {
    const std::string prefix = TemporaryNamePrefix(target_name);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder / PathFromUtf8(prefix + "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const fs::path name(found.cFileName);
      if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
          !IsTemporaryName(Utf8Of(name), prefix)) {
        continue;
      }
      DeleteFileW((folder / name).c_str());  // fails for one that is open: its writer lives
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }

  // Makes the temporary file; the Windows error when it cannot.
  DWORD MakeTemporary() {
    const std::string prefix = TemporaryNamePrefix(target_name);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path path = folder / PathFromUtf8(RandomTemporaryName(prefix));
      file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
        return error;
      }
      temporary = path;
      RemoveFileOnSignal(Utf8Of(temporary));
      return 0;
    }
    return ERROR_FILE_EXISTS;
  }

  // Hands what is pending to the file; the Windows error when it cannot.
  DWORD Drain() {
    size_t done = 0;
    while (done < pending.size()) {
      DWORD wrote = 0;
      const DWORD n = DWORD(std::min<size_t>(pending.size() - done, 1 << 20));
      if (!WriteFile(file, pending.data() + done, n, &wrote, nullptr)) return GetLastError();
      done += wrote;
    }
    pending.clear();
    return 0;
  }

  void Discard() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (temporary.empty()) return;
    DeleteFileW(temporary.c_str());
    temporary.clear();
    RemoveFileOnSignal({});
  }
};

FileReplacement::FileReplacement(const fs::path& out) : out_(out), native_(new Native) {
  static_cast<WrittenFile&>(*native_) = WrittenFileOf(out);
  native_->before = IdentityOf(native_->target);
}

FileReplacement::~FileReplacement() {
  Native& n = *native_;
  if (n.in_place) std::fclose(n.in_place);
  n.Discard();
}

bool FileReplacement::Open(std::string& why) {
  Native& n = *native_;
  std::error_code ec;
  const fs::file_status status = fs::status(n.target, ec);
  if (fs::is_directory(status)) return Failed(std::strerror(EISDIR), why);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device is written to, never replaced.
    n.in_place = OpenFile(Utf8Of(n.target), "wb");
    return n.in_place ? true : Failed(std::strerror(errno), why);
  }
  const TargetLock lock(n.LockPath());
  n.RemoveLeftovers();
  if (const DWORD error = n.MakeTemporary()) return Failed(ReasonOfWindowsError(error), why);
  return true;
}

bool FileReplacement::Write(std::string_view bytes, std::string& why) {
  Native& n = *native_;
  if (n.in_place) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), n.in_place) == bytes.size()) return true;
    return Failed(std::strerror(errno), why);
  }
  n.pending.append(bytes);
  if (n.pending.size() < (1 << 16)) return true;
  const DWORD error = n.Drain();
  return error == 0 ? true : Failed(ReasonOfWindowsError(error), why);
}

bool FileReplacement::Commit(std::string& why) {
  Native& n = *native_;
  if (n.in_place) {
    const int closed = std::fclose(n.in_place);
    n.in_place = nullptr;
    return closed == 0 ? true : Failed(std::strerror(errno), why);
  }
  if (const DWORD error = n.Drain()) return Failed(ReasonOfWindowsError(error), why);
  if (!FlushFileBuffers(n.file)) return Failed(ReasonOfWindowsError(GetLastError()), why);
  const TargetLock lock(n.LockPath());
  if (!IdentityOf(n.target).SameFileAs(n.before)) {
    return Failed(Tr("another program replaced or changed it while lns wrote it; it is left as "
                     "that program made it"),
                  why);
  }
  CloseHandle(n.file);
  n.file = INVALID_HANDLE_VALUE;
  if (!MoveFileExW(n.temporary.c_str(), n.target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed(ReasonOfWindowsError(GetLastError()), why);
  }
  n.temporary.clear();
  RemoveFileOnSignal({});
  return true;
}

}  // namespace lns
