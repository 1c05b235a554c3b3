// A stream that can be read once only (standard input, a pipe) read again
// from any place already read, without holding it in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/messages.h"
#include "tools/pack.h"

namespace lns {

/// What a stream gives is copied to an unnamed temporary file as it is read,
/// and what was read already is read again from the copy; no more of it is
/// held in memory than one read's bytes. Without a copy (no temporary file
/// could be made) the stream is still read once through.
class StreamCopy {
 public:
  /// Reads `stream` (its `read` alone) from where it stands.
  explicit StreamCopy(TextSource stream);
  StreamCopy(const StreamCopy&) = delete;
  StreamCopy& operator=(const StreamCopy&) = delete;
  ~StreamCopy();

  /// A reading from the stream's start, valid while this object lives, that
  /// can go back to any offset: what has been copied comes from the copy,
  /// the rest from the stream. Readings may take turns. A reading that needs
  /// the copy when there is none ends, and ReadProblem says why.
  TextSource Reading();

  /// Why a reading ended for want of the copy ("cannot read NAME: cannot keep
  /// a copy of it to read it again: REASON"), if one did.
  std::optional<Bilingual> ReadProblem(const std::string& name) const;

  /// Closes the copy; readings give nothing more.
  void Close();

 private:
  // Up to n bytes from `offset` on, from the copy or the stream.
  size_t ReadAt(uint64_t offset, char* out, size_t n);

  TextSource stream_;
  std::FILE* copy_ = nullptr;
  bool started_ = false;  // a temporary file was asked for
  bool closed_ = false;
  uint64_t copied_ = 0;  // the bytes read from the stream so far, all in the copy while it is whole
  int copy_error_ = 0;   // why the copy is not whole: it could not be made, written or read
  bool wanted_ = false;  // a reading needed the copy that is not whole
};

}  // namespace lns
