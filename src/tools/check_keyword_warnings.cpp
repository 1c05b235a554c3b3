// The warnings of lns check about keywords: written in another letter case
// (as a line, or at its start), and Do and Loop lines that the loop scans
// do not count.
#include "base/visible_text.h"
#include "tools/check_warnings.h"

namespace lns {

using namespace std::string_view_literals;

namespace {

// Keywords at the start of a line, in another letter case.
bool WarnKeywordHead(CheckContext& c, int index, TextView line) {
  const Statement statement = c.StatementAt(index);
  const TextView go_to = Left(line, cut::kGoToWord);
  // Catches a near miss only: 'go to 5' equals kGoToWord apart from letter case, while a correctly
  // written 'Go to' fails the second test and gets no warning.
  if (SameIgnoringAsciiCase(go_to, kGoToWord) && go_to != kGoToWord) {
    c.Add(index, Severity::kWarning,
          Format(Tr("{1} is not Go to: letter case counts; the line runs as {2}"), Quote(go_to),
                 RunsAs(statement)),
          1, Remedy::kKeywordCase);
    return true;
  }
  const TextView msgbox = Left(line, cut::kTagEnd);  // "Msgbox": its tag "box" ends it
  // Asks for the statement, not the exact spelling, because 'box' alone makes a message line:
  // 'MSGbox Hi' still runs as one and passes, 'MsgBox Hi' does not and is reported.
  if (SameIgnoringAsciiCase(msgbox, kMessageWord) && statement != Statement::kMessage) {
    c.Add(index, Severity::kWarning,
          Format(Tr("{1} shows no message: only 'box' in lower case at {2} does; the line runs "
                    "as {3}"),
                 Quote(msgbox), CharactersEndingAt(cut::kTagEnd), RunsAs(statement)),
          1, Remedy::kKeywordCase);
    return true;
  }
  const TextView if_word = Left(line, cut::kBlockHead);
  const bool word_ends = line.size() == cut::kBlockHead || line[cut::kBlockHead] == U' ';
  if (SameIgnoringAsciiCase(if_word, kIfWord) && if_word != kIfWord && word_ends) {
    // The line can run as If although the If scans pass over it, so the two cases need different
    // messages.
    if (statement == Statement::kIf) {
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} runs as If, but the If scans count only lines that start with 'If'"),
                   Quote(if_word)),
            1, Remedy::kKeywordCase);
    } else {
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} is not If: letter case counts; the line runs as {2}"), Quote(if_word),
                   RunsAs(statement)),
            1, Remedy::kKeywordCase);
    }
    return true;
  }
  return false;
}

}  // namespace

// Compares the whole line with the keywords first; the first row that matches apart from letter
// case decides, and WarnKeywordHead gets the line only when none does.
bool WarnKeywordCase(CheckContext& c, int index, TextView line) {
  const Statement statement = c.StatementAt(index);
  for (const StatementRow& k : Rows()) {
    if (k.keyword.empty() || line == k.keyword || !SameIgnoringAsciiCase(line, k.keyword)) {
      continue;
    }
    // The line runs as the keyword despite its letter case, so it is worth a warning only where a
    // scan is stricter than the runner. Without a keyword_scan_rule, the false also bypasses
    // WarnKeywordHead.
    if (statement == k.statement) {
      if (!k.keyword_scan_rule) return false;
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} runs as {2}, but {3}"), Quote(line), VisibleText(k.keyword),
                   Tr(k.keyword_scan_rule)),
            1, Remedy::kKeywordCase);
    } else {
      c.Add(index, Severity::kWarning,
            Format(Tr("{1} is not {2}: letter case counts; it runs as {3}"), Quote(line),
                   VisibleText(k.keyword), RunsAs(statement)),
            1, Remedy::kKeywordCase);
    }
    return true;
  }
  return WarnKeywordHead(c, index, line);
}

bool WarnLoopLine(CheckContext& c, int index, TextView line) {
  const Statement statement = c.StatementAt(index);
  if (c.OperationAt(index).loop != LoopLine::kOther) return false;
  const TextView trimmed = TrimBlanks(line);
  const char* word = nullptr;
  if (trimmed == U"Do"sv || line.starts_with(U"Do "sv)) word = "Do";
  // Tested after Do so that it wins: a line that runs as Loop is reported as Loop, whatever its
  // text.
  if (trimmed == U"Loop"sv || line.starts_with(U"Loop "sv) || statement == Statement::kLoop) {
    word = "Loop";
  }
  if (!word) return false;
  // "Loop " is Loop with blanks after it.
  const bool blanks_after = TrimTrailingBlanks(line) == TextView(Ascii(word));
  // The remedy is offered only if cutting the blanks at the end leaves the bare keyword: 'Loop '
  // gets it, ' Loop' and 'Do 5' do not.
  c.Add(index, Severity::kWarning,
        Format(Tr("{1} is no {2} line for the loop scans, which count only a line that is "
                  "exactly '{2}'; it runs as {3}"),
               Quote(line), word, RunsAs(statement)),
        0, blanks_after ? Remedy::kTrailingBlanks : Remedy::kNone);
  return true;
}

}  // namespace lns
