// Loading a script file for the tools: its lines as the runner would hold
// them, the raw bytes of each text record, and the load failure, if any.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/failure.h"
#include "base/text.h"

namespace lns {

/// One line as it was loaded: its text and, for a line from a text record,
/// the record's text bytes (nothing for a number or an empty record).
using ScriptLineSink =
    std::function<void(const Text& line, const std::optional<std::string>& record_bytes)>;

/// How loading ended: the failure that stopped it (cannot-open, truncated,
/// bad-record, too-many-lines), if any, and the offset just past the end record.
struct LoadEnd {
  std::optional<RunError> failure;
  uint64_t end_offset = 0;
};

/// Hands each line of the script file to `sink` as the runner's own reader
/// and program list limit take them, one at a time.
LoadEnd StreamScriptFile(const std::string& path, Codec& codec, const ScriptLineSink& sink);

/// StreamScriptFile for a file's bytes, all at once.
LoadEnd StreamScriptBytes(std::string_view bytes, Codec& codec, const ScriptLineSink& sink);

/// StreamScriptFile for a stream (standard input): `source` reads up to n
/// bytes and gives how many, fewer only at its end. What follows the end
/// record is left in the stream.
LoadEnd StreamScriptSource(const std::function<size_t(char* out, size_t n)>& source, Codec& codec,
                           const ScriptLineSink& sink);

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

/// The lines of a script file's bytes already in memory, loaded as
/// StreamScriptFile loads a file's, all at once.
LoadedScript LoadScriptBytes(std::string_view bytes, Codec& codec);

/// The failure as a tool reports it: "TOKEN: name (detail)".
std::string LoadFailureText(const RunError& failure);

}  // namespace lns
