// The one right edit for a finding of lns check that has one: what an editor
// offers as a quick fix and applies at a keystroke.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"
#include "tools/check.h"

namespace lns {

/// An edit of one line: `length` characters from `column` (counted from 1)
/// replaced by `text`.
struct LineEdit {
  size_t column = 1;
  size_t length = 0;
  Text text;
};

/// The edit that fixes `finding` in `line`, the line it is about; nothing
/// when the finding has no one right fix or the line is not as the finding
/// says (the line changed since), or when the fixed line would not run as
/// meant (each fix is checked with the runner's own recognition and cuts).
std::optional<LineEdit> FixOf(const Finding& finding, TextView line);

/// The line with the edit made.
Text Applied(TextView line, const LineEdit& edit);

/// What the fix does, for an editor's menu: "Remove the blanks at the end
/// of the line".
std::string FixTitle(const Finding& finding, TextView line, const LineEdit& edit);

/// The line with one blank on each side of its first equals sign, the
/// blanks that were there dropped ("A=5" becomes "A = 5"); the line as it is
/// when it has none.
Text WithBlanksAroundEquals(TextView line);

}  // namespace lns
