// Small helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/failure.h"
#include "base/text.h"

namespace lns::testing {

/// UTF-8 for readable failure messages.
inline std::string U8(TextView t) {
  return ToUtf8(t);
}

/// The failure that `f` raises, or nothing when it returns.
template <typename F>
std::optional<Failure> FailureOf(F&& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.failure();
  }
  return std::nullopt;
}

}  // namespace lns::testing
