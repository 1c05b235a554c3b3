// The base protocol of the language server: each message is a header of
// "Name: value" lines ended by an empty line, then Content-Length bytes of
// JSON.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lns {

/// Reads up to n bytes into `out` and gives how many; 0 at the end of the input.
using ByteSource = std::function<size_t(char* out, size_t n)>;

/// The longest message body the server takes; a longer one is read past and refused.
inline constexpr size_t kMaxMessageBytes = size_t(64) << 20;

struct Frame {
  enum class Status {
    kMessage,    // `body` holds the message
    kBadHeader,  // a header without a usable Content-Length, or a body too long; read past
    kEnd,        // the input ended (also in the middle of a message)
  };
  Status status = Status::kEnd;
  std::string body;
  std::string problem;  // for kBadHeader: what was wrong
};

/// Reads one message from `in`.
class FrameReader {
 public:
  explicit FrameReader(ByteSource source) : source_(std::move(source)) {}

  Frame Next();

  /// Whether bytes that were read are not taken yet (the next message, or the
  /// start of it, is here).
  bool Buffered() const { return at_ < buffer_.size(); }

 private:
  // Reads more of the input when all that was read has been taken; false at its end.
  bool Refill();
  // The next byte, or -1 at the end of the input.
  int Byte();
  // Reads exactly n bytes into `out` (all of them discarded when `out` is null).
  bool Bytes(size_t n, std::string* out);

  ByteSource source_;
  std::string buffer_;
  size_t at_ = 0;
};

/// The header and body of one message.
std::string FramedMessage(std::string_view body);

}  // namespace lns
