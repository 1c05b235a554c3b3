// Suggestions for a word typed a letter or two off a known one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace lns {

/// The candidate that `word` misses by the fewest edits (a letter inserted,
/// dropped, changed, or two neighbours swapped; letter case counts as no edit),
/// when it misses it by at most one edit per three letters of the candidate
/// (and at least one); nothing when no candidate is that near.
std::optional<std::string> NearMiss(const std::string& word,
                                    const std::vector<std::string>& candidates);

/// " (did you mean 'SUGGESTION'?)" for a near miss, else "".
std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates);

/// An option's check that its value is one of `values`; a near miss is named.
CLI::Validator OneOf(const std::vector<std::string>& values);

}  // namespace lns
