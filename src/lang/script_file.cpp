// The script file reader.
#include "lang/script_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "base/failure.h"
#include "base/path_text.h"
#include "base/stop_request.h"
#include "lang/value.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

// Sequential reads from a script file's bytes, counting the offset for
// reports. `source` reads up to n bytes and gives how many, fewer only at the
// end; it raises what stops the reading. No read reaches past the record that
// is being read.
class RecordReader {
 public:
  using Source = std::function<size_t(char* out, size_t n)>;

  explicit RecordReader(Source source) : source_(std::move(source)) {}

  // Reads exactly n bytes; false (and the rest consumed) when the bytes end first.
  bool Take(char* out, size_t n) {
    const size_t got = n == 0 ? 0 : source_(out, n);
    offset_ += got;
    return got == n;
  }

  // The next n bytes, or all that are left when they are fewer.
  std::string_view View(size_t n) {
    buffer_.resize(n);
    const uint64_t before = offset_;
    Take(buffer_.data(), n);
    buffer_.resize(size_t(offset_ - before));
    return buffer_;
  }

  uint64_t offset() const { return offset_; }

 private:
  Source source_;
  std::string buffer_;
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
  // A few large reads, however small the records; the buffer outlives the file.
  const std::unique_ptr<char[]> buffer(new char[1 << 16]);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForReading(path), std::fclose);
  if (!file) CannotRead(path);
  std::setvbuf(file.get(), buffer.get(), _IOFBF, 1 << 16);
  RecordReader in([&](char* out, size_t n) {
    StopWhenRequested();  // a huge file stops loading as soon as it is asked to
    const size_t got = std::fread(out, 1, n, file.get());
    if (got < n && std::ferror(file.get())) CannotRead(path);
    return got;
  });
  ReadRecords(in, codec, add);
  return in.offset();
}

uint64_t ReadScriptBytes(std::string_view bytes, Codec& codec,
                         const std::function<void(Text)>& add) {
  size_t next = 0;
  return ReadScriptStream(
      [&](char* out, size_t n) {
        const std::string_view got = bytes.substr(next, n);
        // An empty view may have no data.
        if (!got.empty()) std::memcpy(out, got.data(), got.size());
        next += got.size();
        return got.size();
      },
      codec, add);
}

uint64_t ReadScriptStream(const std::function<size_t(char* out, size_t n)>& source, Codec& codec,
                          const std::function<void(Text)>& add) {
  RecordReader in(source);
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
