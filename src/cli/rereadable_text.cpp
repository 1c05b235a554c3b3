// Texts read more than once.
#include "cli/rereadable_text.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "base/messages.h"
#include "base/path_text.h"

namespace lns {

namespace fs = std::filesystem;

namespace {

// Reads up to n bytes of `file` from `offset` on.
size_t ReadAt(std::FILE* file, uint64_t offset, char* out, size_t n, int& error) {
#ifdef _WIN32
  const int moved = _fseeki64(file, int64_t(offset), SEEK_SET);
#else
  const int moved = fseeko(file, off_t(offset), SEEK_SET);
#endif
  if (moved != 0) {
    error = errno;
    return 0;
  }
  const size_t got = std::fread(out, 1, n, file);
  // A short count alone is just the end of the file. EIO stands in when errno is 0, because an
  // `error` of 0 means no failure.
  if (got < n && std::ferror(file)) error = errno ? errno : EIO;
  return got;
}

}  // namespace

RereadableText::~RereadableText() {
  Close();
}

std::optional<Bilingual> RereadableText::Open(const std::string& path) {
  path_ = path;
  std::error_code ec;
  // With `ec`, a path that cannot be examined counts as not regular instead of throwing.
  regular_ = path != "-" && fs::is_regular_file(PathFromUtf8(path), ec);
  return files_.emplace_back().Open(path);
}

TextSource RereadableText::Reading() {
  if (regular_) {
    // The first reading uses the file that Open opened; a third one leaves three files in
    // `files_`.
    if (readings_++ == 0) return files_.front().Source();
    TextFile& again = files_.emplace_back();
    if (std::optional<Bilingual> why = again.Open(path_)) {
      reopen_problem_ = why;
      // An empty source looks like an empty text, so callers must ask ReadProblem to tell the two
      // apart.
      return [](char*, size_t) { return size_t(0); };
    }
    return again.Source();
  }
  if (!copy_ && copy_error_ == 0) {
    // The first reading: the stream itself, copied as it goes.
    copy_ = std::tmpfile();
    if (!copy_) copy_error_ = errno;
    return [this](char* out, size_t n) {
      const size_t got = files_.front().Source()(out, n);
      if (copy_ && got > 0 && std::fwrite(out, 1, got, copy_) != got) copy_error_ = errno;
      return got;
    };
  }
  // Each reading keeps its own offset and ReadAt seeks to it every time, so several can share the
  // one stream.
  return [this, offset = uint64_t(0)](char* out, size_t n) mutable {
    if (!copy_ || copy_error_ != 0) return size_t(0);
    // Bytes the first reading wrote may still be buffered; flushing brings a failed write to light
    // before the copy is read.
    if (std::fflush(copy_) != 0) copy_error_ = errno;
    const size_t got = ReadAt(copy_, offset, out, n, copy_error_);
    offset += got;
    return got;
  };
}

void RereadableText::Close() {
  files_.clear();
  if (copy_) std::fclose(copy_);
  // Cleared so that the destructor, running after an explicit Close, does not close the stream
  // twice.
  copy_ = nullptr;
}

std::optional<Bilingual> RereadableText::ReadProblem() const {
  if (reopen_problem_) return reopen_problem_;
  for (const TextFile& file : files_) {
    if (std::optional<Bilingual> why = file.ReadProblem()) return why;
  }
  if (copy_error_ == 0) return std::nullopt;
  return Translated("cannot read {1}: cannot keep a copy of it to read it again: {2}",
                    path_ == "-" ? "standard input" : path_, SystemReason{copy_error_});
}

}  // namespace lns
