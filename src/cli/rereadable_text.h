// A text that a command reads more than once, from its start each time,
// holding no more of it in memory than one reading's buffer.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "cli/text_file.h"
#include "tools/pack.h"

namespace lns {

/// A regular file is opened anew for each reading. Anything else (standard
/// input, a pipe, a device) is copied to an unnamed temporary file while it
/// is first read, and read from the copy after; its first reading must come
/// first and be read to the end of what is wanted before another begins.
class RereadableText {
 public:
  RereadableText() = default;
  RereadableText(const RereadableText&) = delete;
  RereadableText& operator=(const RereadableText&) = delete;
  ~RereadableText();

  /// Opens the text at `path` ("-" is standard input); why it cannot be read
  /// ("cannot read PATH: REASON") when it cannot.
  std::optional<Bilingual> Open(const std::string& path);

  /// A reading from the start, valid while this object lives. A read error
  /// ends it and is kept (ReadProblem).
  TextSource Reading();

  /// Why a reading stopped early, if one did.
  std::optional<Bilingual> ReadProblem() const;

  /// Closes every reading, so that the file can be replaced (Windows
  /// replaces no file that is open).
  void Close();

 private:
  std::string path_;
  bool regular_ = false;
  std::deque<TextFile> files_;  // the readings of a regular file; the stream's one
  int readings_ = 0;
  std::optional<Bilingual> reopen_problem_;  // why the file could not be opened again
  std::FILE* copy_ = nullptr;                // the stream's copy
  int copy_error_ = 0;                       // why the copy could not be written or read
};

}  // namespace lns
