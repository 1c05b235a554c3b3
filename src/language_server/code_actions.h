// Code actions: the one right fix of a finding, and the renumbering of the
// Go to targets after lines were inserted or deleted.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "language_server/features.h"

namespace lns {

/// The command that a renumbering action runs after its edit: the targets
/// count from the document as it is now (its one argument: the document's URI).
inline constexpr std::string_view kRenumberedCommand = "lns.renumbered";

/// The program's lines, as renumbering compares them; nothing when a line
/// keeps the text from being packed.
std::optional<std::vector<Text>> ProgramLines(const ScriptAnalysis& analysis);

/// After a change: the lines that the document's targets count from, when
/// they were not known yet.
void KeepNumbering(OpenDocument& d);

/// textDocument/codeAction: a quick fix for each finding on the lines of
/// the request's range that has one, and a renumbering of the Go to targets
/// when lines were inserted or deleted above them since the document was
/// opened or last renumbered.
nlohmann::json CodeActions(const OpenDocument& d, const nlohmann::json& params);

}  // namespace lns
