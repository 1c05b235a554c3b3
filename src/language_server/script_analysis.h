// What the server knows of a document after its last change: its lines as
// the runner holds them (each linked to its partners, the lines its scans
// stop on), what keeps the text from being packed, and what check finds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "lang/program_list.h"
#include "language_server/document.h"
#include "language_server/packed_lines.h"
#include "tools/check.h"
#include "tools/pack.h"

namespace lns {

struct ScriptAnalysis {
  explicit ScriptAnalysis(ProgramList lines);

  ProgramList program;  // the lines the runner would load

  /// The line whose partner `partner` stops on the line at `index` (the last
  /// such line, for the partners that some row looks at from where they
  /// stop: an End If line's If, a Do line's Loop); kNone for none.
  int ReverseOf(Partner partner, int index) const;

  /// What keeps the text's lines from being packed (or the script file from
  /// being loaded).
  std::vector<PackProblem> problems;
  /// Whether every line of the text is in `program` (a line that packing
  /// refuses as it is typed); check's findings only then.
  bool whole = true;
  std::vector<Finding> findings;

 private:
  // By partner: by line, the line whose partner stops on it.
  std::vector<std::pair<Partner, std::vector<int>>> reverse_;
};

/// A text source, as `lns check` reads one: packed in the code page
/// `encoding` (through `packed`, which keeps the lines that did not change),
/// each record read back by the runner's reader, and checked.
ScriptAnalysis AnalyzeTextSource(const Document& document, PackedLines& packed, Codec& codec,
                                 const std::string& encoding);

/// A script file's bytes, as `lns check` loads them; `text` gets the
/// lines as `lns unpack` prints them.
ScriptAnalysis AnalyzeScriptFile(std::string_view bytes, Codec& codec, const std::string& encoding,
                                 std::string& text);

}  // namespace lns
