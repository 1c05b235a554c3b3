// Text sources: the UTF-8 (or UTF-16, or code page) text that an author
// edits, run and checked as the script file that packing it makes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/text.h"
#include "tools/pack.h"

namespace lns {

/// The rule that tells the two apart: a name that ends in .LNS, in any
/// letter case, is a script file; any other names a text source.
bool IsScriptFileName(const std::filesystem::path& path);

/// Whether the bytes of a script given by name or without one are a script
/// file: by the name rule when there is a name; without one (standard input)
/// when the second byte is 0 (the high byte of a record's type code, which no
/// text's first character gives; a UTF-16 text needs its byte-order mark).
bool IsScriptFile(const std::optional<std::string>& name, std::string_view bytes);

/// Reads the text that `source` gives as packing reads it (with the code
/// page `encoding` and the text encoding `from`, "" for the text's own
/// bytes to decide), and hands each line to `add` as the runner reads it
/// back from the script file that packing makes, one at a time, while no
/// problem has been found; the lines that packing refuses. How the text was
/// read goes into `reading`.
std::vector<LineProblem> ReadTextSource(const TextSource& source, Codec& codec,
                                        const std::string& encoding, const std::string& from,
                                        const std::function<void(Text)>& add,
                                        TextReading* reading = nullptr);

/// Whether the bytes are a text as ReadTextSource reads them when no --from
/// names their encoding, whatever the faults of its lines: false for bytes
/// that are no text at all (binary), as packing tells them.
bool IsText(const TextSource& source, Codec& codec, const std::string& encoding);

/// A problem as packing reports it: "PATH:LINE: error: MESSAGE" ("PATH: error:
/// MESSAGE" for the file as a whole; "lns: PATH is not a script file or a
/// text source" for a file that is no text), `path` as it is to be shown.
std::string LineProblemText(const std::string& path, const LineProblem& problem);

}  // namespace lns
