// The rules of the warnings pass of lns check, by what they look at: the
// keywords (check_keyword_warnings.cpp), the lines meant as another statement
// or as none (check_meant_lines.cpp), the texts that dialogs show
// (check_dialog_warnings.cpp), the blocks that the If scans find
// (check_block_warnings.cpp); the operands, and the order in which the rules
// are tried, are in check_warnings.cpp.
#pragma once

#include <optional>
#include <string>

#include "tools/check_context.h"

namespace lns {

/// The cut of one line of the program, made when a rule first asks for it.
class LineCutOnce {
 public:
  LineCutOnce(const ProgramList& list, int index) : list_(list), index_(index) {}
  const LineCut& Get() const {
    if (!cut_) cut_ = list_.CutAt(index_);
    return *cut_;
  }

 private:
  const ProgramList& list_;
  int index_;
  mutable std::optional<LineCut> cut_;
};

/// A rule about one line: its warning, or nothing.
using LineWarning = std::optional<Said> (*)(TextView line, Statement statement,
                                            const LineCutOnce& cut);

inline bool IsAsciiLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

inline bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

/// "characters 4-6": the positions of the characters that end at `last`.
std::string CharactersEndingAt(size_t last, size_t count = cut::kTagLength);

// ---- Keywords ------------------------------------------------------------------

/// A keyword in another letter case, at the start of a line or as the line.
bool WarnKeywordCase(CheckContext& c, int index, TextView line);

/// A line meant as Do or Loop that the loop scans do not count.
bool WarnLoopLine(CheckContext& c, int index, TextView line);

// ---- Lines meant otherwise ---------------------------------------------------------

/// A comment, a label, a numbered or blank-looking line, which runs all the same.
std::optional<Said> LooksLikeNoStatementWarning(TextView line, Statement statement,
                                                const LineCutOnce& cut);

/// A line written like one statement that runs as another, or whose value
/// missing or extra blanks move.
std::optional<Said> LooksLikeAnotherStatement(TextView line, Statement statement,
                                              const LineCutOnce& cut);

/// A plain assignment whose value reads like arithmetic.
std::optional<Said> StoresArithmeticAsText(TextView line, Statement statement,
                                           const LineCutOnce& cut);

// ---- Dialog texts ----------------------------------------------------------------------

/// A dialog whose box shows other than the text between its parentheses.
std::optional<Said> DialogTextWarning(TextView line, Statement statement, const LineCutOnce& cut);

/// A message of a variable letter with more text, which shows the letter.
std::optional<Said> MessageLetterWarning(TextView line, Statement statement,
                                         const LineCutOnce& cut);

/// A message that ends in a variable letter after other text, which shows the letter.
std::optional<Said> MessageEndLetterWarning(TextView line, Statement statement,
                                            const LineCutOnce& cut);

/// A message line that shows an empty box, or one of blanks.
std::optional<Said> EmptyMessageWarning(TextView line, Statement statement, const LineCutOnce& cut);

// ---- Blocks ------------------------------------------------------------------------

/// A line that the If scans count as a block line without it running as one.
bool WarnBlockLine(CheckContext& c, int index, TextView line);

/// If blocks nested two deep, End lines taken for End If, Else fallbacks that stop early.
void WarnIfBlocks(CheckContext& c);

/// Else lines that do not run as they look, or whose scan runs off.
void WarnElseLines(CheckContext& c);

}  // namespace lns
