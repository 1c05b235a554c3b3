// Completion: the statements as snippets that put each character in the
// column the runner reads, offered where a line starts, and the lines of the
// program as the targets of a Go to.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lang/statements.h"
#include "language_server/features.h"

namespace lns {

/// A statement as completion offers it: an example line of it (as an author
/// writes one, or several lines for a block), with the operands that become
/// the snippet's placeholders. The placeholders stand where the runner's
/// own cut of the example finds the operands.
struct StatementSnippet {
  std::string label;    // the example, its lines joined by " … "
  std::string detail;   // what its first line runs as
  std::string snippet;  // with placeholders: ${1:text}, ${2|A,B,C,D|}, $0
  std::string plain;    // the example as it stands, for a client without snippets
  /// What its first line runs as, and the operand that each of its
  /// placeholders is (${1}, ${2}, ...), all of them on its first line.
  Statement statement = Statement::kEmpty;
  std::vector<OperandRole> placeholders;
  bool complete = false;  // every operand of a placeholder was found where it was meant
};

/// The snippets, in the order completion offers them.
const std::vector<StatementSnippet>& StatementSnippets();

/// textDocument/completion: on a Go to line after its word and blank, the
/// lines of the program as its target (the first few hundred whose numbers
/// start with the digits typed, the list marked incomplete when there are
/// more); on any other line, while what stands before the cursor begins a
/// snippet's example, the snippets.
nlohmann::json Completion(const OpenDocument& d, const nlohmann::json& params);

}  // namespace lns
