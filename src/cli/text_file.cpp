// Text files read as a stream.
#include "cli/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/path_text.h"
#include "cli/platform.h"

namespace lns {

namespace fs = std::filesystem;

std::optional<std::string> TextFile::Open(const std::string& path) {
  path_ = path;
  const fs::path native = PathFromUtf8(path);
  std::error_code ec;
  if (fs::is_directory(native, ec)) return "cannot read " + path + ": " + std::strerror(EISDIR);
  file_.reset(OpenFile(path, "rb"));
  if (!file_) return "cannot read " + path + ": " + std::strerror(errno);
  const uint64_t size = fs::file_size(native, ec);
  size_ = ec ? 0 : size;
  source_ = [this](char* into, size_t n) {
    if (read_error_) return size_t(0);
    const size_t got = std::fread(into, 1, n, file_.get());
    if (got < n && std::ferror(file_.get())) read_error_ = errno ? errno : EIO;
    return got;
  };
  return std::nullopt;
}

std::optional<std::string> TextFile::ReadProblem() const {
  if (!read_error_) return std::nullopt;
  return "cannot read " + path_ + ": " + std::strerror(read_error_);
}

}  // namespace lns
