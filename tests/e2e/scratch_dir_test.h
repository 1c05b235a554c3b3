// A test that runs the real lns binary in a scratch directory of its own,
// made before each test and removed after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/subprocess.h"

namespace lns::testing {

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  /// Runs lns with `args` in the scratch directory.
  ProcessResult Lns(std::vector<std::string> args) {
    std::vector<std::string> argv = LnsCommand();
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, dir_);
  }
  /// A file in the scratch directory.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  /// The names of the files in the scratch directory.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

  std::string dir_;
};

}  // namespace lns::testing
