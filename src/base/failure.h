// The failures that end a run, with their stable tokens, and the exception that
// carries one from wherever it is raised to the one place that ends the run.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/messages.h"

namespace lns {

enum class Failure {
  kCannotOpen,
  kTruncated,
  kBadRecord,
  kTooManyLines,
  kTypeMismatch,
  kOverflow,
  kDivisionByZero,
  kInvalidArgument,
  kInvalidPosition,
  kInvalidSelection,
  kNoAnswer,
  kBadAnswer,
  kStepLimit,
  kOutOfMemory,
  kInterrupted,  // the last: the tables of tokens and names have one row per failure
};

/// The stable token of a failure, as the transcript writes it ("type-mismatch").
std::string_view TokenOf(Failure failure);

/// The failure's name in an error report ("type mismatch"), in the user's language.
std::string_view NameOf(Failure failure);

/// Raised by any operation that stops the run. `detail` adds what only the
/// raiser knows (a path, a byte offset), made in English for the transcript
/// and in the user's language for the report; the line is added where the run ends.
class RunError : public std::runtime_error {
 public:
  explicit RunError(Failure failure, Bilingual detail = {})
      : std::runtime_error(std::string(NameOf(failure))),
        failure_(failure),
        detail_(std::move(detail)) {}

  Failure failure() const { return failure_; }
  /// The detail in the language of the scope that is open now (InEnglish).
  const std::string& detail() const { return detail_.Now(); }

 private:
  Failure failure_;
  Bilingual detail_;
};

/// Raised when an output stream of the run cannot be written (a full disk, a
/// closed pipe): the run stops at once and the command reports the stream.
class WriteError : public std::runtime_error {
 public:
  WriteError(std::FILE* stream, int error_number)
      : std::runtime_error("write error"), stream_(stream), error_number_(error_number) {}

  std::FILE* stream() const { return stream_; }
  int error_number() const { return error_number_; }

 private:
  std::FILE* stream_;
  int error_number_;
};

[[noreturn]] inline void Fail(Failure failure, Bilingual detail = {}) {
  throw RunError(failure, std::move(detail));
}

/// Fail with the detail `pattern` (English, with Format's placeholders, from
/// the blank that parts it from the failure's name)
/// with `values` put in, in English and in the user's language.
template <class... Values>
[[noreturn]] void FailWith(Failure failure, const char* pattern, const Values&... values) {
  Fail(failure, Translated(pattern, values...));
}

}  // namespace lns
