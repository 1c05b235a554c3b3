// What the fuzz targets share: an invariant check that stops the fuzzer with
// a message naming what broke, so that a finding is more than "no crash".
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lns::fuzz {

/// Aborts (a finding for libFuzzer) when `holds` is false.
inline void Check(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace lns::fuzz
