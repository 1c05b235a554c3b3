// Reading a whole file that may be anything the file system holds (a link to
// a device, a FIFO that no one writes to, a file that keeps growing) without
// blocking and without holding more than a cap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lns {

/// Reads the file at `path` into `bytes` when it is a regular file (through
/// links) of at most `most` bytes; why not, in English, when it is not (the
/// system's reason, "it is no regular file", "it is larger than N bytes").
/// Opening it never waits: a FIFO is refused, not waited on.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, uint64_t most,
                                           std::string& bytes);

}  // namespace lns
