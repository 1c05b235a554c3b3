// Semantic tokens: the characters the runner reads of each line, by what they
// are to it (line_reading), for the whole document, a range of lines, or as
// the edit from the tokens last sent.
#pragma once

#include <nlohmann/json.hpp>

#include "language_server/features.h"
#include "language_server/json_writer.h"

namespace lns {

/// The semantic token types, in the order of their numbers in the tokens.
const nlohmann::json& SemanticTokenTypes();

/// textDocument/semanticTokens/full: the tokens of every line, with the
/// result id that a later delta request names.
JsonText SemanticTokensFull(const OpenDocument& d, const nlohmann::json& params);

/// textDocument/semanticTokens/full/delta: the one edit that turns the tokens
/// of the answer named by previousResultId into the tokens now; all the
/// tokens, as the full request gives them, when that was not the last answer.
JsonText SemanticTokensDelta(const OpenDocument& d, const nlohmann::json& params);

/// textDocument/semanticTokens/range: the tokens of the lines of the range.
JsonText SemanticTokensRange(const OpenDocument& d, const nlohmann::json& params);

}  // namespace lns
