// Code pages from tables compiled into the program, for a platform without a
// converter of its own (the web build). The tables are written at build time
// from the build machine's iconv (code_page_tables_gen.cpp) and decode and
// encode exactly as the iconv codec does there.
#pragma once

#include <memory>
#include <string>

#include "base/codec.h"

namespace lns {

/// The codec of UTF-8 or of a code page whose table is compiled in, by one of
/// its names in any letter case ("cp932", "Windows-31J"); nullptr for others.
std::unique_ptr<Codec> OpenTableCodec(const std::string& name);

}  // namespace lns
