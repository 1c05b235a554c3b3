// The findings of lns check as they are written out.
#include "cli/finding_output.h"

#include <algorithm>

#include "base/messages.h"
#include "base/visible_text.h"
#include "ui/checked_output.h"
#include "ui/tty/display_width.h"

namespace lns {

namespace {

// The terminal's colours (SGR sequences), as compilers use them.
constexpr const char* kBold = "\033[1m";
constexpr const char* kReset = "\033[0m";

// A note has no colour of its own in the switch: it breaks out to the final return, which also
// serves a value outside the enumerators.
const char* ColourOf(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "\033[1;31m";  // bold red
    case Severity::kWarning:
      return "\033[1;35m";  // bold magenta
    case Severity::kNote:
      break;
  }
  return "\033[1;36m";  // bold cyan
}

// The columns of the line-number margin: wide enough for the 32767th line.
constexpr size_t kMarginWidth = 5;

}  // namespace

// Related lines go out with column 0 and severity kNote, so they get no caret and leave both
// counts as they were.
void FindingWriter::Write(const std::string& file, const Finding& finding,
                          const ProgramList* lines) {
  WriteOne(file, finding.line, finding.column, finding.severity, finding.message, lines);
  for (const RelatedLine& related : finding.related) {
    WriteOne(file, related.line, 0, Severity::kNote, related.message, lines);
  }
}

void FindingWriter::WriteOne(const std::string& file, int line, int column, Severity severity,
                             const std::string& message, const ProgramList* lines) {
  if (severity == Severity::kError) ++errors_;
  if (severity == Severity::kWarning) ++warnings_;
  const auto painted = [&](const std::string& text, const char* colour) {
    return form_.colours ? colour + text + kReset : text;
  };
  std::string out = painted(FindingPlace(file, line, column), kBold) + " " +
                    painted(std::string(SeverityName(severity)) + ":", ColourOf(severity)) + " " +
                    message + "\n";
  if (form_.source_lines && lines && line >= 1 && line <= lines->CountLines()) {
    const Text text = lines->LineAt(line - 1);
    const std::string number = std::to_string(line);
    const std::string margin(std::max(kMarginWidth, number.size()), ' ');
    out += margin.substr(number.size()) + number + " | " + VisibleText(text) + "\n";
    if (column > 0) {
      // A column past the end is cut to the text's size, putting the caret just after the last
      // character. The offset is the display width of what stands before it: at column 3, after
      // two characters two cells wide each, it is 4, not 2.
      const size_t before = std::min(size_t(column - 1), text.size());
      const int offset = DisplayWidth(VisibleChars(TextView(text).substr(0, before)));
      out += margin + " | " + std::string(size_t(offset), ' ') + painted("^", ColourOf(severity)) +
             "\n";
    }
  }
  WriteOut(out_, out);
}

void FindingWriter::WriteSummary() {
  std::string summary;
  // A zero count adds nothing, and the separator depends on what is already in the summary, so no
  // errors and 3 warnings give "3 warnings" without a leading comma.
  const auto add = [&](int count, const char* one, const char* many, Severity severity) {
    if (count == 0) return;
    std::string said = count == 1 ? Tr(one) : Format(Tr(many), count);
    if (form_.colours) said = ColourOf(severity) + said + kReset;
    summary += (summary.empty() ? "" : Tr(", ")) + said;
  };
  add(errors_, TrLater("1 error"), TrLater("{1} errors"), Severity::kError);
  add(warnings_, TrLater("1 warning"), TrLater("{1} warnings"), Severity::kWarning);
  if (!summary.empty()) WriteOut(out_, summary + "\n");
}

}  // namespace lns
