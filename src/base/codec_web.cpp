// Code pages in the web build, which has no iconv: the tables compiled in.
#include "base/codec.h"
#include "base/codec_table.h"

namespace lns {

std::unique_ptr<Codec> OpenCodec(const std::string& name) {
  return OpenTableCodec(name);
}

}  // namespace lns
