// A file replaced whole or not at all: written beside its target and
// renamed over it at the end.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace lns {

/// A file written beside its target and renamed over it at the end, so that
/// the target is either left as it was or replaced whole, with its mode kept
/// (a device or a pipe is written to in place). A signal or an early return
/// removes the temporary file.
class FileReplacement {
 public:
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

 private:
  bool Failed(const std::string& reason, std::string& why);
  void Discard();

  std::filesystem::path out_, target_, temp_;
  std::FILE* file_ = nullptr;
};

/// Replaces the file at `out` with `bytes` through a FileReplacement.
bool WriteWhole(const std::filesystem::path& out, std::string_view bytes, std::string& why);

}  // namespace lns
