// The names past the table in the web build, which has no converter of its
// own: there are none.
#include "base/codec.h"

namespace lns {

std::unique_ptr<Codec> OpenPlatformCodec(const std::string&) {
  return nullptr;
}

std::string PlatformEncodingsNote() {
  return Tr("The web build knows these names alone.");
}

}  // namespace lns
