// Replacing a file whole on Unix: the temporary file made with
// O_CREAT|O_EXCL|O_NOFOLLOW and held with flock while its writer lives; the
// target's folder locked with flock while a replacement looks for leftovers,
// makes its temporary file, and checks and renames the target.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "base/path_text.h"
#include "cli/file_replacement.h"
#include "cli/platform.h"
#include "cli/temporary_file_names.h"

namespace lns {

namespace fs = std::filesystem;

namespace {

// What a file is, to tell whether it was replaced or changed meanwhile.
struct Identity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
  mode_t mode = 0;

  bool SameFileAs(const Identity& other) const {
    if (exists != other.exists) return false;
    return !exists ||
           (device == other.device && inode == other.inode && size == other.size &&
            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec);
  }
};

Identity IdentityOf(const struct stat& s) {
  return {true, s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_mode};
}

Identity IdentityOf(const fs::path& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 ? IdentityOf(s) : Identity{};
}

// An flock, retried when a signal interrupts the wait; false when the file
// system has none.
bool Lock(int fd, int how) {
  for (;;) {
    if (flock(fd, how) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The folder's lock, held for the short steps that must not interleave with
// another replacement's in the same folder.
class FolderLock {
 public:
  explicit FolderLock(int folder)
      : folder_(folder), locked_(folder >= 0 && Lock(folder, LOCK_EX)) {}
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (locked_) flock(folder_, LOCK_UN);
  }

 private:
  int folder_;
  bool locked_;
};

// SIGINT, SIGTERM and SIGHUP held back while the temporary file is made and
// its name is handed to the signal handlers, so that a signal removes it
// exactly when it exists.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

struct FileReplacement::Native : WrittenFile {
  Identity before;     // what it was when the replacement began
  int folder_fd = -1;  // the folder, for its lock; -1 when it cannot be opened
  std::FILE* file = nullptr;
  std::string temporary;  // the temporary file's name in the folder; empty when written in place

  std::string TemporaryPath() const { return Utf8Of(folder / PathFromUtf8(temporary)); }

  // Removes the temporary files of the target that no live writer holds.
  void RemoveLeftovers() const {
    if (folder_fd < 0) return;
    const int listing = dup(folder_fd);
    DIR* entries = listing < 0 ? nullptr : fdopendir(listing);
    if (!entries) {
      if (listing >= 0) close(listing);
      return;
    }
    const std::string prefix = TemporaryNamePrefix(target_name);
    while (const dirent* entry = readdir(entries)) {
      const std::string name = entry->d_name;
      if (!IsTemporaryName(name, prefix)) continue;
      const int fd =
          openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;  // a link with such a name is no file of ours: left alone
      struct stat opened, named;
      // Its writer died when nothing holds it any more.
      if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
          fstatat(folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        unlinkat(folder_fd, name.c_str(), 0);
      }
      close(fd);
    }
    closedir(entries);
  }

  // Makes the temporary file; the system's error number when it cannot.
  int MakeTemporary() {
    const std::string prefix = TemporaryNamePrefix(target_name);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = RandomTemporaryName(prefix);
      const SignalsHeld held;
      const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
      const int fd = folder_fd >= 0 ? openat(folder_fd, name.c_str(), flags, 0666)
                                    : open((folder / name).c_str(), flags, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return errno;
      temporary = name;
      RemoveFileOnSignal(TemporaryPath());
      // Held while this writer lives: no other replacement takes it for a leftover.
      Lock(fd, LOCK_EX);
      if (before.exists) fchmod(fd, before.mode & 07777);
      file = fdopen(fd, "wb");
      if (!file) {
        const int error = errno;
        close(fd);
        Discard();
        return error;
      }
      return 0;
    }
    return EEXIST;
  }

  void Discard() {
    if (temporary.empty()) return;
    if (folder_fd >= 0) {
      unlinkat(folder_fd, temporary.c_str(), 0);
    } else {
      unlink(TemporaryPath().c_str());
    }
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
  if (n.file) std::fclose(n.file);
  n.Discard();
  if (n.folder_fd >= 0) close(n.folder_fd);
}

bool FileReplacement::Open(std::string& why) {
  Native& n = *native_;
  struct stat s;
  if (stat(n.target.c_str(), &s) == 0) {
    if (S_ISDIR(s.st_mode)) return Failed(std::strerror(EISDIR), why);
    if (!S_ISREG(s.st_mode)) {
      // A device or a pipe is written to, never replaced.
      n.file = OpenFile(Utf8Of(n.target), "wb");
      return n.file ? true : Failed(std::strerror(errno), why);
    }
  }
  n.folder_fd = open(n.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const FolderLock lock(n.folder_fd);
  n.RemoveLeftovers();
  if (const int error = n.MakeTemporary()) return Failed(std::strerror(error), why);
  return true;
}

bool FileReplacement::Write(std::string_view bytes, std::string& why) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), native_->file) == bytes.size()) return true;
  return Failed(std::strerror(errno), why);
}

bool FileReplacement::Commit(std::string& why) {
  Native& n = *native_;
  if (n.temporary.empty()) {  // written in place
    const int closed = std::fclose(n.file);
    n.file = nullptr;
    return closed == 0 ? true : Failed(std::strerror(errno), why);
  }
  // On the disk before its name is the target's, so that a crash leaves the
  // old file or the new one, never a new name for a file not yet written.
  if (std::fflush(n.file) != 0) return Failed(std::strerror(errno), why);
  if (fsync(fileno(n.file)) != 0 && errno != EINVAL && errno != ENOTSUP) {
    return Failed(std::strerror(errno), why);
  }
  const FolderLock lock(n.folder_fd);
  if (!IdentityOf(n.target).SameFileAs(n.before)) {
    return Failed(Tr("another program replaced or changed it while lns wrote it; it is left as "
                     "that program made it"),
                  why);
  }
  const int closed = std::fclose(n.file);
  n.file = nullptr;
  if (closed != 0) return Failed(std::strerror(errno), why);
  const int renamed = n.folder_fd >= 0 ? renameat(n.folder_fd, n.temporary.c_str(), n.folder_fd,
                                                  n.target_name.c_str())
                                       : rename(n.TemporaryPath().c_str(), n.target.c_str());
  if (renamed != 0) return Failed(std::strerror(errno), why);
  n.temporary.clear();
  RemoveFileOnSignal({});
  if (n.folder_fd >= 0) fsync(n.folder_fd);  // the new name on the disk too, where it can be
  return true;
}

}  // namespace lns
