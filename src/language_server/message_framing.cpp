// The base protocol's framing.
#include "language_server/message_framing.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/text.h"

namespace lns {

namespace {

// Turns a byte stream into frames and wraps outgoing bodies in the same header form. Next reads
// the header a byte at a time and the body in blocks, both out of one buffer that Refill replaces
// once it is used up. Bytes left over after a message therefore stay buffered for the following
// call.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kMaxHeaderLine = 4096;

// The value of a "Content-Length: N" header line; SIZE_MAX when the line is
// another header, nothing when its number cannot be read.
std::optional<size_t> ContentLengthOf(std::string_view line, bool& is_length) {
  const size_t colon = line.find(':');
  is_length = colon != std::string_view::npos &&
              SameIgnoringAsciiCase(line.substr(0, colon), std::string_view("Content-Length"));
  // An empty result has two meanings, told apart by is_length: false for another header, true for
  // a length that cannot be read.
  if (!is_length) return std::nullopt;
  std::string_view number = line.substr(colon + 1);
  while (!number.empty() && (number.front() == ' ' || number.front() == '\t')) {
    number.remove_prefix(1);
  }
  while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
    number.remove_suffix(1);
  size_t n = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
  // The number must fill the rest of the line: "12x" stops at the x and is refused, as are "-5"
  // and a value too large for size_t.
  if (error != std::errc() || end != number.data() + number.size() || number.empty()) {
    return std::nullopt;
  }
  return n;
}

}  // namespace

bool FrameReader::Refill() {
  if (at_ < buffer_.size()) return true;
  buffer_.resize(kChunk);
  buffer_.resize(source_(buffer_.data(), kChunk));
  at_ = 0;
  return !buffer_.empty();
}

int FrameReader::Byte() {
  // The cast keeps byte 0xFF as 255, distinct from the -1 that marks the end.
  return Refill() ? static_cast<unsigned char>(buffer_[at_++]) : -1;
}

bool FrameReader::Bytes(size_t n, std::string* out) {
  while (n > 0) {
    if (!Refill()) return false;
    const size_t take = std::min(n, buffer_.size() - at_);
    if (out) out->append(buffer_, at_, take);
    at_ += take;
    n -= take;
  }
  return true;
}

Frame FrameReader::Next() {
  Frame frame;
  std::optional<size_t> length;
  bool any_header = false, length_given = false, line_too_long = false;
  std::string line;
  for (;;) {
    const int c = Byte();
    if (c < 0) return frame;  // kEnd
    if (c != '\n') {
      // Past the limit, characters are dropped but reading goes on, so memory stays bounded and
      // the header is still followed to its blank line.
      if (line.size() < kMaxHeaderLine) {
        line.push_back(char(c));
      } else {
        line_too_long = true;
      }
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!any_header) continue;  // blank lines between messages
      break;
    }
    any_header = true;
    bool is_length = false;
    if (std::optional<size_t> n = ContentLengthOf(line, is_length); is_length) {
      length_given = true;
      // With repeated Content-Length lines the last one counts, even when it is unreadable.
      length = n;
    }
    line.clear();
  }
  if (!length_given || !length || line_too_long) {
    frame.status = Frame::Status::kBadHeader;
    frame.problem = line_too_long  ? "a header line is too long"
                    : length_given ? "the Content-Length header holds no byte count"
                                   : "the header has no Content-Length";
    return frame;
  }
  if (*length > kMaxMessageBytes) {
    // The oversized body is discarded in blocks so that the next call starts at the following
    // header; if the input ends first, the status is still kEnd.
    if (!Bytes(*length, nullptr)) return frame;
    frame.status = Frame::Status::kBadHeader;
    frame.problem = "the message is longer than " + std::to_string(kMaxMessageBytes) + " bytes";
    return frame;
  }
  frame.body.reserve(*length);
  // A fresh frame drops the partly read body.
  if (!Bytes(*length, &frame.body)) return Frame{};
  frame.status = Frame::Status::kMessage;
  return frame;
}

std::string FramedMessage(std::string_view body) {
  std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  message += body;
  return message;
}

}  // namespace lns
