// The reasons of system errors in the web build, in the words of the Linux
// build's C library (written from it at build time by system_reasons_gen.cpp)
// instead of those of Emscripten's: a report names a fault the same way in
// both builds ("Input/output error", not "I/O error").
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct Reason {
  int number;
  const char* text;
};

#include "system_reasons.inc"

}  // namespace

extern "C" char* strerror(int number) {
  for (const Reason& reason : kReasons) {
    if (reason.number == number) return const_cast<char*>(reason.text);
  }
  static char unknown[32];
  std::snprintf(unknown, sizeof unknown, "Unknown error %d", number);
  return unknown;
}
