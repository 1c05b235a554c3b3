// Renumbering Go to targets with the runner's own recognition, target cut and
// number conversion.
#include "tools/renumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>

#include "base/failure.h"
#include "base/messages.h"
#include "base/visible_text.h"
#include "lang/operand_cuts.h"
#include "lang/statements.h"
#include "lang/value.h"

namespace lns {

namespace {

// The most lines that MapEdit finds inserted or deleted between the first
// and the last line that differ (its walk keeps about the square of it);
// beyond, all the lines between those two are taken as one gap.
constexpr int kMostDifferences = 1024;

// A map in which every line stays where it is.
LineMap Unmoved(int lines_before, int lines_after) {
  LineMap map;
  map.after_of_before.resize(size_t(lines_before) + 1);
  for (int i = 0; i <= lines_before; ++i) map.after_of_before[size_t(i)] = i;
  map.kept.assign(size_t(lines_after), true);
  return map;
}

// A Go to line's target as the runner cuts and reads it: its text (nothing
// when the line is no Go to line or the cut fails) and its number (nothing
// when it is no number).
struct Target {
  std::optional<Text> text;
  std::optional<double> number;
};

Target TargetOf(TextView line) {
  LineCut cut;
  Operation op;
  DecodeLine(line, cut, op);
  const Operand* target = cut.Find(OperandRole::kGoToTarget);
  if (!target || (cut.fails && cut.failing == OperandRole::kGoToTarget &&
                  cut.failure == Failure::kInvalidArgument)) {
    return {};
  }
  return {target->TextIn(line), target->reads ? std::optional(target->number) : std::nullopt};
}

// The line with its target `target` (its last characters) rewritten as
// `number`, the blanks around the digits kept.
TargetChange Rewritten(TextView line, int index, TextView target, int old_number, int new_number) {
  const size_t target_start = line.size() - target.size();
  const size_t digits_start = target_start + target.find_first_not_of(U' ');
  const size_t length = TrimBlanks(target).size();
  const Text digits = Ascii(std::to_string(new_number));
  Text rewritten(line.substr(0, digits_start));
  rewritten += digits;
  rewritten += line.substr(digits_start + length);
  return {index, old_number, new_number, digits_start + 1, length, digits, rewritten};
}

// Whether the runner reads the rewritten line as a Go to `number`.
bool ReadsAs(TextView line, int number) {
  const std::optional<double> read = TargetOf(line).number;
  return read && *read == number;
}

}  // namespace

LineMap MapInsertion(int lines_before, int at, int count) {
  LineMap map = Unmoved(lines_before, lines_before + count);
  for (int i = at; i <= lines_before; ++i) map.after_of_before[size_t(i)] = i + count;
  for (int i = at; i < at + count; ++i) map.kept[size_t(i)] = false;
  return map;
}

LineMap MapDeletion(int lines_before, int at, int count) {
  LineMap map = Unmoved(lines_before, lines_before - count);
  for (int i = at; i <= lines_before; ++i) {
    map.after_of_before[size_t(i)] = i < at + count ? -1 : i - count;
  }
  return map;
}

namespace {

// The kept pairs along the walk that reached (n, m), from its end back:
// each step d came from the diagonal next to its own, then followed equal lines.
std::vector<std::pair<int, int>> Backtracked(const std::vector<std::vector<int>>& trace, int n,
                                             int m, int b0, int a0) {
  std::vector<std::pair<int, int>> pairs;
  int x = n, y = m;
  for (int d = int(trace.size()) - 1; d >= 0; --d) {
    const int k = x - y;
    int from_x = 0, from_y = 0;
    if (d > 0) {
      const std::vector<int>& previous = trace[size_t(d - 1)];  // diagonals -(d-1)..d-1
      const auto reached = [&](int diagonal) { return previous[size_t(diagonal + d - 1)]; };
      const int from_k = k == -d || (k != d && reached(k - 1) < reached(k + 1)) ? k + 1 : k - 1;
      from_x = reached(from_k);
      from_y = from_x - from_k;
    }
    // The equal lines after the step (at d = 0, from the start).
    const int step_x = d == 0 ? 0 : (from_x - from_y == k - 1 ? from_x + 1 : from_x);
    while (x > step_x && y > (step_x - k)) {
      --x, --y;
      pairs.push_back({b0 + x, a0 + y});
    }
    x = from_x;
    y = from_y;
  }
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

// The pairs of lines (index before, index after) that a shortest edit script
// between the two ranges keeps (Myers's greedy walk: a longest common
// subsequence), in order; none when more than kMostDifferences lines would
// be inserted or deleted.
template <class Line>
std::vector<std::pair<int, int>> CommonLines(const std::vector<Line>& before, int b0, int b1,
                                             const std::vector<Line>& after, int a0, int a1) {
  const int n = b1 - b0, m = a1 - a0;
  const int most = std::min(n + m, kMostDifferences);
  // reach[k]: the furthest index into `before` on diagonal k (x - y), offset by most + 1.
  std::vector<int> reach(size_t(2 * most + 3), 0);
  std::vector<std::vector<int>> trace;  // reach over diagonals -d..d after each step d
  const auto at = [&](int k) -> int& { return reach[size_t(k + most + 1)]; };
  for (int d = 0; d <= most; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = k == -d || (k != d && at(k - 1) < at(k + 1)) ? at(k + 1) : at(k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && before[size_t(b0 + x)] == after[size_t(a0 + y)]) ++x, ++y;
      at(k) = x;
      if (x < n || y < m) continue;
      trace.emplace_back(&at(-d), &at(d) + 1);
      return Backtracked(trace, n, m, b0, a0);
    }
    trace.emplace_back(&at(-d), &at(d) + 1);
  }
  return {};
}

// Between two kept lines, `deleted` lines before and `inserted` after: as many
// as both have are edited in place, the rest deleted or inserted after them.
void MapGap(LineMap& map, int before_at, int after_at, int deleted, int inserted) {
  const int edited = std::min(deleted, inserted);
  for (int k = 0; k < edited; ++k) {
    // Still the same line for the targets that name it; its own target, if it
    // has one, was written anew.
    map.after_of_before[size_t(before_at + k)] = after_at + k;
    map.kept[size_t(after_at + k)] = false;
  }
  for (int k = edited; k < deleted; ++k) map.after_of_before[size_t(before_at + k)] = -1;
  for (int k = edited; k < inserted; ++k) map.kept[size_t(after_at + k)] = false;
}

}  // namespace

template <class Line>
LineMap MapEdit(const std::vector<Line>& before, const std::vector<Line>& after) {
  const int old_count = int(before.size()), new_count = int(after.size());
  int head = 0;
  while (head < std::min(old_count, new_count) && before[size_t(head)] == after[size_t(head)]) {
    ++head;
  }
  int tail = 0;
  while (tail < std::min(old_count, new_count) - head &&
         before[size_t(old_count - 1 - tail)] == after[size_t(new_count - 1 - tail)]) {
    ++tail;
  }
  LineMap map;
  map.after_of_before.resize(size_t(old_count) + 1);
  map.kept.assign(size_t(new_count), true);
  for (int i = 0; i < head; ++i) map.after_of_before[size_t(i)] = i;
  for (int i = old_count - tail; i <= old_count; ++i) {
    map.after_of_before[size_t(i)] = i + new_count - old_count;
  }
  // The lines between: those they share kept, the gaps between them mapped.
  std::vector<std::pair<int, int>> kept =
      CommonLines(before, head, old_count - tail, after, head, new_count - tail);
  kept.push_back({old_count - tail, new_count - tail});
  int b = head, a = head;
  for (const auto& [kb, ka] : kept) {
    MapGap(map, b, a, kb - b, ka - a);
    if (kb < old_count - tail) map.after_of_before[size_t(kb)] = ka;
    b = kb + 1;
    a = ka + 1;
  }
  return map;
}

template LineMap MapEdit(const std::vector<Text>&, const std::vector<Text>&);
template LineMap MapEdit(const std::vector<LineDigest>&, const std::vector<LineDigest>&);

namespace {

// The modulus of the digests' hashes, a Mersenne prime: (a * b) mod it in
// two additions of the 128-bit product's halves.
constexpr uint64_t kDigestModulus = (uint64_t(1) << 61) - 1;

__extension__ typedef unsigned __int128
    Product;  // GCC's and Clang's, on every target lns builds for

uint64_t TimesModulo(uint64_t a, uint64_t b) {
  const Product product = Product(a) * b;
  uint64_t r = uint64_t(product & kDigestModulus) + uint64_t(product >> 61);
  if (r >= kDigestModulus) r -= kDigestModulus;
  return r;
}

// The two bases of this run's digests, drawn once.
const std::pair<uint64_t, uint64_t>& DigestBases() {
  static const std::pair<uint64_t, uint64_t> bases = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<uint64_t> pick(uint64_t(1) << 32, kDigestModulus - 1);
    const uint64_t first = pick(generator);
    return std::pair{first, pick(generator)};
  }();
  return bases;
}

}  // namespace

LineDigest DigestOf(TextView line) {
  const auto [first_base, second_base] = DigestBases();
  LineDigest digest;
  digest.length = line.size();
  for (const char32_t c : line) {
    // Every character at least 1, so that none adds nothing.
    digest.first = TimesModulo(digest.first, first_base) + uint64_t(c) + 1;
    digest.second = TimesModulo(digest.second, second_base) + uint64_t(c) + 1;
    if (digest.first >= kDigestModulus) digest.first -= kDigestModulus;
    if (digest.second >= kDigestModulus) digest.second -= kDigestModulus;
  }
  return digest;
}

std::optional<double> GoToTargetNumber(TextView line) {
  return TargetOf(line).number;
}

std::optional<std::variant<int, LostReason>> TargetFate(double number, int index,
                                                        const LineMap& map) {
  if (!map.kept[size_t(index)]) return std::nullopt;
  if (number != std::floor(number)) return LostReason::kNotWhole;
  const int old_end = int(map.after_of_before.size());  // one past "the line after the last"
  if (number < 1 || number > old_end) return LostReason::kNamesNoLine;
  const int old_number = int(number);
  const int moved_to = map.after_of_before[size_t(old_number - 1)];
  if (moved_to < 0) return LostReason::kDeleted;
  if (moved_to + 1 == old_number) return std::nullopt;
  return moved_to + 1;
}

std::variant<std::monostate, TargetChange, LostTarget> RenumberLine(TextView line, int index,
                                                                    const TargetFates& fates) {
  const auto [target_text, number] = TargetOf(line);
  const auto fate = number ? fates(*number, index) : std::nullopt;
  if (!fate) return std::monostate();
  const Text& target = *target_text;
  if (const LostReason* lost = std::get_if<LostReason>(&*fate)) {
    return LostTarget{index, target, *lost};
  }
  TargetChange change = Rewritten(line, index, target, int(*number), std::get<int>(*fate));
  if (!ReadsAs(change.new_line, change.new_target)) {
    return LostTarget{index, target, LostReason::kDoesNotFit};
  }
  return change;
}

std::variant<std::monostate, TargetChange, LostTarget> RenumberLine(TextView line, int index,
                                                                    const LineMap& map) {
  return RenumberLine(line, index,
                      [&](double number, int at) { return TargetFate(number, at, map); });
}

Renumbering Renumber(const std::vector<Text>& after, const LineMap& map) {
  return Renumber(after, [&](double number, int at) { return TargetFate(number, at, map); });
}

Renumbering Renumber(const std::vector<Text>& after, const TargetFates& fates) {
  Renumbering result;
  for (int i = 0; i < int(after.size()); ++i) {
    auto renumbered = RenumberLine(after[size_t(i)], i, fates);
    if (TargetChange* change = std::get_if<TargetChange>(&renumbered)) {
      result.changes.push_back(std::move(*change));
    } else if (LostTarget* lost = std::get_if<LostTarget>(&renumbered)) {
      result.lost.push_back(std::move(*lost));
    }
  }
  return result;
}

std::optional<int> WholeTarget(TextView line) {
  const std::optional<double> number = GoToTargetNumber(line);
  if (!number || *number != std::floor(*number) || std::abs(*number) > double(INT32_MAX)) {
    return std::nullopt;
  }
  return int(*number);
}

std::string LostTargetMessage(const LostTarget& lost) {
  const char* pattern = "";
  switch (lost.reason) {
    case LostReason::kDeleted:
      pattern = Tr("the Go to target '{1}' named one of the deleted lines; left as it is");
      break;
    case LostReason::kDoesNotFit:
      pattern =
          Tr("the Go to target '{1}' cannot be rewritten so that the runner reads the new "
             "line number whole; left as it is");
      break;
    case LostReason::kNotWhole:
      pattern = Tr("the Go to target '{1}' is no whole line number; left as it is");
      break;
    case LostReason::kNamesNoLine:
      pattern =
          Tr("the Go to target '{1}' named no line of the script before the edit; left as "
             "it is");
      break;
  }
  return Format(pattern, VisibleText(lost.target));
}

}  // namespace lns
