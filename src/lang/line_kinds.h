// The kinds a line can be of, by its text alone: the statement it runs as and
// how the If block scans see it.
#pragma once

#include <cstdint>

namespace lns {

/// What a line runs as, one per row of the dispatch table.
enum class Statement : uint8_t {
  kInput,            // " In" with "Inp"
  kRandomNumber,     // " In" with "Int"
  kInputOther,       // " In" with any other second tag: nothing
  kQuestion,         // " Ms"
  kMessage,          // "box"
  kIf,               // "A =" to "D ="
  kElse,             // "lse"
  kEndIf,            // " If": nothing
  kArithmetic,       // " A " to " D "
  kEnd,              // "End"
  kGoTo,             // first five characters "Go to"
  kDo,               // "Do": nothing
  kExitDo,           // "t D"
  kLoop,             // "oop"
  kEmpty,            // the empty line: nothing
  kPlainAssignment,  // any other line
};

/// How the block scans see a line: by its first two characters "If", "El",
/// "En", or anything else.
enum class BlockLine : uint8_t { kIf, kElse, kEnd, kOther };

}  // namespace lns
