// The commands for script authors: check, pack and unpack.
#pragma once

#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

namespace lns {

/// The three commands, registered on the program's command line.
class ToolCommands {
 public:
  explicit ToolCommands(CLI::App& app);
  ~ToolCommands();

  /// The exit status of the command that was given; nothing when the command
  /// line named none of them.
  std::optional<int> RunChosen() const;

  /// What the command line gave the commands.
  struct Options;

 private:
  std::unique_ptr<Options> options_;
};

}  // namespace lns
