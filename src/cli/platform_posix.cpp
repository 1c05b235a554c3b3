// The command's operating system pieces on Unix: all of them plain C and C++.
#include <filesystem>

#include "cli/platform.h"

namespace lns {

std::string ProgramBaseName(const char* argv0) {
  return std::filesystem::path(argv0 ? argv0 : "lns").stem().string();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

void PrepareStandardStreams() {}

}  // namespace lns
