// A user's file replaced whole or not at all: written to a temporary file of
// its own beside the target, flushed to the disk, then renamed over it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lns {

/// A file written beside its target and renamed over it at the end, so that
/// the target is either left as it was or replaced whole, with its mode kept.
/// Through symbolic links, the file they lead to is the target; a device or a
/// pipe is written to in place.
///
/// The temporary file has a name of its own, ".NAME.XXXXXXXX.lns-tmp" (X
/// random), created exclusively without following a link; while its writer
/// lives it is held (locked on Unix, open unshared on Windows), so that the
/// next replacement of the same target removes only those that a killed run
/// left. A signal or an early return removes it.
///
/// Two replacements of one target at once never mix: each writes its own
/// file, and the rename happens under a lock of the target's folder, after a
/// check that the target is still the file it was when the replacement began.
/// The first to finish replaces it; one that finds the target replaced or
/// changed meanwhile (by another run, or by an editor) leaves it as it is and
/// fails, so that the one that reports success is the one whose bytes are
/// there.
class FileReplacement {
 public:
  /// Notes what the target of `out` is now, for the check before the rename.
  explicit FileReplacement(const std::filesystem::path& out);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  /// Starts writing; false, with the report in `why`, when it cannot.
  bool Open(std::string& why);

  /// Writes `bytes`; false, with the report in `why`, when they could not be written.
  bool Write(std::string_view bytes, std::string& why);

  /// Puts what was written in the target's place; false, with the report in
  /// `why`, when it could not, the target then left as it was.
  bool Commit(std::string& why);

  /// The platform's part: the temporary file, the locks, the target's identity.
  struct Native;

 private:
  bool Failed(const std::string& reason, std::string& why) const;

  std::filesystem::path out_;
  std::unique_ptr<Native> native_;
};

/// Replaces the file at `out` with `bytes` through a FileReplacement.
bool WriteWhole(const std::filesystem::path& out, std::string_view bytes, std::string& why);

}  // namespace lns
