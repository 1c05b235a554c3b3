// Whole regular files, read with a cap.
#include "base/regular_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>

#include "base/windows_error.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lns {

namespace {

std::string LargerThan(uint64_t most) {
  return "it is larger than " + std::to_string(most) + " bytes";
}

#ifdef _WIN32

// Lets a unique_ptr<void> own the handle, so that every return after the open closes it.
struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};

#endif

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, uint64_t most,
                                           std::string& bytes) {
  // Cleared before anything can fail, so the caller's old contents never pass for the file's; a
  // failure midway still leaves the part read so far.
  bytes.clear();
#ifdef _WIN32
  const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Tested before the unique_ptr takes the handle: a failed open gives INVALID_HANDLE_VALUE, which
  // is not null, so the pointer would try to close it.
  if (opened == INVALID_HANDLE_VALUE) return ReasonOfWindowsError(GetLastError());
  const std::unique_ptr<void, HandleCloser> file(opened);
  BY_HANDLE_FILE_INFORMATION info;
  // The order matters: `info` is filled by the second test, so its attributes may be read only
  // once that has succeeded.
  if (GetFileType(opened) != FILE_TYPE_DISK || !GetFileInformationByHandle(opened, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::string("it is no regular file");
  }
  if ((uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow) > most) return LargerThan(most);
  char chunk[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(opened, chunk, sizeof chunk, &got, nullptr))
      return ReasonOfWindowsError(GetLastError());
    if (got == 0) return std::nullopt;
    // The size above was a snapshot. With `most` 100000, a chunk of 65536 fits; a further 40000
    // would make 105536 and is refused before it is appended.
    if (bytes.size() + got > most) return LargerThan(most);
    bytes.append(chunk, got);
  }
#else
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  const struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat s;
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (fstat(fd, &s) != 0) return std::string(std::strerror(errno));
  if (!S_ISREG(s.st_mode)) return std::string("it is no regular file");
  if (uint64_t(s.st_size) > most) return LargerThan(most);
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A signal that came before any byte was read is no failure; the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::string(std::strerror(errno));
    if (got == 0) return std::nullopt;
    // A file that grows while it is read stops at the cap too.
    if (bytes.size() + size_t(got) > most) return LargerThan(most);
    bytes.append(chunk, size_t(got));
  }
#endif
}

}  // namespace lns
