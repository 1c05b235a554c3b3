// Code pages through the C library's iconv.
#include <errno.h>
#include <iconv.h>

#include <vector>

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
    // Most script lines are ASCII; in a code page that keeps ASCII as it is,
    // such a line needs no converter.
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

  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    out.clear();
    iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      char* in = reinterpret_cast<char*>(&c);
      size_t in_left = sizeof c;
      char* dest = buffer;
      size_t dest_left = sizeof buffer;
      if (iconv(encoder_, &in, &in_left, &dest, &dest_left) == size_t(-1)) {
        bad_index = i;
        return false;
      }
      out.append(buffer, size_t(dest - buffer));
    }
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

std::unique_ptr<Codec> OpenCodec(const std::string& name) {
  iconv_t decoder = iconv_open(NativeUtf32(), name.c_str());
  if (decoder == iconv_t(-1)) return nullptr;
  iconv_t encoder = iconv_open(name.c_str(), NativeUtf32());
  if (encoder == iconv_t(-1)) {
    iconv_close(decoder);
    return nullptr;
  }
  return std::make_unique<IconvCodec>(decoder, encoder);
}

}  // namespace lns
