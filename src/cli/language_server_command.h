// lns lsp: the language server on the standard streams.
#pragma once

namespace lns {

/// Serves an editor on standard input and output until it says exit; the
/// exit status (1 when standard input ends first or cannot be read).
int RunLanguageServer();

}  // namespace lns
