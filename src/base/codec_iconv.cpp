// The names past the table through the C library's iconv (Linux).
#include <errno.h>
#include <iconv.h>

#include "base/codec.h"

namespace lns {

namespace {

class IconvCodec : public Codec {
 public:
  IconvCodec(iconv_t decoder, iconv_t encoder) : decoder_(decoder), encoder_(encoder) {
    std::string ascii(128, '\0');
    for (int b = 0; b < 128; ++b) ascii[size_t(b)] = char(b);
    ascii_is_itself_ = DecodeByIconv(ascii) == Text(ascii.begin(), ascii.end());
  }
  ~IconvCodec() override {
    iconv_close(decoder_);
    iconv_close(encoder_);
  }

  Text Decode(std::string_view bytes) override {
    // In a code page that keeps ASCII as it is, a line of ASCII needs no converter.
    if (ascii_is_itself_ && IsAscii(bytes)) return Text(bytes.begin(), bytes.end());
    return DecodeByIconv(bytes);
  }

  static bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
  }

  Text DecodeByIconv(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char32_t buffer[256];
    while (in_left > 0) {
      char* dest = reinterpret_cast<char*>(buffer);
      size_t dest_left = sizeof buffer;
      const size_t rc = iconv(decoder_, &in, &in_left, &dest, &dest_left);
      out.append(buffer, size_t(reinterpret_cast<char32_t*>(dest) - buffer));
      if (rc == size_t(-1) && errno != E2BIG) {
        // An invalid or incomplete sequence: one replacement character for the
        // byte where it starts, and reading goes on after it.
        out.push_back(U'\uFFFD');
        ++in;
        --in_left;
        iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

  // The whole text in one conversion; where it stops, the character there
  // has no bytes.
  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    out.clear();
    iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    char* const start = reinterpret_cast<char*>(const_cast<char32_t*>(text.data()));
    char* in = start;
    size_t in_left = text.size() * sizeof(char32_t);
    char buffer[4096];
    while (in_left > 0) {
      char* dest = buffer;
      size_t dest_left = sizeof buffer;
      const size_t rc = iconv(encoder_, &in, &in_left, &dest, &dest_left);
      out.append(buffer, size_t(dest - buffer));
      if (rc == size_t(-1) && errno != E2BIG) {
        bad_index = size_t(in - start) / sizeof(char32_t);
        return false;
      }
    }
    // The bytes that bring a stateful encoding back to its first state.
    char* dest = buffer;
    size_t dest_left = sizeof buffer;
    iconv(encoder_, nullptr, nullptr, &dest, &dest_left);
    out.append(buffer, size_t(dest - buffer));
    return true;
  }

 private:
  iconv_t decoder_;
  iconv_t encoder_;
  bool ascii_is_itself_ = false;
};

// UTF-32 in the machine's own byte order, without a byte-order mark.
const char* NativeUtf32() {
  const char32_t probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 1 ? "UTF-32LE" : "UTF-32BE";
}

}  // namespace

std::unique_ptr<Codec> OpenPlatformCodec(const std::string& name) {
  iconv_t decoder = iconv_open(NativeUtf32(), name.c_str());
  if (decoder == iconv_t(-1)) return nullptr;
  iconv_t encoder = iconv_open(name.c_str(), NativeUtf32());
  if (encoder == iconv_t(-1)) {
    iconv_close(decoder);
    return nullptr;
  }
  return std::make_unique<IconvCodec>(decoder, encoder);
}

std::string PlatformEncodingsNote() {
  return Tr(
      "Any other name that iconv knows (iconv -l lists them) is converted by the C "
      "library's iconv: such a name may give other bytes on another system, or be unknown "
      "there.");
}

}  // namespace lns
