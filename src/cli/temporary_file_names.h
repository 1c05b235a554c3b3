// The names of a replacement's temporary files: ".NAME.XXXXXXXX.lns-tmp"
// beside the target NAME, X random, shortened to stay within a name's 255
// bytes, so that the ones a killed run left are found by their pattern.
#pragma once

#include <filesystem>
#include <string>

namespace lns {

/// The file that writing to `out` changes: through symbolic links, the one
/// they lead to (which need not exist yet), its folder and its name there.
struct WrittenFile {
  std::filesystem::path target;
  std::filesystem::path folder;
  std::string target_name;
};
WrittenFile WrittenFileOf(std::filesystem::path out);

/// What every temporary name for the target named `target_name` starts with.
std::string TemporaryNamePrefix(const std::string& target_name);

/// A fresh temporary name with `prefix`.
std::string RandomTemporaryName(const std::string& prefix);

/// Whether `name` is a temporary name with `prefix` (made by RandomTemporaryName).
bool IsTemporaryName(const std::string& name, const std::string& prefix);

}  // namespace lns
