// How lns check writes its findings: one line each in the form editors and
// scripts read, or, for a person at a terminal, each with the line it is
// about and a caret under its column, in colour, and a count at the end.
#pragma once

#include <cstdio>
#include <string>

#include "lang/program_list.h"
#include "tools/check.h"

namespace lns {

struct FindingForm {
  bool source_lines = false;  // the line under each finding, a caret at its column
  bool colours = false;       // terminal colours for the severities and the places
};

class FindingWriter {
 public:
  FindingWriter(std::FILE* out, FindingForm form) : out_(out), form_(form) {}

  /// Writes the finding about the file shown as `file`, then each of its
  /// related lines as a note of its own; `lines` are the file's lines, for the
  /// line under each (nullptr when they could not be read).
  void Write(const std::string& file, const Finding& finding, const ProgramList* lines);

  /// Writes "2 errors, 3 warnings" when anything was written that is not a
  /// note; else nothing.
  void WriteSummary();

  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

 private:
  void WriteOne(const std::string& file, int line, int column, Severity severity,
                const std::string& message, const ProgramList* lines);

  std::FILE* out_;
  FindingForm form_;
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace lns
