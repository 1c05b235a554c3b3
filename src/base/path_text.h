// File paths to and from UTF-8 text, the same on every platform (a plain
// std::string path means the system's ANSI code page on Windows).
#pragma once

#include <filesystem>
#include <string>

namespace lns {

/// The path named by UTF-8 text.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

/// The path as UTF-8 text, for reports and captions.
inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace lns
