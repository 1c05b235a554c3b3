// Breakpoints on lines and on variables.
#include "debugger/breakpoints.h"

#include <charconv>

#include "base/failure.h"
#include "base/messages.h"
#include "base/visible_text.h"
#include "lang/if_block.h"
#include "lang/run_loop.h"
#include "lang/statements.h"

namespace lns {

namespace {

// Which hits of a breakpoint stop the run.
struct HitRule {
  // A bare number keeps the default kAtLeast, so "3" stops at the third hit and at each one after
  // it.
  enum class Op { kAtLeast, kMore, kLess, kAtMost, kEqual, kEvery } op = Op::kAtLeast;
  uint64_t n = 1;

  bool Stops(uint64_t hits) const {
    switch (op) {
      case Op::kAtLeast:
        return hits >= n;
      case Op::kMore:
        return hits > n;
      case Op::kLess:
        return hits < n;
      case Op::kAtMost:
        return hits <= n;
      case Op::kEqual:
        return hits == n;
      case Op::kEvery:
        break;
    }
    // Only kEvery gets here: with n = 3, hits 3, 6 and 9 stop. ReadHitCondition refuses n = 0 for
    // it, which would divide by zero.
    return hits % n == 0;
  }
};

// The result points into the caller's characters, so it must not outlive them.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "3", ">= 3", "> 3", "< 3", "<= 3", "= 3" or "== 3", "% 3"; nothing when it is none of them.
std::optional<HitRule> ReadHitCondition(std::string_view text) {
  text = Trimmed(text);
  struct Prefix {
    std::string_view text;
    HitRule::Op op;
  };
  // The longer of two prefixes that start alike first.
  constexpr Prefix kPrefixes[] = {
      {">=", HitRule::Op::kAtLeast}, {">", HitRule::Op::kMore},   {"<=", HitRule::Op::kAtMost},
      {"<", HitRule::Op::kLess},     {"==", HitRule::Op::kEqual}, {"=", HitRule::Op::kEqual},
      {"%", HitRule::Op::kEvery},
  };
  HitRule rule;
  for (const Prefix& p : kPrefixes) {
    if (text.starts_with(p.text)) {
      rule.op = p.op;
      text = Trimmed(text.substr(p.text.size()));
      break;
    }
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rule.n);
  // The number has to fill the rest of the text: "3x", "-1" and a number too large for 64 bits are
  // all refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (rule.op == HitRule::Op::kEvery && rule.n == 0) return std::nullopt;
  return rule;
}

// The If line that a condition stands for: "A = 3" as "If A = 3 Then"; an If
// line written whole as it stands.
Text ConditionLine(const std::string& condition) {
  const Text written = FromUtf8(condition);
  // A whole If line is kept as it is; wrapping it again would give "If If A = 3 Then Then".
  if (Recognize(written) == Statement::kIf && written.starts_with(U"If")) return written;
  return U"If " + written + U" Then";
}

// A log message with {A} to {D} replaced by the variables' text forms.
std::string LogLine(const std::string& message, const RunState& state) {
  std::string out;
  for (size_t i = 0; i < message.size(); ++i) {
    // Only the exact form {A} to {D} is replaced; "{E}" or a lone brace is copied as written.
    if (message[i] == '{' && i + 2 < message.size() && message[i + 1] >= 'A' &&
        message[i + 1] <= 'D' && message[i + 2] == '}') {
      out += VisibleText(TextOf(state.vars[size_t(message[i + 1] - 'A')]));
      // Together with the loop's own step this passes over all three characters.
      i += 2;
    } else {
      out += message[i];
    }
  }
  return out;
}

}  // namespace

// Builds a program of one line and selects it, so that the line can be run or tested apart from
// the script.
ScratchLine::ScratchLine(const Text& line) {
  machine_.form.List1.AddLine(line, 0);
  machine_.form.List1.SelectLine(0);
}

Machine& ScratchLine::With(const RunState& state) {
  // Only the variables are copied in. Whatever the line then does happens in the scratch machine,
  // and the debugged run keeps its state.
  machine_.state.vars = state.vars;
  return machine_;
}

// Finds the value by running a real assignment: index 1 and "3" give the line "B = 3", which is
// executed on a scratch machine, and B is read back. The debugged run is not changed; the caller
// gets the value.
Value ValueAsAssigned(const RunState& state, int index, const std::string& written) {
  const Text line = Text(1, char32_t(U'A' + index)) + U" = " + FromUtf8(written);
  const Statement statement = Recognize(line);
  const std::string shown = VisibleText(line);
  // The typed text can turn the line into another kind of statement; those are refused before
  // anything is executed.
  if (statement != Statement::kPlainAssignment && statement != Statement::kArithmetic) {
    throw DebugRequestError(
        Format(Tr("'{1}' runs as {2}: a value is set as a plain assignment or an arithmetic line "
                  "would store it"),
               shown, StatementName(statement)));
  }
  ScratchLine scratch(line);
  Machine& m = scratch.With(state);
  try {
    ExecuteLine(m);
  } catch (const RunError& e) {
    throw DebugRequestError(
        Format(Tr("'{1}' stores nothing: {2}{3}"), shown, e.what(), e.detail()));
  }
  return m.state.vars[size_t(index)];
}

struct Breakpoints::Breakpoint {
  BreakpointRequest asked;
  // When empty, every hit counts as a stop.
  std::optional<HitRule> hits_rule;
  std::optional<Condition> condition;  // none: always holds
  uint64_t hits = 0;
};

Breakpoints::Breakpoints(const ProgramList& list)
    : on_line_(size_t(list.CountLines()), false), never_run_(NeverRunLines(list)) {}

Breakpoints::~Breakpoints() = default;

std::vector<BreakpointState> Breakpoints::Set(const std::vector<BreakpointRequest>& requests) {
  const int count = int(on_line_.size());
  // All lines are checked before anything is changed, so a throw leaves the earlier breakpoints in
  // force.
  for (const BreakpointRequest& asked : requests) {
    if (asked.line >= 1 && asked.line <= count) continue;
    throw DebugRequestError(
        count == 0 ? Format(Tr("line {1} is outside the script: it has no lines"), asked.line)
                   : Format(Tr("line {1} is outside the script, whose lines are 1 to {2}"),
                            asked.line, count));
  }
  std::vector<BreakpointState> states;
  std::vector<std::unique_ptr<Breakpoint>> set;
  for (const BreakpointRequest& asked : requests) {
    BreakpointState state{asked.line, true, {}};
    auto b = std::make_unique<Breakpoint>();
    b->asked = asked;
    if (const std::optional<Finding>& never = never_run_[size_t(asked.line - 1)]) {
      state.verified = false;
      // The reason may lie on another line than the breakpoint; the message then names that line.
      state.message = never->line == asked.line
                          ? never->message
                          : Format(Tr("line {1}: {2}"), never->line, never->message);
    }
    if (!Trimmed(asked.hit_condition).empty()) {
      b->hits_rule = ReadHitCondition(asked.hit_condition);
      if (!b->hits_rule) {
        state.verified = false;
        state.message = Format(Tr("the hit condition '{1}' is none of N, >= N, > N, < N, <= N, "
                                  "= N and % N (N a whole number)"),
                               asked.hit_condition);
      }
    }
    if (!Trimmed(asked.condition).empty()) {
      const Text line = ConditionLine(asked.condition);
      b->condition = DecodeCondition(line);
      if (Recognize(line) != Statement::kIf || b->condition->fails) {
        state.verified = false;
        // When several things are wrong, the last check wins: this message replaces one about the
        // hit condition.
        state.message = Format(Tr("the condition '{1}' does not read as an If line's: it is a "
                                  "variable A to D, ' = ' and the text to compare ('A = 3')"),
                               asked.condition);
      }
    }
    states.push_back(std::move(state));
    set.push_back(std::move(b));
  }
  // The whole set is replaced, so hit counts start again from 0 even for a breakpoint that was
  // asked for again unchanged.
  set_ = std::move(set);
  std::fill(on_line_.begin(), on_line_.end(), false);
  count_ = 0;
  for (size_t i = 0; i < set_.size(); ++i) {
    if (!states[i].verified) continue;  // it can never stop the run
    on_line_[size_t(set_[i]->asked.line - 1)] = true;
    // count_ counts breakpoints, not lines: two verified ones on the same line add 2.
    ++count_;
  }
  // Unverified ones stay in the list (their indexes are the states'), never hit.
  for (size_t i = 0; i < set_.size(); ++i) {
    if (!states[i].verified) set_[i].reset();
  }
  return states;
}

// Collects the breakpoints that stop the run at this line and adds the text of the logging ones to
// log. The index counts from 0, while requested lines count from 1.
std::vector<int> Breakpoints::Hit(int index, const RunState& state, std::vector<std::string>& log) {
  std::vector<int> stops;
  for (size_t i = 0; i < set_.size(); ++i) {
    Breakpoint* b = set_[i].get();
    if (!b || b->asked.line != index + 1) continue;
    // The condition is tested before the hit is counted, so only passes where it holds count: "A =
    // 3" with "% 2" stops the second and fourth time the line is reached with A at 3.
    if (b->condition && !ConditionHolds(state, *b->condition)) continue;
    ++b->hits;
    if (b->hits_rule && !b->hits_rule->Stops(b->hits)) continue;
    // A breakpoint with a log message writes its line and never stops the run.
    if (!b->asked.log_message.empty()) {
      log.push_back(LogLine(b->asked.log_message, state));
    } else {
      // This is the position in the list given to Set, which Report adds to the first id.
      stops.push_back(int(i));
    }
  }
  return stops;
}

}  // namespace lns
