// Packing UTF-8 text into a script file, and unpacking a script file into
// UTF-8 text, so that scripts can be written and read with any editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "tools/script_load.h"

namespace lns {

/// Something that keeps a line from being packed or unpacked faithfully;
/// `line` counts from 1, 0 for the file as a whole.
struct LineProblem {
  int line = 0;
  std::string message;
};

struct PackResult {
  std::string bytes;  // the script file; meaningful only without problems
  std::vector<LineProblem> problems;
};

/// The text's lines (split at line feeds, a trailing carriage return dropped,
/// a last line without a line feed counted, a byte-order mark at the start
/// passed over) as text records, then the end
/// record. Refuses invalid UTF-8, characters the code page cannot hold or
/// would read back as others, a line that is exactly the end record's text,
/// a line too long for its record and more lines than a program holds.
PackResult PackText(std::string_view utf8, Codec& codec, const std::string& encoding);

struct UnpackResult {
  std::string text;  // UTF-8, one line per script line
  std::vector<LineProblem> problems;
};

/// The script's lines as UTF-8 text, each followed by a line feed; with
/// `numbered`, each prefixed with its number and ": ". Reports each line that
/// packing the text would not give back as the same record.
UnpackResult UnpackScript(const LoadedScript& script, Codec& codec, const std::string& encoding,
                          bool numbered);

}  // namespace lns
