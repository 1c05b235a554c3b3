// The If blocks and Do loops as the runner's scans match them, for the
// editor's outline: folding ranges and document symbols, written as JSON
// text (a full program has thousands of blocks).
#pragma once

#include <nlohmann/json.hpp>

#include "language_server/features.h"
#include "language_server/json_writer.h"

namespace lns {

/// textDocument/foldingRange: each block from its first line to the line
/// before its last, so that the closing line (Loop, End If) stays in view.
JsonText FoldingRanges(const OpenDocument& d, const nlohmann::json& params);

/// textDocument/documentSymbol: each block, named by its first line, under
/// the innermost block that holds it whole.
JsonText DocumentSymbols(const OpenDocument& d, const nlohmann::json& params);

}  // namespace lns
