// Writing a front end's or a transcript's output with every write checked: a
// stream that cannot take the bytes (a full disk, a closed pipe) stops the run
// with WriteError. A write that a signal interrupted is carried on, so that a
// record is always written whole. On Windows, a stream that is a console is
// written as characters (ui/console_output.h).
#pragma once

#include <cstdio>
#include <string_view>

namespace lns {

/// Writes all of `bytes` to `out`. Once the run has been asked to stop, a
/// stream that takes nothing for kStopGraceMilliseconds (a pipe that no one
/// reads) is given up: WriteError with ETIMEDOUT.
void WriteOut(std::FILE* out, std::string_view bytes);

/// Writes everything `out` holds in its buffer.
void FlushOut(std::FILE* out);

/// Drops what `out` holds in its buffer, unwritten: for a stream that failed
/// or was given up, so that closing it neither fails again nor waits.
void DiscardBuffered(std::FILE* out);

/// Writes `text` to standard error, where failures are reported: one of its
/// own has nowhere to go, so it is not raised.
void WriteToStandardError(std::string_view text);

}  // namespace lns
