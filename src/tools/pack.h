// Packing UTF-8 text into a script file, and unpacking a script file into
// UTF-8 text, so that scripts can be written and read with any editor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/messages.h"
#include "tools/script_load.h"

namespace lns {

/// Something that keeps a line from being packed or unpacked faithfully;
/// `line` counts from 1, 0 for the file as a whole.
struct LineProblem {
  int line = 0;
  Bilingual message;      // in English, and in the user's language
  bool not_text = false;  // the file is neither a script file nor a text
};

/// The bytes of a text: `read` reads up to n bytes into `out` and gives how
/// many, 0 at its end; `rewind`, where the text can be read again, goes back
/// to a byte offset already read (false when that fails: the text then
/// ends). Without `rewind`, what has to be read twice is kept in memory.
struct TextSource {
  std::function<size_t(char* out, size_t n)> read;
  std::function<bool(uint64_t offset)> rewind;
};

/// A text source that reads `bytes` (which must outlive it) from the start.
TextSource SourceOfBytes(std::string_view bytes);

/// "U+301C": a character's code point, as the problems name it.
std::string CodePoint(char32_t c);

/// Takes the bytes of each record as packing writes them.
using RecordSink = std::function<void(std::string_view record)>;

/// The longest text line that packing reads, in bytes with its carriage
/// return: a longer one cannot fit a record in any code page.
inline constexpr size_t kMaxTextLineBytes = 4 * 0xFFFF + 1;

/// --from when none is named: the text's own bytes decide (see PackStream).
inline constexpr const char* kDefaultTextEncoding = "";

/// How packing read a text: in which encoding, and whether it was read in the
/// script's code page because it is no UTF-8 (which deserves a note).
struct TextReading {
  std::string encoding = "UTF-8";
  bool not_utf8 = false;
};

/// The note that says how a text that is no UTF-8 was read; nothing for any other.
std::optional<Bilingual> TextReadingNote(const TextReading& reading);

/// Packs the text that `source` gives, line by line, holding one line at a
/// time: its lines (split at line feeds, a trailing carriage return dropped,
/// a last line without a line feed counted) as text records, then the end
/// record. The text is read in the encoding that a byte-order mark at its
/// start names (UTF-8, UTF-16LE or UTF-16BE; the mark is passed over), else
/// in the one `from` names, else as editors read it: as UTF-8 when it is
/// UTF-8 throughout, else in the script's code page `codec` when it reads in
/// it throughout (said in `reading`), else as UTF-8 with its faults. A text
/// that holds a NUL byte, or most of whose lines read in neither, is no text:
/// one problem that says so (`not_text`). Records go to `sink` only while no
/// problem has been found, the end record only when none was.
/// Refuses invalid UTF-8 (saying so when the line reads as CP932), invalid
/// UTF-16 or invalid bytes of the code page `from`, characters the code page cannot hold or would
/// read back as others, a line that is exactly the end record's text, a line
/// too long for its record and more lines than a program holds; stops
/// reading at a line longer than kMaxTextLineBytes and at the first line
/// past what a program holds. A line of ASCII in a code page that keeps it
/// is its own record.
std::vector<LineProblem> PackStream(const TextSource& source, Codec& codec,
                                    const std::string& encoding, const RecordSink& sink,
                                    const std::string& from = kDefaultTextEncoding,
                                    TextReading* reading = nullptr);

struct PackResult {
  std::string bytes;  // the script file; meaningful only without problems
  std::vector<LineProblem> problems;
};

/// PackStream of a text in memory.
PackResult PackText(std::string_view utf8, Codec& codec, const std::string& encoding);

/// One script line as unpacking writes it: UTF-8 followed by a line feed,
/// with `numbered` prefixed with its number (from 1) and ": ". Adds the
/// problem when packing the line would not give back the same record.
std::string UnpackLine(int number, const Text& line, const std::optional<std::string>& bytes,
                       Codec& codec, const std::string& encoding, bool numbered,
                       std::vector<LineProblem>& problems);

/// The problem of bytes after the end record, which unpacking does not keep.
std::optional<LineProblem> BytesAfterEndProblem(uint64_t end_offset, uint64_t file_size);

struct UnpackResult {
  std::string text;  // UTF-8, one line per script line
  std::vector<LineProblem> problems;
};

/// UnpackLine of each line of a loaded script, then BytesAfterEndProblem.
UnpackResult UnpackScript(const LoadedScript& script, Codec& codec, const std::string& encoding,
                          bool numbered);

}  // namespace lns
