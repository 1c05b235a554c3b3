// The answers to the editor's requests about a document, as protocol JSON,
// each worked out from the document's analysis.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "language_server/document.h"
#include "language_server/followed_lines.h"
#include "language_server/request_params.h"
#include "language_server/script_analysis.h"
#include "language_server/server_settings.h"

namespace lns {

/// What the server knows of one open document.
struct OpenDocument {
  Document text;
  PackedLines packed;  // the text source's lines as packed at the last change
  ScriptAnalysis analysis;
  bool read_only = false;  // a script file, shown as unpack prints it
  int version = 0;
  /// Its lines followed through the edits, and the line each Go to's target
  /// named when it was written, for renumbering.
  FollowedLines followed;
  /// The server's settings, which the answers follow.
  const ServerSettings* settings = nullptr;
  /// The semantic tokens of the last full or delta answer, and its result id,
  /// from which the next delta answer counts its edits.
  mutable std::vector<uint32_t> sent_tokens;
  mutable int sent_tokens_id = 0;
};

/// What the line at `index` runs as, what it reads and where the runner's
/// scans go from it, in Markdown: the text of the line's hover.
std::string HoverText(const ScriptAnalysis& analysis, int index);

nlohmann::json Diagnostics(const OpenDocument& d);
nlohmann::json Hover(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json InlayHints(const OpenDocument& d, const nlohmann::json& params);
nlohmann::json Definition(const OpenDocument& d, const nlohmann::json& params);

/// The text of a document line as the protocol's columns count it (empty
/// for a line that is not there).
TextView DocumentLine(const OpenDocument& d, int line);

/// The position of the character at `index` (from 0) of a line, and the
/// range from one such character to another, as protocol JSON.
nlohmann::json PositionJson(const OpenDocument& d, int line, size_t index);
nlohmann::json RangeJson(const OpenDocument& d, int line, size_t from, size_t to);

}  // namespace lns
