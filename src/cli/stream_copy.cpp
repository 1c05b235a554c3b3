// Streams read again from a copy.
#include "cli/stream_copy.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "cli/platform.h"

namespace lns {

// Lets a stream that is read once be read again, by saving what it yields in a temporary file.
// ReadAt serves offsets below copied_ from that file and otherwise reads on from the stream,
// appending to the copy. A failed copy does not stop the first pass; ReadProblem reports it only
// once a reading has needed the copy.
StreamCopy::StreamCopy(TextSource stream) : stream_(std::move(stream)) {}

StreamCopy::~StreamCopy() {
  Close();
}

void StreamCopy::Close() {
  if (copy_) std::fclose(copy_);
  copy_ = nullptr;
  closed_ = true;
}

size_t StreamCopy::ReadAt(uint64_t offset, char* out, size_t n) {
  if (closed_ || n == 0) return 0;
  if (offset < copied_) {
    if (copy_error_ != 0) {
      wanted_ = true;
      return 0;
    }
    // Stops at the copy's end: with copied_ 100, offset 90 and n 50, at most 10 bytes come back,
    // and the next call continues from the stream.
    const size_t want = size_t(std::min<uint64_t>(n, copied_ - offset));
    if (!SeekTo(copy_, offset)) {
      copy_error_ = errno ? errno : EIO;
      wanted_ = true;
      return 0;
    }
    const size_t got = std::fread(out, 1, want, copy_);
    if (got < want) {
      copy_error_ = std::ferror(copy_) && errno ? errno : EIO;
      wanted_ = true;
    }
    return got;
  }
  // At the end of what was read: on with the stream, copied as it goes.
  if (!started_) {
    started_ = true;
    copy_ = std::tmpfile();
    if (!copy_) copy_error_ = errno ? errno : EIO;
  }
  const size_t got = stream_.read(out, n);
  if (got > 0 && copy_error_ == 0) {
    // Rereads move the file position, and C requires repositioning between reading and writing one
    // file.
    if (!SeekTo(copy_, copied_) || std::fwrite(out, 1, got, copy_) != got) {
      copy_error_ = errno ? errno : EIO;
    }
  }
  // Grows even when the copy fails, since it also marks the stream's position.
  copied_ += got;
  return got;
}

TextSource StreamCopy::Reading() {
  auto offset = std::make_shared<uint64_t>(0);
  // Both functions share one offset and capture this, so the StreamCopy must outlive them.
  return {[this, offset](char* out, size_t n) {
            const size_t got = ReadAt(*offset, out, n);
            *offset += got;
            return got;
          },
          [this, offset](uint64_t to) {
            if (to > copied_ || (to < copied_ && copy_error_ != 0)) {
              wanted_ = true;
              return false;
            }
            *offset = to;
            return true;
          }};
}

std::optional<Bilingual> StreamCopy::ReadProblem(const std::string& name) const {
  if (!wanted_) return std::nullopt;
  return Translated("cannot read {1}: cannot keep a copy of it to read it again: {2}", name,
                    SystemReason{copy_error_ != 0 ? copy_error_ : EIO});
}

}  // namespace lns
