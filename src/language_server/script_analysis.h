// What the server knows of a document after its last change: its lines as
// the runner holds them, where the runner's scans end, what keeps the text
// from being packed, and what check finds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "lang/block_scans.h"
#include "language_server/document.h"
#include "language_server/packed_lines.h"
#include "tools/check.h"
#include "tools/pack.h"

namespace lns {

struct ScriptAnalysis {
  explicit ScriptAnalysis(ProgramList lines);

  ProgramList program;  // the lines the runner would load
  ProgramScans scans;   // where every scan of the program ends
  /// By line: the If whose scan ends at it (its End If), the Do whose Loop
  /// it is, the Loop that ends the loop of a Do; kNone for none.
  std::vector<int> if_of_end, loop_of_do;
  /// What keeps the text's lines from being packed (or the script file from
  /// being loaded).
  std::vector<PackProblem> problems;
  /// Whether every line of the text is in `program` (a line that packing
  /// refuses as it is typed); check's findings only then.
  bool whole = true;
  std::vector<Finding> findings;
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
