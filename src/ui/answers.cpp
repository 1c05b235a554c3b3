// The answers a user gives as lines of text.
#include "ui/answers.h"

#include <cerrno>

#include "base/codec.h"
#include "base/failure.h"
#include "base/stop_request.h"
#include "base/text.h"
#include "base/utf16.h"
#include "lang/dialog_facility.h"

namespace lns {

AnswerSource::AnswerSource(std::FILE* in, std::string name, AnswerEncoding encoding)
    : in_(in),
      name_(std::move(name)),
      given_(std::move(encoding)),
      encoding_(given_.name.empty() ? "UTF-8" : given_.name) {
  const EncodingName* known = FindEncoding(encoding_);
  switch (known ? known->form : EncodingForm::kCodePage) {
    case EncodingForm::kUtf8:
      form_ = Form::kUtf8;
      break;
    case EncodingForm::kUtf16Le:
      form_ = Form::kUtf16Le;
      break;
    case EncodingForm::kUtf16Be:
      form_ = Form::kUtf16Be;
      break;
    case EncodingForm::kCodePage:
      form_ = Form::kCodePage;
      code_page_ = OpenCodec(encoding_);
      if (!code_page_) form_ = Form::kUtf8;  // refused before it comes here
      break;
  }
}

AnswerSource::~AnswerSource() = default;

// The next byte, EOF at the end; a read error is reported (or a stop taken).
int AnswerSource::Byte() {
  if (next_pending_ < pending_.size()) return static_cast<unsigned char>(pending_[next_pending_++]);
  for (;;) {
    const int c = std::fgetc(in_);
    if (c != EOF || !std::ferror(in_)) return c;
    ReadFailed();
  }
}

// A byte-order mark at the start names the encoding over the one given.
void AnswerSource::Start() {
  started_ = true;
  for (int c; pending_.size() < 3 && (c = Byte()) != EOF;) {
    pending_.push_back(char(c));
    next_pending_ = pending_.size();  // read ahead, not to be read again yet
  }
  next_pending_ = 0;
  struct Mark {
    std::string_view bytes;
    Form form;
    const char* name;
  };
  for (const Mark& m :
       {Mark{"\xEF\xBB\xBF", Form::kUtf8, "UTF-8"}, Mark{"\xFF\xFE", Form::kUtf16Le, "UTF-16LE"},
        Mark{"\xFE\xFF", Form::kUtf16Be, "UTF-16BE"}}) {
    if (std::string_view(pending_).starts_with(m.bytes)) {
      next_pending_ = m.bytes.size();
      form_ = m.form;
      encoding_ = m.name;
      code_page_.reset();
      return;
    }
  }
}

// Reads one line's bytes without its line feed (UTF-16 units as they come);
// false at the end of the answers.
bool AnswerSource::ReadLine(std::string& line) {
  const bool utf16 = form_ == Form::kUtf16Le || form_ == Form::kUtf16Be;
  // Room for one character more than an answer holds, which may be the carriage return.
  const size_t most = kMaxAnswerBytes + (utf16 ? 2 : 1);
  bool any = false;
  for (int c; (c = Byte()) != EOF;) {
    any = true;
    if (!utf16 && c == '\n') return true;
    if (line.size() >= most) TooLong();
    line.push_back(char(c));
    if (utf16 && line.size() % 2 == 0) {
      const std::string_view unit = std::string_view(line).substr(line.size() - 2);
      const bool line_feed = form_ == Form::kUtf16Le ? unit == std::string_view("\n\0", 2)
                                                     : unit == std::string_view("\0\n", 2);
      if (line_feed) {
        line.resize(line.size() - 2);
        return true;
      }
    }
  }
  return any;
}

// The line as UTF-8 without a trailing carriage return; `bad-answer` when it
// is not valid in its encoding.
std::string AnswerSource::InUtf8(std::string line) const {
  std::string utf8;
  bool valid = true;
  if (form_ == Form::kUtf16Le || form_ == Form::kUtf16Be) {
    std::u16string units;
    for (size_t i = 0; i + 1 < line.size(); i += 2) {
      const auto a = static_cast<unsigned char>(line[i]),
                 b = static_cast<unsigned char>(line[i + 1]);
      units.push_back(form_ == Form::kUtf16Le ? char16_t(a | b << 8) : char16_t(a << 8 | b));
    }
    if (!units.empty() && units.back() == u'\r') {
      units.pop_back();
      line.resize(line.size() - 2);
    }
    valid = line.size() % 2 == 0 && IsValidUtf16(units);
    utf8 = ToUtf8(FromUtf16(units));
  } else {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (form_ == Form::kCodePage && given_.utf8_first && InvalidUtf8At(line) == std::string::npos) {
      utf8 = line;
    } else if (form_ == Form::kCodePage) {
      const Text text = code_page_->Decode(line);
      valid = text.find(U'\uFFFD') == Text::npos;
      utf8 = ToUtf8(text);
      if (!valid && given_.utf8_first) {
        FailWith(Failure::kBadAnswer, " (answer line {1} is neither UTF-8 nor {2})", line_number_,
                 ShownEncodingName(encoding_));
      }
    } else {
      valid = InvalidUtf8At(line) == std::string::npos;
      if (!valid && OpenCodec("CP932")->Reads(line)) {
        FailWith(Failure::kBadAnswer,
                 " (answer line {1} is not valid {2}; it reads as CP932: try "
                 "--answers-encoding=CP932)",
                 line_number_, ShownEncodingName(encoding_));
      }
      utf8 = line;
    }
  }
  if (line.size() > kMaxAnswerBytes) TooLong();  // its bytes in its encoding, without the CR
  if (!valid) {
    FailWith(Failure::kBadAnswer, " (answer line {1} is not valid {2})", line_number_,
             ShownEncodingName(encoding_));
  }
  return utf8;
}

std::optional<std::string> AnswerSource::Next() {
  if (!in_) return std::nullopt;
  if (!started_) Start();
  ++line_number_;
  std::string line;
  if (!ReadLine(line)) return std::nullopt;
  return InUtf8(std::move(line));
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
