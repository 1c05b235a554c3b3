// Following lines through edits.
#include "language_server/followed_lines.h"

#include <algorithm>

#include "tools/renumber.h"

namespace lns {

namespace {

// The most removed lines kept for an edit that puts their text back.
constexpr size_t kMostBuried = 4096;

TextView WithoutReturn(TextView line) {
  return line.ends_with(U'\r') ? line.substr(0, line.size() - 1) : line;
}

// The lines of the program that the document's lines make: the line after
// the last line feed is one only when it holds something.
size_t ProgramCount(const std::vector<Text>& lines) {
  return lines.size() - (!lines.empty() && lines.back().empty() ? 1 : 0);
}

}  // namespace

FollowedLines::FollowedLines(const std::vector<Text>& lines) {
  ids_.resize(lines.size());
  for (Id& id : ids_) id = NewId();
  BindAll(lines);
}

void FollowedLines::Bind(const std::vector<Text>& lines, size_t index) {
  const Id id = ids_[index];
  target_.erase(id);
  waiting_.erase(id);
  const std::optional<int> number = WholeTarget(WithoutReturn(lines[index]));
  if (!number) return;
  if (*number >= 1 && size_t(*number) <= lines.size()) {
    target_[id] = ids_[size_t(*number) - 1];
  } else if (size_t(*number) == ProgramCount(lines) + 1) {
    target_[id] = kPastTheEnd;
  } else {
    waiting_.insert(id);
  }
}

void FollowedLines::BindAll(const std::vector<Text>& lines) {
  target_.clear();
  waiting_.clear();
  for (size_t i = 0; i < lines.size(); ++i) Bind(lines, i);
}

void FollowedLines::BindWaiting(const std::vector<Text>& lines) {
  if (waiting_.empty()) return;
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (waiting_.contains(ids_[i])) Bind(lines, i);
  }
}

void FollowedLines::Bury(Id id, Text text) {
  buried_by_text_[text].push_back(id);
  buried_.emplace_back(id, std::move(text));
  if (buried_.size() <= kMostBuried) return;
  const auto& [oldest, oldest_text] = buried_.front();
  std::vector<Id>& same = buried_by_text_[oldest_text];
  same.erase(std::find(same.begin(), same.end(), oldest));
  if (same.empty()) buried_by_text_.erase(oldest_text);
  target_.erase(oldest);  // it never comes back
  waiting_.erase(oldest);
  buried_.pop_front();
}

FollowedLines::Id FollowedLines::Unbury(const Text& text) {
  const auto found = buried_by_text_.find(text);
  if (found == buried_by_text_.end()) return 0;
  const Id id = found->second.back();
  found->second.pop_back();
  if (found->second.empty()) buried_by_text_.erase(found);
  for (auto at = buried_.end(); at != buried_.begin();) {
    if ((--at)->first == id) {
      buried_.erase(at);
      break;
    }
  }
  return id;
}

void FollowedLines::Splice(const Document::Splice& splice, const std::vector<Text>& lines) {
  if (splice.first + splice.removed > ids_.size() ||
      ids_.size() - splice.removed + splice.inserted != lines.size()) {
    *this = FollowedLines(lines);  // not this document's edit: start over
    return;
  }
  const std::vector<Text>& old = splice.removed_lines;
  const std::vector<Id> removed(ids_.begin() + std::ptrdiff_t(splice.first),
                                ids_.begin() + std::ptrdiff_t(splice.first + splice.removed));
  std::vector<bool> claimed(removed.size(), false);
  std::vector<Id> now(splice.inserted, 0);
  std::vector<bool> same_text(splice.inserted, false);
  const auto line = [&](size_t j) -> const Text& { return lines[splice.first + j]; };
  // A new line whose text a removed line had is that line, moved or kept.
  std::unordered_map<TextView, std::vector<size_t>> removed_by_text;
  for (size_t k = old.size(); k-- > 0;) removed_by_text[old[k]].push_back(k);
  for (size_t j = 0; j < now.size(); ++j) {
    const auto found = removed_by_text.find(line(j));
    if (found == removed_by_text.end() || found->second.empty()) continue;
    const size_t k = found->second.back();  // the first of them
    found->second.pop_back();
    now[j] = removed[k];
    claimed[k] = true;
    same_text[j] = true;
  }
  // Else the line that the edit changed: the first removed line goes on in
  // the first new line, unless the edit began at its start and the last new
  // line ends with what was left of the last one, which goes on there.
  if (splice.kept_head || !splice.kept_tail) {
    if (now.front() == 0 && !claimed.front()) {
      now.front() = removed.front();
      claimed.front() = true;
    }
  } else if (now.back() == 0 && !claimed.back()) {
    now.back() = removed.back();
    claimed.back() = true;
  }
  if (splice.kept_head && splice.kept_tail && now.size() > 1 && now.back() == 0 &&
      !claimed.back()) {
    now.back() = removed.back();
    claimed.back() = true;
  }
  // A line put back as it was deleted a little earlier (an undo, a paste).
  for (size_t j = 0; j < now.size(); ++j) {
    if (now[j] != 0 || line(j).empty()) continue;
    now[j] = Unbury(line(j));
    same_text[j] = now[j] != 0;
  }
  for (Id& id : now) {
    if (id == 0) id = NewId();
  }
  for (size_t k = 0; k < removed.size(); ++k) {
    if (!claimed[k]) Bury(removed[k], old[k]);
  }
  ids_.erase(ids_.begin() + std::ptrdiff_t(splice.first),
             ids_.begin() + std::ptrdiff_t(splice.first + splice.removed));
  ids_.insert(ids_.begin() + std::ptrdiff_t(splice.first), now.begin(), now.end());
  for (size_t j = 0; j < now.size(); ++j) {
    if (!same_text[j]) Bind(lines, splice.first + j);
  }
  BindWaiting(lines);
}

void FollowedLines::Replace(std::vector<Text> before, const std::vector<Text>& lines) {
  const size_t count = before.size();
  Splice(Document::Splice{0, count, lines.size(), std::move(before), false, false}, lines);
}

std::vector<int> FollowedLines::TargetLinesNow(const std::vector<Text>& lines) const {
  std::vector<int> index_of(next_, kDeleted);
  for (size_t i = 0; i < ids_.size(); ++i) index_of[ids_[i]] = int(i);
  std::vector<int> now(ids_.size(), kNotFollowed);
  for (size_t i = 0; i < ids_.size(); ++i) {
    const auto found = target_.find(ids_[i]);
    if (found == target_.end()) continue;
    now[i] = found->second == kPastTheEnd ? int(ProgramCount(lines)) : index_of[found->second];
  }
  return now;
}

}  // namespace lns
