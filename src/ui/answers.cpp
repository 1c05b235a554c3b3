// The answers a user gives as lines of text.
#include "ui/answers.h"

#include <cerrno>

#include "base/failure.h"
#include "base/stop_request.h"
#include "base/text.h"
#include "lang/dialog_facility.h"

namespace lns {

std::optional<std::string> AnswerSource::Next() {
  if (!in_) return std::nullopt;
  ++line_number_;
  std::string line;
  bool any = false;
  for (;;) {
    const int c = std::fgetc(in_);
    if (c == EOF && std::ferror(in_)) {
      ReadFailed();
      continue;
    }
    if (c == EOF) break;
    any = true;
    if (c == '\n') break;
    // Room for one byte more than an answer holds, which may be the carriage return.
    if (line.size() > kMaxAnswerBytes) TooLong();
    line.push_back(char(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Windows editors start a UTF-8 file with a byte-order mark; it is no part of the answer.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (line_number_ == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  if (line.size() > kMaxAnswerBytes) TooLong();
  return line;
}

void AnswerSource::ReadFailed() {
  const int error = errno;
  std::clearerr(in_);
  StopWhenRequested();
  if (error == EINTR) return;  // a signal that asks for nothing: read on
  FailWith(Failure::kNoAnswer, " (cannot read {1}: {2})", name_, SystemReason{error});
}

void AnswerSource::TooLong() const {
  FailWith(Failure::kBadAnswer, " (answer line {1} is longer than {2} bytes)", line_number_,
           kMaxAnswerBytes);
}

std::optional<int> YesNoAnswer(std::string_view answer) {
  for (const std::string_view yes : {"yes", "y"}) {
    if (SameIgnoringAsciiCase(answer, yes)) return kAnswerYes;
  }
  for (const std::string_view no : {"no", "n"}) {
    if (SameIgnoringAsciiCase(answer, no)) return kAnswerNo;
  }
  return std::nullopt;
}

}  // namespace lns
