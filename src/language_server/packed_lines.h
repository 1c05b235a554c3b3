// A document's lines as the runner reads them back from the script file that
// packing makes of the document, kept from one change to the next: packing
// and reading back work line by line, so only the lines an edit touched are
// packed again. A line that packing refuses keeps its problem, and stands in
// the program as it is typed, so that the other lines are read on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "language_server/document.h"
#include "tools/pack.h"

namespace lns {

/// What keeps a line of a document from being packed: packing's problem (its
/// line 0 for the text as a whole), the character it is about (from 1; 0 for
/// the whole line), and, for a character that the code page cannot hold, the
/// one it holds that was meant (U+FF5E for U+301C, as input methods type it).
struct PackProblem {
  explicit PackProblem(LineProblem p) : problem(std::move(p)) {}
  LineProblem problem;
  size_t column = 0;
  std::optional<char32_t> meant;
};

/// For a character that a code page of Japanese cannot hold, the character
/// it holds that stands for the same (the fullwidth tilde U+FF5E for the
/// wave dash U+301C, which input methods on Linux and macOS type); nothing
/// for any other.
std::optional<char32_t> CodePageCharacterFor(char32_t typed);

class PackedLines {
 public:
  /// Mirrors an edit of the document, whose new lines are packed again at the next Read.
  void Splice(const Document::Splice& splice);

  /// Forgets every line (the document was replaced whole, or the code page changed).
  void Clear() { lines_.clear(); }

  /// Hands each line of the document to `add` as the runner reads it back
  /// from the script file that packing makes (a line that packing refuses
  /// as it is typed), and gives packing's problems, in line order. Lines
  /// packed at an earlier Read are not packed again. A document longer than
  /// a program is packed whole, as packing reads it: its lines go to `add`
  /// only until the first problem, and `whole` is false.
  std::vector<PackProblem> Read(const Document& document, Codec& codec, const std::string& encoding,
                                const std::function<void(Text)>& add, bool& whole);

 private:
  struct Line {
    bool known = false;                  // packed since the line last changed
    Text read;                           // the line the runner reads back, or the line as typed
    std::optional<PackProblem> problem;  // the first problem packing finds in it
  };
  void Pack(const std::vector<Text>& text, size_t index, Codec& codec, const std::string& encoding,
            Line& packed) const;

  std::vector<Line> lines_;
};

}  // namespace lns
