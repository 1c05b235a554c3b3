// A stream whose first bytes are looked at before it is read: standard
// input, told apart as a script file or a text source by its second byte.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "tools/pack.h"

namespace lns {

/// The first bytes of `source`, up to n (fewer only at its end), taken from it.
inline std::string Peek(const TextSource& source, size_t n) {
  std::string head(n, '\0');
  size_t have = 0;
  while (have < n) {
    const size_t got = source(head.data() + have, n - have);
    if (got == 0) break;
    have += got;
  }
  head.resize(have);
  return head;
}

/// `head` (what Peek took), then the rest of `source`; each read as full as
/// the two can make it, so that only the end gives fewer bytes than asked.
inline TextSource AfterPeek(std::string head, TextSource source) {
  return [head = std::move(head), source = std::move(source), given = size_t(0)](char* out,
                                                                                 size_t n) mutable {
    const size_t first = std::min(n, head.size() - given);
    std::memcpy(out, head.data() + given, first);
    given += first;
    size_t have = first;
    while (have < n) {
      const size_t got = source(out + have, n - have);
      if (got == 0) break;
      have += got;
    }
    return have;
  };
}

}  // namespace lns
