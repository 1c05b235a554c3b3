// The answers a user gives as lines of text: the answers file (or a pipe) read
// one line at a time, and the yes/no words a question takes.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/codec.h"

namespace lns {

/// How answers are read when no byte-order mark at their start says: in the
/// encoding `name` names (UTF-8, UTF-16, UTF-16LE, UTF-16BE or a code page
/// that writes ASCII as single bytes, as TextEncodingProblem allows), or,
/// where `utf8_first` (for a pipe whose writer is not known), each line as
/// UTF-8 when it is valid UTF-8 and in the code page `name` when it is not.
struct AnswerEncoding {
  std::string name = "UTF-8";
  bool utf8_first = false;
};

/// The answers, read one line at a time as dialogs need them.
class AnswerSource {
 public:
  /// The longest answer line, in bytes without its line end: as long as the
  /// longest line a script holds.
  static constexpr size_t kMaxAnswerBytes = 65535;

  /// Reads from `in` (not owned), which reports name as `name` ("answers.txt",
  /// "standard input"), in `encoding` unless a UTF-8 or UTF-16 byte-order
  /// mark at its start names another; nullptr gives no answers at all.
  explicit AnswerSource(std::FILE* in, std::string name = "standard input",
                        AnswerEncoding encoding = {});
  ~AnswerSource();

  /// The next line as UTF-8, without its line end (and a trailing carriage
  /// return); nothing when the answers are used up. A line longer than
  /// kMaxAnswerBytes or not valid in its encoding is `bad-answer` (naming the
  /// line, and the encoding to try when it reads as CP932), a read error
  /// `no-answer`, a requested stop `interrupted`.
  std::optional<std::string> Next();

  /// The encoding the answers are read in, as it was given.
  const AnswerEncoding& encoding() const { return given_; }

 private:
  enum class Form { kUtf8, kUtf16Le, kUtf16Be, kCodePage };

  int Byte();
  void Start();
  bool ReadLine(std::string& line);
  std::string InUtf8(std::string line) const;
  void ReadFailed();
  [[noreturn]] void TooLong() const;

  std::FILE* in_;
  std::string name_;
  AnswerEncoding given_;
  std::string encoding_;  // the one they are read in, a mark's where there is one
  Form form_ = Form::kUtf8;
  std::unique_ptr<Codec> code_page_;
  std::string pending_;  // bytes read ahead to look for a byte-order mark
  size_t next_pending_ = 0;
  bool started_ = false;
  int line_number_ = 0;
};

/// The answer code for a yes/no answer text, or nothing when it is neither.
std::optional<int> YesNoAnswer(std::string_view answer);

}  // namespace lns
