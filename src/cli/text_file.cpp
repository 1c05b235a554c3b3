// Text files read as a stream.
#include "cli/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/path_text.h"
#include "cli/platform.h"

namespace lns {

namespace fs = std::filesystem;

namespace {

// Standard input is read, never closed.
int LeaveOpen(std::FILE*) {
  return 0;
}

}  // namespace

std::optional<Bilingual> TextFile::Open(const std::string& path) {
  path_ = path == "-" ? "standard input" : path;
  if (path == "-") {
    file_ = decltype(file_)(stdin, LeaveOpen);
    StartReading();
    return std::nullopt;
  }
  const fs::path native = PathFromUtf8(path);
  std::error_code ec;
  if (fs::is_directory(native, ec)) {
    return Translated("cannot read {1}: {2}", path, SystemReason{EISDIR});
  }
  file_ = decltype(file_)(OpenFile(path, "rb"), std::fclose);
  if (!file_) return Translated("cannot read {1}: {2}", path, SystemReason{errno});
  const uint64_t size = fs::file_size(native, ec);
  size_ = ec ? 0 : size;
  StartReading();
  return std::nullopt;
}

void TextFile::StartReading() {
  source_.read = [this](char* into, size_t n) {
    if (read_error_) return size_t(0);
    const size_t got = std::fread(into, 1, n, file_.get());
    if (got < n && std::ferror(file_.get())) read_error_ = errno ? errno : EIO;
    return got;
  };
  // A file on a disk is read again by going back in it. Standard input,
  // which need not stand at its start, is read as a stream.
  if (file_.get() == stdin || !CanReadAgain(file_.get())) return;
  source_.rewind = [this](uint64_t offset) {
    if (read_error_) return false;
    if (SeekTo(file_.get(), offset)) return true;
    read_error_ = errno ? errno : EIO;
    return false;
  };
}

const TextSource& TextFile::Rewindable() {
  if (source_.rewind) return source_;
  if (!copy_) {
    copy_.emplace(source_);
    copy_reading_ = copy_->Reading();
  }
  return copy_reading_;
}

std::optional<Bilingual> TextFile::ReadAll(std::string& bytes) {
  char chunk[1 << 16];
  for (size_t got; (got = source_.read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
  return ReadProblem();
}

std::optional<Bilingual> TextFile::ReadProblem() const {
  if (!read_error_) return copy_ ? copy_->ReadProblem(path_) : std::nullopt;
  return Translated("cannot read {1}: {2}", path_, SystemReason{read_error_});
}

}  // namespace lns
