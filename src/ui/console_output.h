// Text for a Windows console. A console shows characters, not bytes: given
// UTF-8 a byte at a time, as the C runtime hands it over, it shows one
// replacement box per byte. Text for a console is therefore written as UTF-16
// with WriteConsoleW; pipes and files get the UTF-8 bytes themselves.
#pragma once

#include <cstdio>
#include <string_view>

namespace lns {

/// When `out` is a console: writes the UTF-8 `bytes` to it as characters and
/// returns true (a sequence cut between two calls is held back until the
/// next one completes it); raises WriteError when the console refuses them.
/// Returns false, writing nothing, when `out` is anything else.
bool WriteToConsole(std::FILE* out, std::string_view bytes);

}  // namespace lns
