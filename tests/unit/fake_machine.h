// An in-process run of a few lines, with dialogs answered from a list and a
// generator that always draws the same number.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "lang/run_loop.h"
#include "lang/value.h"

namespace lns::testing {

class ScriptedDialogs : public DialogFacility {
 public:
  std::deque<int> codes;           // answers of the question boxes
  std::deque<Text> inputs;         // answers of the input boxes
  std::vector<std::string> shown;  // "message:TEXT", "question:TEXT", "input:TEXT"

  int ShowMessageBox(const Text& prompt, int buttons, const Text&) override {
    shown.push_back((buttons == kButtonsYesNo ? "question:" : "message:") + ToUtf8(prompt));
    if (buttons != kButtonsYesNo) return kAnswerOk;
    const int code = codes.front();
    codes.pop_front();
    return code;
  }
  Text ShowInputBox(const Text& prompt, const Text&) override {
    shown.push_back("input:" + ToUtf8(prompt));
    Text answer = inputs.front();
    inputs.pop_front();
    return answer;
  }
};

class FixedGenerator : public RandomGenerator {
 public:
  float value = 0.5f;
  std::vector<uint64_t> reseeded_at;  // the lines run, as each reseed was told
  void Reseed(uint64_t lines_run) override { reseeded_at.push_back(lines_run); }
  float Next() override { return value; }
};

/// Lines traced as they start, by number from 1.
class LineLog : public RunObserver {
 public:
  std::vector<int> lines;
  void LineStarts(int number, const Machine&) override { lines.push_back(number); }
};

struct FakeRun {
  ScriptedDialogs dialogs;
  FixedGenerator generator;
  LineLog log;
  Machine machine{dialogs, generator};

  explicit FakeRun(const std::vector<std::u32string>& lines) {
    machine.state.AppTitle = U"Sample";
    for (const auto& l : lines) machine.form.List1.AddLine(l, machine.form.List1.CountLines());
    machine.observer = &log;
    machine.max_steps = 10000;
  }
  Outcome Run() { return RunProgram(machine); }
  std::string Var(char letter) const {
    return ToUtf8(TextOf(machine.state.vars[size_t(letter - 'A')]));
  }
};

}  // namespace lns::testing
