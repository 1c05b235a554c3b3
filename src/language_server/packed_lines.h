// A document's lines as the runner reads them back from the script file that
// packing makes of the document, kept from one change to the next: packing
// and reading back work line by line, so only the lines an edit touched are
// packed again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "language_server/document.h"
#include "tools/pack.h"

namespace lns {

class PackedLines {
 public:
  /// Mirrors an edit of the document, whose new lines are packed again at the next Read.
  void Splice(const Document::Splice& splice);

  /// Forgets every line (the document was replaced whole).
  void Clear() { lines_.clear(); }

  /// Hands each line of the document to `add` as ReadTextSource does, and
  /// gives its problems. Lines packed at an earlier Read are not packed again
  /// while each line packs alone without a problem; when one does not (or the
  /// document is longer than a program), the whole text is packed, so that
  /// the problems are packing's own, in its order.
  std::vector<LineProblem> Read(const Document& document, Codec& codec, const std::string& encoding,
                                const std::function<void(Text)>& add);

 private:
  struct Line {
    bool known = false;  // packed since the line last changed
    bool clean = false;  // packed alone, it gave one line and no problem
    Text read;           // the line the runner reads back
  };
  void Pack(TextView line, Codec& codec, const std::string& encoding, Line& packed) const;

  std::vector<Line> lines_;
};

}  // namespace lns
