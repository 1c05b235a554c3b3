// An open document as the editor holds it: its lines, changed by the edits
// the editor sends, with positions in UTF-16 code units as the protocol
// counts them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace lns {

/// A place in a document: a line from 0 and a column in UTF-16 code units.
struct Position {
  int line = 0;
  int character = 0;
};

struct Range {
  Position start, end;
};

/// The column in UTF-16 code units of the character at `index` (from 0) of a line.
int Utf16Column(TextView line, size_t index);

/// The index (from 0) of the character at a UTF-16 column of a line; a
/// column past the end gives the line's length, one inside a surrogate pair
/// the character it is half of.
size_t CharacterIndex(TextView line, int column);

class Document {
 public:
  /// A document of UTF-8 text; lines end at line feeds, and a carriage
  /// return before one is part of its line's text.
  explicit Document(std::string_view utf8);

  /// Which lines an edit replaced: `removed` lines from `first` on gave way
  /// to `inserted` lines.
  struct Splice {
    size_t first, removed, inserted;
    /// The lines that were removed, as they were.
    std::vector<Text> removed_lines;
    /// Whether the first new line starts with text of the first removed line
    /// (the edit began after its start), and whether the last new line ends
    /// with text of the last removed line (the edit ended before its end).
    bool kept_head = false, kept_tail = false;
  };

  /// Replaces the text in `range` (clamped to the document) with `utf8`.
  Splice Replace(const Range& range, std::string_view utf8);

  /// The whole text, as UTF-8.
  std::string Utf8() const;

  const std::vector<Text>& lines() const { return lines_; }

 private:
  std::vector<Text> lines_;
};

}  // namespace lns
