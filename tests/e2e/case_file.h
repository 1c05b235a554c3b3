// End-to-end cases as data: a script, its answers, the command-line options,
// and the transcript, standard error and exit status it must give.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lns::testing {

/// One case file. Sections start with a line "--- NAME":
///   --- args        run options, split at blanks (default: none)
///   --- script      UTF-8 text, one script line per text line, packed as CP932
///   --- script escaped   the same, with \s (space), \t, \\, \xHH (a raw byte) and
///                   \u{X} (a character) escapes, for blanks at line ends and odd bytes
///   --- bytes       the script file as hex bytes (blanks and line ends ignored)
///   --- answers     the answers file, passed with --answers=answers.txt
///   --- transcript  the expected standard output, exactly
///   --- stderr      the expected standard error, exactly (optional)
///   --- status      the expected exit status
/// A case without script or bytes runs with no script file there.
/// "{dir}" in expected texts stands for the case's directory. Lines before the
/// first section, and lines starting with "#" there, are comments.
struct CaseFile {
  std::string name;
  std::vector<std::string> args;
  std::optional<std::string> script_bytes;  // the script file, packed; none: no file
  std::optional<std::string> answers;
  std::string transcript;
  std::optional<std::string> stderr_text;
  int status = 0;
};

/// Reads a case file; throws std::runtime_error on a malformed one.
CaseFile ReadCaseFile(const std::string& path);

/// The bytes of a script file holding these UTF-8 lines, encoded in CP932,
/// closed by the end record.
std::string PackLines(const std::vector<std::string>& utf8_lines);

}  // namespace lns::testing
