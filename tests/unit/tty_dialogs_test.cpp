// The terminal front end's answers, through a reader that replays lines.
#include "ui/tty/tty_dialogs.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/failure.h"

namespace lns {
namespace {

// Hands out the given lines, then reports the end of the input.
class ReplayReader : public LineReader {
 public:
  // Keeps a reference to `prompts`, so the caller's vector must outlive the reader.
  ReplayReader(std::deque<std::string> lines, std::vector<std::string>& prompts)
      : lines_(std::move(lines)), prompts_(prompts) {}
  std::optional<std::string> ReadLine(const std::string& prompt) override {
    // Recorded before the check for the end, so a read that finds no line left counts as a read
    // too.
    prompts_.push_back(prompt);
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }

 private:
  std::deque<std::string> lines_;
  std::vector<std::string>& prompts_;
};

struct Session {
  // Members are initialised in the order they are declared, not in the order of this list:
  // `prompts` and `out` must stand before `dialogs`, which is built from both.
  explicit Session(std::deque<std::string> lines)
      : out(std::tmpfile()),
        dialogs(std::make_unique<ReplayReader>(std::move(lines), prompts), out, 80) {}
  ~Session() { std::fclose(out); }
  // Reads back everything written so far. The stream is open for both writing and reading, and C
  // requires a flush or a reposition between the two.
  std::string Written() {
    std::fflush(out);
    std::rewind(out);
    std::string text;
    // `c` is an int so that a byte 0xFF is not mistaken for EOF.
    for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(char(c));
    return text;
  }
  std::vector<std::string> prompts;
  std::FILE* out;
  TtyDialogs dialogs;
};

TEST(TtyQuestion, TakesYesNoInAnyCaseAndAsksAgainOtherwise) {
  struct Case {
    std::deque<std::string> lines;
    int answer;
    // How many lines the question consumes: the refused ones plus the one that answers. For
    // "yess", "0", "1" and an empty line that is 4, the empty line counting as yes.
    size_t reads;
  } cases[] = {
      {{""}, kAnswerYes, 1},
      {{"y"}, kAnswerYes, 1},
      {{"YES"}, kAnswerYes, 1},
      {{"Yes"}, kAnswerYes, 1},
      {{" y "}, kAnswerYes, 1},
      {{"n"}, kAnswerNo, 1},
      {{"No"}, kAnswerNo, 1},
      {{"NO"}, kAnswerNo, 1},
      {{"maybe", "n"}, kAnswerNo, 2},
      {{"yess", "0", "1", ""}, kAnswerYes, 4},
      {{"\xE3\x81\xAF\xE3\x81\x84", "nO"}, kAnswerNo, 2},
  };
  for (const Case& k : cases) {
    // The session gets its own copy of the lines, so `k.lines.front()` is still there for the
    // messages below.
    Session s(k.lines);
    EXPECT_EQ(s.dialogs.ShowMessageBox(U"Continue?", kButtonsYesNo, U"Sample"), k.answer)
        << k.lines.front();
    EXPECT_EQ(s.prompts.size(), k.reads) << k.lines.front();
    const std::string written = s.Written();
    size_t asked_again = 0;
    // Stepping `at` by one moves the search off the match just counted. Each refused line must
    // bring one such request, hence one fewer than the reads.
    for (size_t at = 0; (at = written.find("Please answer", at)) != std::string::npos; ++at) {
      ++asked_again;
    }
    EXPECT_EQ(asked_again, k.reads - 1) << written;
  }
}

// An empty line means yes, but the end of the input must not: it raises kNoAnswer, whether it
// comes at once or after refused lines.
TEST(TtyDialogs, EndOfInputIsNoAnswer) {
  const std::deque<std::string> ends_early[] = {{}, {"maybe"}, {"what", "ever"}};
  for (const auto& lines : ends_early) {
    Session s(lines);
    try {
      s.dialogs.ShowMessageBox(U"Continue?", kButtonsYesNo, U"Sample");
      // Reached only if no error was raised. The try block is used in place of EXPECT_THROW so
      // that the kind of failure can be checked as well.
      ADD_FAILURE() << "a question returned after the input ended";
    } catch (const RunError& e) {
      EXPECT_EQ(e.failure(), Failure::kNoAnswer);
    }
  }
  Session message({});
  EXPECT_THROW(message.dialogs.ShowMessageBox(U"Hi", kButtonsOk, U"Sample"), RunError);
  Session input({});
  EXPECT_THROW(input.dialogs.ShowInputBox(U"Name?", U"Sample"), RunError);
}

TEST(TtyDialogs, MessageTakesAnyLineAndInputTakesItAsItStands) {
  Session message({"whatever"});
  EXPECT_EQ(message.dialogs.ShowMessageBox(U"Hi", kButtonsOk, U"Sample"), kAnswerOk);
  // An empty line is a valid input, blanks at both ends and in the middle are kept, and "y" has no
  // special meaning here.
  const std::string inputs[] = {"", "Taro", "  two  blanks ", "\xE5\xA4\xAA\xE9\x83\x8E", "y"};
  for (const std::string& line : inputs) {
    Session s({line});
    EXPECT_EQ(s.dialogs.ShowInputBox(U"Name?", U"Sample"), FromUtf8(line));
  }
}

TEST(TtyDialogs, BoxShowsCaptionAndPromptBeforeReading) {
  Session s({""});
  s.dialogs.ShowInputBox(U"Your name?", U"Dice");
  const std::string written = s.Written();
  // The leading bar and blank tie the match to a row of the box, so the same words printed
  // elsewhere would not satisfy it.
  const size_t caption = written.find("| Dice ");
  const size_t prompt = written.find("| Your name? ");
  ASSERT_NE(caption, std::string::npos) << written;
  ASSERT_NE(prompt, std::string::npos) << written;
  EXPECT_LT(caption, prompt);
}

}  // namespace
}  // namespace lns
