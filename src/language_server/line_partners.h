// The lines that go with a line: the lines of its block as the runner's scans
// pair them (Do, Loop and Exit Do; If, Else and End If), and the Go to lines
// that jump to it.
#pragma once

#include <nlohmann/json.hpp>

#include "language_server/features.h"

namespace lns {

/// textDocument/documentHighlight: the line at the position and the lines its
/// block's scans pair it with, whatever the indentation says: for an If line
/// the Else its scan keeps and the line its scan ends at; for an Else line its
/// If line and that If's lines; for a line that ends If scans or that they
/// keep as their Else, those If lines and theirs; for a Loop line the Do its scan
/// goes back to and the Exit Do lines whose scans end at it; for a Do line the
/// Loop lines that go back to it and theirs; for an Exit Do line the Loop it
/// leaves by and that Loop's lines.
nlohmann::json DocumentHighlights(const OpenDocument& d, const nlohmann::json& params);

/// textDocument/references: the Go to lines whose target is the line at the
/// position, and the line itself when context.includeDeclaration says so.
nlohmann::json References(const OpenDocument& d, const nlohmann::json& params);

}  // namespace lns
