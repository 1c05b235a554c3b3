// The statements' snippets: whatever an author types into each placeholder,
// the runner reads it there as that operand.
#include "language_server/completion.h"

#include <gtest/gtest.h>

#include "lang/operation.h"

namespace lns {
namespace {

// The snippet's first line with each placeholder filled: a choice with its
// last character, any other with `text` (the n-th with texts[n - 1]).
std::string Filled(const std::string& snippet, const std::vector<std::string>& texts) {
  size_t n = 0;
  std::string line = snippet.substr(0, snippet.find('\n'));
  std::string out;
  for (size_t i = 0; i < line.size();) {
    if (line.compare(i, 2, "$0") == 0) {
      i += 2;
    } else if (line.compare(i, 2, "${") == 0) {
      const size_t end = line.find('}', i);
      const size_t bar = line.find('|', i);
      if (bar < end) {
        const size_t last_bar = line.rfind('|', end);
        out += line.substr(last_bar - 1, 1);  // the last of the choices
      } else {
        out += texts[n];
      }
      ++n;
      i = end + 1;
    } else {
      out += line[i++];
    }
  }
  return out;
}

TEST(StatementSnippets, EachPlaceholderIsWhereTheRunnerReadsItsOperand) {
  ASSERT_FALSE(StatementSnippets().empty());
  for (const StatementSnippet& s : StatementSnippets()) {
    EXPECT_TRUE(s.complete) << s.label;
    // Texts of one character and of several, with blanks in them; a bound
    // is one digit, a literal and a target are numbers.
    for (const bool longer : {false, true}) {
      std::vector<std::string> texts;
      for (const OperandRole role : s.placeholders) {
        const bool number = role == OperandRole::kLiteral || role == OperandRole::kGoToTarget;
        texts.push_back(!longer || role == OperandRole::kBound ? "7"
                        : number                               ? "123"
                                                               : "Go on now?");
      }
      const Text line = FromUtf8(Filled(s.snippet, texts));
      LineCut cut;
      Operation op;
      DecodeLine(line, cut, op);
      EXPECT_EQ(cut.statement, s.statement) << ToUtf8(line);
      EXPECT_FALSE(cut.fails) << ToUtf8(line);
      for (size_t i = 0; i < s.placeholders.size(); ++i) {
        const Operand* operand = cut.Find(s.placeholders[i]);
        ASSERT_NE(operand, nullptr) << ToUtf8(line);
        const std::string read = ToUtf8(operand->TextIn(line));
        // A choice is one character; the others read the text typed whole.
        EXPECT_TRUE(read == texts[i] || (read.size() == 1 && operand->to - operand->from == 1))
            << ToUtf8(line) << ": " << read;
      }
    }
  }
}

}  // namespace
}  // namespace lns
