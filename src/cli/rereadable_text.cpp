// Texts read more than once.
#include "cli/rereadable_text.h"

#include <filesystem>

#include "base/messages.h"
#include "base/path_text.h"

namespace lns {

namespace fs = std::filesystem;

std::optional<Bilingual> RereadableText::Open(const std::string& path) {
  path_ = path;
  std::error_code ec;
  regular_ = path != "-" && fs::is_regular_file(PathFromUtf8(path), ec);
  std::optional<Bilingual> why = files_.emplace_back().Open(path);
  if (!why && !regular_) copy_.emplace(files_.front().Source());
  return why;
}

TextSource RereadableText::Reading() {
  if (copy_) return copy_->Reading();
  if (readings_++ == 0) return files_.front().Source();
  TextFile& again = files_.emplace_back();
  if (std::optional<Bilingual> why = again.Open(path_)) {
    reopen_problem_ = why;
    return {[](char*, size_t) { return size_t(0); }, [](uint64_t) { return false; }};
  }
  return again.Source();
}

void RereadableText::Close() {
  if (copy_) copy_->Close();
  files_.clear();
}

std::optional<Bilingual> RereadableText::ReadProblem() const {
  if (reopen_problem_) return reopen_problem_;
  for (const TextFile& file : files_) {
    if (std::optional<Bilingual> why = file.ReadProblem()) return why;
  }
  if (copy_) return copy_->ReadProblem(path_ == "-" ? "standard input" : path_);
  return std::nullopt;
}

}  // namespace lns
