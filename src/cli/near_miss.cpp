// Suggestions for near misses: the edit distance with swaps of neighbours.
#include "cli/near_miss.h"

#include "base/messages.h"

#include <algorithm>
#include <vector>

namespace lns {

namespace {

// Compares a mistyped word with known ones and words the answer for the user. OneOf turns to
// DidYouMean once its exact match fails, DidYouMean wraps what NearMiss finds, and NearMiss ranks
// candidates by EditDistance, which ignores the case of ASCII letters.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The edits that turn `a` into `b`: insertions, deletions, changes and swaps
// of two neighbouring letters, each letter edited once at most.
size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance from the first i bytes of `a` to the first j of `b`; a changed
  // multi-byte UTF-8 letter can therefore cost more than one edit.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1])) {
        // From "pakc" to "pack", d[4][4] drops from 2 to d[2][2] + 1 = 1.
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearMiss(const std::string& word,
                                    const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  size_t best_distance = 0;
  for (const std::string& candidate : candidates) {
    const size_t distance = EditDistance(word, candidate);
    const size_t allowed = std::max<size_t>(1, candidate.size() / 3);
    // On a tie the earlier candidate stays.
    if (distance > allowed || (best && distance >= best_distance)) continue;
    best = candidate;
    best_distance = distance;
  }
  return best;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates) {
  const std::optional<std::string> near = NearMiss(word, candidates);
  return near ? Format(Tr(" (did you mean '{1}'?)"), *near) : "";
}

CLI::Validator OneOf(const std::vector<std::string>& values) {
  return CLI::Validator(
      [values](std::string& text) -> std::string {
        // Letter case counts here: "PACK" is refused where only "pack" is listed, yet "pack" is
        // suggested at distance 0. An empty result means accepted to CLI11.
        if (std::find(values.begin(), values.end(), text) != values.end()) return {};
        std::string list;
        for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
        return Format(Tr("'{1}' is not one of {2}"), text, list) + DidYouMean(text, values);
      },
      "");
}

}  // namespace lns
