// What the client may set for the whole server: in the initialize request's
// initializationOptions, and again with workspace/didChangeConfiguration
// (under "lns"), both as {"encoding": "CP932", "inlayHints": {"lineNumbers": true}}.
#pragma once

#include <string>

#include "base/codec.h"

namespace lns {

struct ServerSettings {
  /// The code page the text sources are packed in and the script files read in.
  std::string encoding = kDefaultEncoding;
  /// Whether the inlay hints show each line's number (the Go to hints stay).
  bool line_number_hints = true;
  /// Whether the client takes completions as snippets (from its capabilities).
  bool client_snippets = false;
};

}  // namespace lns
