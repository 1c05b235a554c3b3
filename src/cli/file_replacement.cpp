// Files replaced whole or not at all.
#include "cli/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/messages.h"
#include "base/path_text.h"
#include "cli/platform.h"

namespace lns {

namespace fs = std::filesystem;

namespace {

std::string SystemReasonText(int error) {
  return std::strerror(error);
}

// A stable 32-bit hash (FNV-1a) of the bytes, so that the same file name gets
// the same temporary file name in every run.
uint32_t NameHash(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (const char c : bytes) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// The file that writing to `out` changes: through symbolic links, the one
// they lead to (which need not exist yet).
fs::path WrittenFile(fs::path out) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(out, ec); ++hops) {
    const fs::path to = fs::read_symlink(out, ec);
    if (ec) break;
    out = to.is_absolute() ? to : out.parent_path() / to;
  }
  return out;
}

// The temporary file beside `target`: the same name in every run for the same
// target, so that one left by a killed pack is found and removed; the file
// name shortened (with a hash of the whole name) to stay within the system's
// limit of 255 bytes.
fs::path TemporaryFileFor(const fs::path& target) {
  const std::string name = Utf8Of(target.filename());
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", unsigned(NameHash(name)));
  const std::string suffix = "." + std::string(hash) + ".lns-tmp";
  size_t keep = std::min(name.size(), 255 - 1 - suffix.size());
  while (keep > 0 && keep < name.size() && (uint8_t(name[keep]) & 0xC0) == 0x80) --keep;
  return target.parent_path() / PathFromUtf8("." + name.substr(0, keep) + suffix);
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& out) : out_(out), target_(WrittenFile(out)) {}

FileReplacement::~FileReplacement() {
  if (file_) std::fclose(file_);
  if (!temp_.empty()) Discard();
}

bool FileReplacement::Open(std::string& why) {
  std::error_code ec;
  const fs::file_status status = fs::status(target_, ec);
  if (fs::is_directory(status)) return Failed(SystemReasonText(EISDIR), why);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or a pipe is written to, never replaced.
    file_ = OpenFile(Utf8Of(target_), "wb");
    return file_ ? true : Failed(SystemReasonText(errno), why);
  }
  temp_ = TemporaryFileFor(target_);
  RemoveFileOnSignal(Utf8Of(temp_));
  fs::remove(temp_, ec);  // left by a pack that was killed
  file_ = OpenFile(Utf8Of(temp_), "wb");
  if (!file_) {
    const std::string reason = SystemReasonText(errno);
    temp_.clear();
    return Failed(reason, why);
  }
  return true;
}

bool FileReplacement::Write(std::string_view bytes, std::string& why) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
  return Failed(SystemReasonText(errno), why);
}

bool FileReplacement::Commit(std::string& why) {
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) return Failed(SystemReasonText(errno), why);
  if (temp_.empty()) return true;  // written in place
  std::error_code ec;
  const fs::file_status kept = fs::status(target_, ec);
  if (fs::exists(kept)) fs::permissions(temp_, kept.permissions(), ec);
  fs::rename(temp_, target_, ec);
  if (ec) return Failed(ec.message(), why);
  temp_.clear();
  RemoveFileOnSignal({});
  return true;
}

bool FileReplacement::Failed(const std::string& reason, std::string& why) {
  why = Format(Tr("cannot write {1}: {2}"), Utf8Of(out_), reason);
  return false;
}

void FileReplacement::Discard() {
  std::error_code ec;
  fs::remove(temp_, ec);
  temp_.clear();
  RemoveFileOnSignal({});
}

bool WriteWhole(const fs::path& out, std::string_view bytes, std::string& why) {
  FileReplacement replacement(out);
  return replacement.Open(why) && replacement.Write(bytes, why) && replacement.Commit(why);
}

}  // namespace lns
