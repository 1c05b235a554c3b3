// Fuzz target: the script file reader on arbitrary bytes. Each input either
// gives lines or one of the load failures, and reading never goes past the
// bytes it was given.
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "fuzz/fuzz_check.h"
#include "lang/script_file.h"

namespace {

using lns::Failure;
using lns::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto codec = lns::OpenCodec("CP932");
  // A copy of exactly `size` bytes, so that ASan sees any read past the end.
  std::vector<char> bytes(data, data + size);
  size_t lines = 0;
  try {
    lns::ReadScriptBytes(std::string_view(bytes.data(), bytes.size()), *codec, [&](lns::Text t) {
      Check(t != lns::kEndRecordText, "the end record's text became a line");
      ++lines;
    });
    // The shortest record is 2 bytes, the end record 8.
    Check(8 + 2 * lines <= size, "more lines than the bytes can hold");
  } catch (const lns::RunError& e) {
    Check(e.failure() == Failure::kTruncated || e.failure() == Failure::kBadRecord,
          "the reader raised " + std::string(lns::TokenOf(e.failure())));
    Check(e.detail().find("byte offset") != std::string::npos, "a load failure without its offset");
  }
  return 0;
}
