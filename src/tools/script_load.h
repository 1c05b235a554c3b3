// Loading a script file for the tools: its lines as the runner would hold
// them, the raw bytes of each text record, and the load failure, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/failure.h"
#include "base/text.h"

namespace lns {

struct LoadedScript {
  std::vector<Text> lines;
  /// Per line, the record's text bytes; nothing for a line that came from a
  /// record of another kind (a number, an empty record).
  std::vector<std::optional<std::string>> record_bytes;
  /// The failure that stops loading (cannot-open, truncated, bad-record,
  /// too-many-lines); the lines before it are kept.
  std::optional<RunError> failure;
  /// The size of the whole file in bytes.
  uint64_t file_size = 0;
};

/// Reads the script file with the runner's own reader and program list.
LoadedScript LoadScriptFile(const std::string& path, Codec& codec);

/// The same for a script file's bytes already in memory.
LoadedScript LoadScriptBytes(std::string_view bytes, Codec& codec);

/// The failure as a tool reports it: "TOKEN: name (detail)".
std::string LoadFailureText(const RunError& failure);

}  // namespace lns
