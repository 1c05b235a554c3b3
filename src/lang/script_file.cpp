// The script file reader.
#include "lang/script_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "base/failure.h"
#include "base/path_text.h"
#include "base/stop_request.h"
#include "lang/value.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

// Sequential reads from a script file's bytes, counting the offset for
// reports. The bytes come a window at a time: all of them at once from
// memory, a buffer's worth from a file through `fill`, or from a stream
// exactly the bytes each record needs; `fill` reads up to n bytes and gives
// how many, fewer only at the end; it raises what stops the reading.
class RecordReader {
 public:
  using Fill = std::function<size_t(char* out, size_t n)>;

  // Bytes already in memory.
  explicit RecordReader(std::string_view bytes) : window_(bytes) {}

  // Bytes that `fill` reads, kBufferSize at most at a time.
  explicit RecordReader(Fill fill) : fill_(std::move(fill)), buffer_(new char[kBufferSize]) {}

  // Bytes that `fill` reads, no more at a time than the record needs: what
  // follows the end record is left where it is (standard input's answers).
  enum NoReadAhead { kNoReadAhead };
  RecordReader(Fill fill, NoReadAhead) : fill_(std::move(fill)) {}

  // Reads exactly n bytes; false (and the rest consumed) when the bytes end first.
  bool Take(char* out, size_t n) {
    if (fill_ && !buffer_) {
      const size_t got = n == 0 ? 0 : fill_(out, n);
      offset_ += got;
      return got == n;
    }
    while (n > 0) {
      if (window_.empty() && !Refill()) return false;
      const size_t part = std::min(n, window_.size());
      std::memcpy(out, window_.data(), part);
      Consume(part);
      out += part;
      n -= part;
    }
    return true;
  }

  // The next n bytes, or all that are left when they are fewer; valid until
  // the next read.
  std::string_view View(size_t n) {
    if (window_.size() < n && fill_) {
      // Across the end of the buffer: gathered in a copy.
      joined_.resize(n);
      const uint64_t before = offset_;
      Take(joined_.data(), n);
      joined_.resize(size_t(offset_ - before));
      return joined_;
    }
    const std::string_view bytes = window_.substr(0, n);
    Consume(bytes.size());
    return bytes;
  }

  uint64_t offset() const { return offset_; }

 private:
  static constexpr size_t kBufferSize = size_t(1) << 16;

  void Consume(size_t n) {
    window_.remove_prefix(n);
    offset_ += n;
  }

  // The next buffer's worth of bytes; false at the end.
  bool Refill() {
    if (!fill_) return false;
    window_ = std::string_view(buffer_.get(), fill_(buffer_.get(), kBufferSize));
    return !window_.empty();
  }

  Fill fill_;
  std::unique_ptr<char[]> buffer_;
  std::string_view window_;
  std::string joined_;
  uint64_t offset_ = 0;
};

uint16_t Little16(const unsigned char* b) {
  return uint16_t(b[0] | (b[1] << 8));
}

// The float or double with these bits (std::bit_cast, which libc++ 14 lacks).
template <class Number, class Bits>
Number FromBits(Bits bits) {
  static_assert(sizeof(Number) == sizeof(Bits));
  Number number;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

uint32_t Little32(const unsigned char* b) {
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

[[noreturn]] void Truncated(uint64_t record_offset) {
  FailWith(Failure::kTruncated, " (the file ends inside the record at byte offset {1})",
           record_offset);
}

// The text of the next record; false when the file ends cleanly between records.
bool NextRecord(RecordReader& in, Codec& codec, Text& text) {
  const uint64_t start = in.offset();
  unsigned char head[2];
  const uint64_t before = in.offset();
  if (!in.Take(reinterpret_cast<char*>(head), 2)) {
    if (in.offset() == before) return false;
    Truncated(start);
  }
  const uint16_t type = Little16(head);
  unsigned char body[8];
  auto take = [&](size_t n) {
    if (!in.Take(reinterpret_cast<char*>(body), n)) Truncated(start);
  };
  switch (type) {
    case kRecordEmpty:
      text.clear();
      return true;
    case kRecordInteger16:
      take(2);
      text = TextOf(Value::Integer16(int16_t(Little16(body))));
      return true;
    case kRecordInteger32:
      take(4);
      text = TextOf(Value::Integer32(int32_t(Little32(body))));
      return true;
    case kRecordSingle: {
      take(4);
      text = TextOfSingle(FromBits<float>(Little32(body)));
      return true;
    }
    case kRecordNumber: {
      take(8);
      const uint64_t bits = uint64_t(Little32(body)) | (uint64_t(Little32(body + 4)) << 32);
      text = TextOfNumber(FromBits<double>(bits));
      return true;
    }
    case kRecordText: {
      take(2);
      const size_t length = Little16(body);
      const std::string_view bytes = in.View(length);
      if (bytes.size() != length) Truncated(start);
      text = codec.Decode(bytes);
      return true;
    }
    default:
      FailWith(Failure::kBadRecord, " (type code {1}) at byte offset {2}", type, start);
  }
}

void ReadRecords(RecordReader& in, Codec& codec, const std::function<void(Text)>& add) {
  Text text;
  for (;;) {
    if (!NextRecord(in, codec, text)) {
      FailWith(Failure::kTruncated, " (the file ends at byte offset {1} without the end record)",
               in.offset());
    }
    if (text == kEndRecordText) return;
    add(std::move(text));
    text = Text();
  }
}

// Raises cannot-open with the path and the system's reason for the last
// failed open or read; `interrupted` when a stop request interrupted it (a
// FIFO that no one opens, a read that waits).
[[noreturn]] void CannotRead(const fs::path& path) {
  StopWhenRequested();
  FailWith(Failure::kCannotOpen, " {1}: {2}", Utf8Of(path), SystemReason{errno});
}

std::FILE* OpenForReading(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// Reads up to n bytes from the file, what it has at once (all n but at its
// end for a file on disk); -1 for an error.
auto ReadSome(std::FILE* file, char* out, size_t n) {
#ifdef _WIN32
  return _read(_fileno(file), out, unsigned(std::min<size_t>(n, INT_MAX)));
#else
  return ::read(fileno(file), out, n);
#endif
}

}  // namespace

fs::path ResolveScriptPath(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string wanted = Utf8Of(path.filename());
  fs::path found;
  int matches = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameIgnoringAsciiCase<char>(Utf8Of(it->path().filename()), wanted)) {
      found = path.has_parent_path() ? path.parent_path() / it->path().filename()
                                     : it->path().filename();
      ++matches;
    }
  }
  return matches == 1 ? found : path;
}

uint64_t ReadScriptFile(const fs::path& path, Codec& codec, const std::function<void(Text)>& add) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    errno = EISDIR;  // the same reason on every system
    CannotRead(path);
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(path), std::fclose);
  if (!file) CannotRead(path);
  // What is there, up to a buffer's worth: a pipe is not waited on for more
  // than the records it has sent.
  RecordReader in([&](char* out, size_t n) {
    for (;;) {
      StopWhenRequested();  // a huge file stops loading as soon as it is asked to
      const auto got = ReadSome(file.get(), out, n);
      if (got >= 0) return size_t(got);
      if (errno != EINTR) CannotRead(path);
    }
  });
  ReadRecords(in, codec, add);
  return in.offset();
}

uint64_t ReadScriptBytes(std::string_view bytes, Codec& codec,
                         const std::function<void(Text)>& add) {
  RecordReader in(bytes);
  ReadRecords(in, codec, add);
  return in.offset();
}

uint64_t ReadScriptStream(const std::function<size_t(char* out, size_t n)>& source, Codec& codec,
                          const std::function<void(Text)>& add) {
  RecordReader in(source, RecordReader::kNoReadAhead);
  ReadRecords(in, codec, add);
  return in.offset();
}

std::string TextRecord(std::string_view encoded) {
  std::string out;
  const size_t n = encoded.size();
  out.push_back(char(kRecordText));
  out.push_back('\0');
  out.push_back(char(n & 0xFF));
  out.push_back(char((n >> 8) & 0xFF));
  out.append(encoded);
  return out;
}

}  // namespace lns
