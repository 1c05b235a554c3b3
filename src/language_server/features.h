// The answers to the editor's requests about a document, as protocol JSON,
// each worked out from the document's analysis.
#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "language_server/document.h"
#include "language_server/script_analysis.h"

namespace lns {

/// What the server knows of one open document.
struct OpenDocument {
  Document text;
  PackedLines packed;  // the text source's lines as packed at the last change
  ScriptAnalysis analysis;
  bool read_only = false;  // a script file, shown as unpack prints it
  int version = 0;
  /// The program's lines when the document was opened or last renumbered:
  /// what its Go to targets count from; nothing while a line keeps the text
  /// from being packed since it was opened (the program is not whole).
  std::optional<std::vector<Text>> numbered;
};

/// The semantic token types, in the order of their numbers in the tokens.
const nlohmann::json& SemanticTokenTypes();

/// What the line at `index` runs as, what it reads and where the runner's
/// scans go from it, in Markdown: the text of the line's hover.
std::string HoverText(const ScriptAnalysis& analysis, int index);

nlohmann::json Diagnostics(const OpenDocument& d);
nlohmann::json Hover(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json InlayHints(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json Definition(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json SemanticTokens(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json FoldingRanges(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json DocumentSymbols(const OpenDocument& d, const nlohmann::json& params);

/// The text of a document line as the protocol's columns count it (empty
/// for a line that is not there).
TextView DocumentLine(const OpenDocument& d, int line);

/// The position of the character at `index` (from 0) of a line, and the
/// range from one such character to another, as protocol JSON.
nlohmann::json PositionJson(const OpenDocument& d, int line, size_t index);
nlohmann::json RangeJson(const OpenDocument& d, int line, size_t from, size_t to);

/// What a request's params hold that the server cannot take.
struct BadParams : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A whole number of the params that fits an int; BadParams for anything else.
int IntegerOf(const nlohmann::json& number);

/// A position from protocol JSON; throws BadParams, or nlohmann::json's
/// errors for a missing member, when it is malformed.
Position PositionOf(const nlohmann::json& position);

}  // namespace lns
