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

/// The kind of the action that makes every fix of the document at once
/// (editors can run it when a document is saved).
inline constexpr std::string_view kFixAllKind = "source.fixAll.lns";

/// For the hover of a Go to line whose target's line moved or was deleted
/// since the Go to was written: what renumbering would make of it; empty
/// for any other line.
std::string MovedTargetNote(const OpenDocument& d, int index);

/// textDocument/codeAction: a quick fix for each finding on the lines of
/// the request's range that has one, and a renumbering of the Go to targets
/// when lines were inserted, deleted or moved above them since each Go to
/// was written (or the document opened, or last renumbered); and one
/// action that makes every fix of the document (kFixAllKind), when the
/// request's context.only asks for it. Only of the kinds that context.only
/// names, when it names any.
nlohmann::json CodeActions(const OpenDocument& d, const nlohmann::json& params);

}  // namespace lns
