// The script file: a headerless stream of length-prefixed records, closed by
// the text record "End!".
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/codec.h"
#include "base/text.h"

namespace lns {

/// Record type codes that the reader accepts.
enum RecordType : uint16_t {
  kRecordEmpty = 0,
  kRecordInteger16 = 2,
  kRecordInteger32 = 3,
  kRecordSingle = 4,
  kRecordNumber = 5,
  kRecordText = 8,
};

/// The text of the end record.
inline constexpr std::u32string_view kEndRecordText = U"End!";

/// Finds the script file: the path itself when it exists, else the one file in
/// the same directory whose name matches it without regard to letter case;
/// the path unchanged when there is none or more than one.
std::filesystem::path ResolveScriptPath(const std::filesystem::path& path);

/// Reads the records of the file from the first to the end record and hands
/// each line to `add` in file order; gives the offset just past the end
/// record. Reads the file as a stream, a buffer's worth at most ahead of the
/// record it reads: an endless or huge file ends at its first certain failure.
/// Raises cannot-open (also for a read error, with the system's reason),
/// truncated, bad-record (with the record's byte offset); what `add` raises
/// passes through.
uint64_t ReadScriptFile(const std::filesystem::path& path, Codec& codec,
                        const std::function<void(Text)>& add);

/// Reads records from bytes already in memory, with the same rules.
uint64_t ReadScriptBytes(std::string_view bytes, Codec& codec,
                         const std::function<void(Text)>& add);

/// Reads records from a stream (standard input, a pipe), with the same rules:
/// `source` reads up to n bytes into `out` and gives how many, fewer only at
/// its end, and raises what stops the reading. No read reaches past the
/// record being read, so what follows the end record is left in the stream.
uint64_t ReadScriptStream(const std::function<size_t(char* out, size_t n)>& source, Codec& codec,
                          const std::function<void(Text)>& add);

/// The bytes of one text record.
std::string TextRecord(std::string_view encoded);

}  // namespace lns
