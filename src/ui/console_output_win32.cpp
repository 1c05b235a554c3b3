// Text for a Windows console, written as UTF-16.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/failure.h"
#include "base/text.h"
#include "base/utf16.h"
#include "ui/checked_output.h"
#include "ui/console_output.h"

namespace lns {

namespace {

HANDLE ConsoleOf(std::FILE* out) {
  const int fd = _fileno(out);
  if (fd < 0) return nullptr;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence that they do
// not finish.
size_t UnfinishedTail(std::string_view bytes) {
  const size_t back = std::min<size_t>(bytes.size(), 3);
  for (size_t n = 1; n <= back; ++n) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - n]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > n ? n : 0;
  }
  return 0;
}

// The bytes held back from the last write to standard output and error.
std::string& HeldBack(std::FILE* out) {
  static std::string held[2];
  return held[out == stderr ? 1 : 0];
}

void WriteUnits(std::FILE* out, HANDLE console, std::u16string_view units) {
  // Older consoles take at most about 64 KB a call; a surrogate pair stays whole.
  constexpr size_t kChunk = 8192;
  while (!units.empty()) {
    size_t n = std::min(units.size(), kChunk);
    if (n < units.size() && units[n - 1] >= 0xD800 && units[n - 1] < 0xDC00) --n;
    DWORD written = 0;
    if (!WriteConsoleW(console, units.data(), DWORD(n), &written, nullptr) || written == 0) {
      throw WriteError(out, EIO);
    }
    units.remove_prefix(written);
  }
}

}  // namespace

bool WriteToConsole(std::FILE* out, std::string_view bytes) {
  const HANDLE console = ConsoleOf(out);
  if (!console) return false;
  FlushOut(out);  // what the C runtime holds comes first
  std::string& held = HeldBack(out);
  std::string whole = held + std::string(bytes);
  const size_t tail = UnfinishedTail(whole);
  held = whole.substr(whole.size() - tail);
  whole.resize(whole.size() - tail);
  WriteUnits(out, console, ToUtf16(FromUtf8(whole)));
  return true;
}

}  // namespace lns
