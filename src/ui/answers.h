// The answers a user gives as lines of text: the answers file (or a pipe) read
// one line at a time, and the yes/no words a question takes.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace lns {

/// The answers, read one line at a time as dialogs need them.
class AnswerSource {
 public:
  /// The longest answer line, in bytes without its line end: as long as the
  /// longest line a script holds.
  static constexpr size_t kMaxAnswerBytes = 65535;

  /// Reads from `in` (not owned), which reports name as `name` ("answers.txt",
  /// "standard input"); nullptr gives no answers at all.
  explicit AnswerSource(std::FILE* in, std::string name = "standard input")
      : in_(in), name_(std::move(name)) {}

  /// The next line without its line end (and a trailing carriage return);
  /// nothing when the answers are used up. A line longer than kMaxAnswerBytes
  /// is `bad-answer`, a read error `no-answer`, a requested stop `interrupted`.
  std::optional<std::string> Next();

 private:
  void ReadFailed();
  [[noreturn]] void TooLong() const;

  std::FILE* in_;
  std::string name_;
  int line_number_ = 0;
};

/// The answer code for a yes/no answer text, or nothing when it is neither.
std::optional<int> YesNoAnswer(std::string_view answer);

}  // namespace lns
