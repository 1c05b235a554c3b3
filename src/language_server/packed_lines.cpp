// Packing a document line by line.
#include "language_server/packed_lines.h"

#include "lang/program_list.h"
#include "tools/text_source.h"

namespace lns {

namespace {

constexpr char32_t kByteOrderMark = U'\uFEFF';

std::vector<LineProblem> ReadUtf8(const std::string& text, Codec& codec,
                                  const std::string& encoding,
                                  const std::function<void(Text)>& add) {
  return ReadTextSource(SourceOfBytes(text), codec, encoding, kDefaultTextEncoding, add);
}

}  // namespace

void PackedLines::Splice(const Document::Splice& splice) {
  if (splice.first + splice.removed > lines_.size()) return Clear();
  const auto from = lines_.begin() + std::ptrdiff_t(splice.first);
  lines_.erase(from, from + std::ptrdiff_t(splice.removed));
  lines_.insert(lines_.begin() + std::ptrdiff_t(splice.first), splice.inserted, Line{});
}

void PackedLines::Pack(TextView line, Codec& codec, const std::string& encoding,
                       Line& packed) const {
  int lines = 0;
  const std::vector<LineProblem> problems =
      ReadUtf8(ToUtf8(line) + "\n", codec, encoding, [&](Text read) {
        packed.read = std::move(read);
        ++lines;
      });
  packed.known = true;
  packed.clean = problems.empty() && lines == 1;
}

std::vector<LineProblem> PackedLines::Read(const Document& document, Codec& codec,
                                           const std::string& encoding,
                                           const std::function<void(Text)>& add) {
  const std::vector<Text>& text = document.lines();
  if (lines_.size() != text.size()) lines_.assign(text.size(), Line{});
  // The line after the last line feed is a line only when it holds something.
  const size_t count = text.size() - (text.back().empty() ? 1 : 0);
  bool all_clean = count <= size_t(kMaxLines);
  for (size_t i = 0; i < count && all_clean; ++i) {
    // A byte-order mark is one only at the start of the text.
    if (i > 0 && !text[i].empty() && text[i][0] == kByteOrderMark) all_clean = false;
    if (!lines_[i].known) Pack(text[i], codec, encoding, lines_[i]);
    all_clean = all_clean && lines_[i].clean;
  }
  if (!all_clean) return ReadUtf8(document.Utf8(), codec, encoding, add);
  for (size_t i = 0; i < count; ++i) add(lines_[i].read);
  return {};
}

}  // namespace lns
