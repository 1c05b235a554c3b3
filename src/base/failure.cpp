// Tokens and names of the failures.
#include "base/failure.h"

#include <iterator>

namespace lns {

namespace {

// Turns a failure into its texts by using the enum value as the row number in one constant table.
// TokenOf gives the token as stored, while NameOf passes the English name through Tr at each call
// and so follows the language in force then.
struct FailureInfo {
  std::string_view token;
  const char* name;
};

// Rows stand in the order of the enumerators: kTypeMismatch is 4 and reads the fifth row.
constexpr FailureInfo kInfo[] = {
    {"cannot-open", TrLater("cannot open script file")},
    {"truncated", TrLater("truncated script file")},
    {"bad-record", TrLater("bad record")},
    {"too-many-lines", TrLater("too many lines")},
    {"type-mismatch", TrLater("type mismatch")},
    {"overflow", TrLater("overflow")},
    {"division-by-zero", TrLater("division by zero")},
    {"invalid-argument", TrLater("invalid argument")},
    {"invalid-position", TrLater("invalid position")},
    {"invalid-selection", TrLater("invalid selection")},
    {"no-answer", TrLater("no answer")},
    {"bad-answer", TrLater("bad answer")},
    {"step-limit", TrLater("step limit reached")},
    {"out-of-memory", TrLater("out of memory")},
    {"interrupted", TrLater("interrupted")},
};
// Catches a missing row, but not two rows in the wrong order.
static_assert(std::size(kInfo) == size_t(Failure::kInterrupted) + 1,
              "a token and a name per failure");

}  // namespace

std::string_view TokenOf(Failure failure) {
  return kInfo[static_cast<int>(failure)].token;
}

std::string_view NameOf(Failure failure) {
  return Tr(kInfo[static_cast<int>(failure)].name);
}

}  // namespace lns
