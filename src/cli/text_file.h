// A text file read as a stream, for packing it and for running and checking
// it as a text source.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/stream_copy.h"
#include "tools/pack.h"

namespace lns {

/// A text file read a chunk at a time, its read errors kept with the system's reason.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  /// Opens the file at `path` (UTF-8; "-" is standard input); why it cannot
  /// be read when it cannot ("cannot read PATH: REASON"), in both languages.
  std::optional<Bilingual> Open(const std::string& path);

  /// Reads the open file; a read error ends the text and is kept. A regular
  /// file named by its path can go back to an offset it has read; standard
  /// input and the other streams cannot.
  const TextSource& Source() const { return source_; }

  /// Reads the open file as Source does, and can go back to any offset it
  /// has read: a stream through a copy of what it gave (StreamCopy), whose
  /// failure ReadProblem tells. Read through one of the two, not both.
  const TextSource& Rewindable();

  /// Reads what is left of the file into `bytes`; why reading stopped early, if it did.
  std::optional<Bilingual> ReadAll(std::string& bytes);

  /// Why reading stopped early ("cannot read PATH: REASON"), if it did.
  std::optional<Bilingual> ReadProblem() const;

  /// The size of the file in bytes; 0 when it cannot be told.
  uint64_t Size() const { return size_; }

 private:
  void StartReading();

  std::string path_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
  int read_error_ = 0;
  uint64_t size_ = 0;
  TextSource source_;
  std::optional<StreamCopy> copy_;  // a stream's, once Rewindable is asked for
  TextSource copy_reading_;
};

}  // namespace lns
