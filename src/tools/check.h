// lns check: what each line of a script runs as, what is certain to stop the
// run when it runs, and what runs other than it looks. Everything is worked
// out with the runner's own recognition, cuts, conversions and scans.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "lang/program_list.h"

namespace lns {

enum class Severity { kError, kWarning, kNote };

/// "error", "warning" or "note", as a finding's line names its severity.
const char* SeverityName(Severity severity);

/// The one right edit that a finding has, when it has one (tools/fixes.h
/// makes it): the blanks at the line's end removed, a keyword in the letter
/// case the runner needs, the question's last four characters ", 4)", one
/// blank on each side of an assignment's or an If's equals sign.
enum class Remedy : uint8_t {
  kNone,
  kTrailingBlanks,
  kKeywordCase,
  kQuestionTail,
  kBlanksAroundEquals,
};

/// Another line that a finding is about, with what it is there (the lines
/// that a scan paired instead of the ones the author meant): written as a
/// note of its own, which an editor can jump to.
struct RelatedLine {
  int line = 0;  // from 1
  std::string message;
};

/// One finding about one line; `line` counts from 1 (0 for a finding about
/// the whole file), `column` in characters from 1 when the finding is about a
/// position in the line (0 when it is about the whole line).
struct Finding {
  int line = 0;
  Severity severity = Severity::kNote;
  std::string message;
  int column = 0;
  /// The rule that found it, a short name such as "keyword-case" (for an
  /// editor's code and for the fix that goes with it).
  std::string_view family;
  /// The one right edit it has, if any (tools/fixes.h).
  Remedy remedy = Remedy::kNone;
  /// The other lines it names, in the order it names them.
  std::vector<RelatedLine> related = {};
};

/// The findings for a program, in line order; for each line its errors, then
/// its warnings, then (with `list`) a note of what it runs as.
std::vector<Finding> CheckProgram(ProgramList lines, bool list);

/// The same without a copy of the program: the check borrows `lines` and
/// gives them back (with the selection its trial runs left).
std::vector<Finding> CheckLentProgram(ProgramList& lines, bool list);

/// The same for lines not yet in a program list.
std::vector<Finding> CheckProgram(const std::vector<Text>& lines, bool list);

/// "FILE:LINE:", "FILE:LINE:COLUMN:" for a position in the line (column from
/// 1), "FILE:" for the whole file (line 0): where a finding is, as compilers
/// write it.
std::string FindingPlace(const std::string& file, int line, int column);

/// By line (index from 0): for a line that no run can ever select, the
/// finding that check gives about the stretch of such lines that holds it;
/// nothing for a line that some run may select.
std::vector<std::optional<Finding>> NeverRunLines(ProgramList program);

/// "FILE:LINE: error: message", or "FILE:LINE:COLUMN: warning: message" for a
/// finding about a position, as compilers write it; its related lines are not
/// in it.
std::string FormatFinding(const std::string& file, const Finding& finding);

}  // namespace lns
