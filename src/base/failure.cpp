// Tokens and names of the failures.
#include "base/failure.h"

#include <iterator>

namespace lns {

namespace {

struct FailureInfo {
  std::string_view token;
  std::string_view name;
};

constexpr FailureInfo kInfo[] = {
    {"cannot-open", "cannot open script file"},
    {"truncated", "truncated script file"},
    {"bad-record", "bad record"},
    {"too-many-lines", "too many lines"},
    {"type-mismatch", "type mismatch"},
    {"overflow", "overflow"},
    {"division-by-zero", "division by zero"},
    {"invalid-argument", "invalid argument"},
    {"invalid-position", "invalid position"},
    {"invalid-selection", "invalid selection"},
    {"no-answer", "no answer"},
    {"bad-answer", "bad answer"},
    {"step-limit", "step limit reached"},
    {"out-of-memory", "out of memory"},
    {"interrupted", "interrupted"},
};
static_assert(std::size(kInfo) == size_t(Failure::kInterrupted) + 1,
              "a token and a name per failure");

}  // namespace

std::string_view TokenOf(Failure failure) {
  return kInfo[static_cast<int>(failure)].token;
}

std::string_view NameOf(Failure failure) {
  return kInfo[static_cast<int>(failure)].name;
}

}  // namespace lns
