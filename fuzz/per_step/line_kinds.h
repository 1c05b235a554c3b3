// How the scans see a line, by its text alone: the If scans by its first two
// characters, the loop scans by the whole line.
#pragma once

#include <cstdint>

#include "base/text.h"
#include "fuzz/per_step/statements.h"

namespace lns::per_step {

/// How the If block scans see a line: by its first two characters "If",
/// "El", "En", or anything else.
enum class BlockLine : uint8_t { kIf, kElse, kEnd, kOther };

/// How the loop scans see a line: only a line that is exactly "Do" or
/// exactly "Loop" counts.
enum class LoopLine : uint8_t { kDo, kLoop, kOther };

/// The block kind of a line.
constexpr BlockLine BlockLineOf(TextView line) {
  const TextView head = line.substr(0, cut::kBlockHead);
  if (head == U"If") return BlockLine::kIf;
  if (head == U"El") return BlockLine::kElse;
  if (head == U"En") return BlockLine::kEnd;
  return BlockLine::kOther;
}

/// The loop kind of a line.
constexpr LoopLine LoopLineOf(TextView line) {
  if (line == U"Do") return LoopLine::kDo;
  if (line == U"Loop") return LoopLine::kLoop;
  return LoopLine::kOther;
}

}  // namespace lns::per_step
