// Packing a document line by line.
#include "language_server/packed_lines.h"

#include "lang/program_list.h"
#include "tools/text_source.h"

namespace lns {

namespace {

constexpr char32_t kByteOrderMark = U'\uFEFF';

// The text's encoding: the editor's text always comes as UTF-8.
constexpr const char* kDocumentEncoding = "UTF-8";

std::vector<LineProblem> ReadUtf8(const std::string& text, Codec& codec,
                                  const std::string& encoding,
                                  const std::function<void(Text)>& add) {
  return ReadTextSource(SourceOfBytes(text), codec, encoding, kDocumentEncoding, add);
}

TextView WithoutReturn(TextView line) {
  return line.ends_with(U'\r') ? line.substr(0, line.size() - 1) : line;
}

// The index of the first character of the line that the code page cannot
// hold, or would read back as another; the line's length when there is none.
size_t FirstCharacterNotHeld(TextView line, Codec& codec) {
  std::string bytes;
  size_t bad = 0;
  if (!codec.Encode(line, bytes, bad)) return bad;
  const Text back = codec.Decode(bytes);
  size_t k = 0;
  while (k < line.size() && k < back.size() && line[k] == back[k]) ++k;
  return k;
}

// Whether the code page holds the character as itself.
bool Holds(Codec& codec, char32_t c) {
  const Text one(1, c);
  std::string bytes;
  size_t bad = 0;
  return codec.Encode(one, bytes, bad) && codec.Decode(bytes) == one;
}

}  // namespace

std::optional<char32_t> CodePageCharacterFor(char32_t typed) {
  // Where Unicode's mapping of JIS X 0208 and the code page's differ.
  static constexpr struct {
    char32_t typed, meant;
  } kMeant[] = {
      {U'\u301C', U'\uFF5E'},  // wave dash: fullwidth tilde
      {U'\u2212', U'\uFF0D'},  // minus sign: fullwidth hyphen-minus
      {U'\u2016', U'\u2225'},  // double vertical line: parallel to
      {U'\u2014', U'\u2015'},  // em dash: horizontal bar
      {U'\u00A2', U'\uFFE0'},  // cent sign: fullwidth cent sign
      {U'\u00A3', U'\uFFE1'},  // pound sign: fullwidth pound sign
      {U'\u00AC', U'\uFFE2'},  // not sign: fullwidth not sign
      {U'\u00A6', U'\uFFE4'},  // broken bar: fullwidth broken bar
  };
  for (const auto& m : kMeant) {
    if (m.typed == typed) return m.meant;
  }
  return std::nullopt;
}

void PackedLines::Splice(const Document::Splice& splice) {
  if (splice.first + splice.removed > lines_.size()) return Clear();
  const auto from = lines_.begin() + std::ptrdiff_t(splice.first);
  lines_.erase(from, from + std::ptrdiff_t(splice.removed));
  lines_.insert(lines_.begin() + std::ptrdiff_t(splice.first), splice.inserted, Line{});
}

void PackedLines::Pack(const std::vector<Text>& text, size_t index, Codec& codec,
                       const std::string& encoding, Line& packed) const {
  const TextView line = text[index];
  // A byte-order mark is one only at the start of the text: after a line
  // feed, the line packs as it does there.
  const bool after_a_line = index > 0 && !line.empty() && line[0] == kByteOrderMark;
  int lines = 0;
  const std::vector<LineProblem> problems =
      ReadUtf8((after_a_line ? "\n" : "") + ToUtf8(line) + "\n", codec, encoding, [&](Text read) {
        if (++lines == 1 + int(after_a_line)) packed.read = std::move(read);
      });
  packed.known = true;
  packed.problem.reset();
  if (problems.empty() && lines == 1 + int(after_a_line)) return;
  packed.read = Text(WithoutReturn(line));
  PackProblem problem(problems.empty() ? LineProblem{1, {}} : problems.front());
  const size_t bad = FirstCharacterNotHeld(packed.read, codec);
  if (bad < packed.read.size()) {
    problem.column = bad + 1;
    const std::optional<char32_t> meant = CodePageCharacterFor(packed.read[bad]);
    if (meant && Holds(codec, *meant)) problem.meant = meant;
  }
  packed.problem = std::move(problem);
}

std::vector<PackProblem> PackedLines::Read(const Document& document, Codec& codec,
                                           const std::string& encoding,
                                           const std::function<void(Text)>& add, bool& whole) {
  const std::vector<Text>& text = document.lines();
  // The line after the last line feed is a line only when it holds something.
  const size_t count = text.size() - (text.back().empty() ? 1 : 0);
  whole = count <= size_t(kMaxLines);
  if (!whole) {
    std::vector<PackProblem> problems;
    for (LineProblem& p : ReadUtf8(document.Utf8(), codec, encoding, add)) {
      problems.emplace_back(std::move(p));
    }
    return problems;
  }
  if (lines_.size() != text.size()) lines_.assign(text.size(), Line{});
  std::vector<PackProblem> problems;
  for (size_t i = 0; i < count; ++i) {
    if (!lines_[i].known) Pack(text, i, codec, encoding, lines_[i]);
    if (lines_[i].problem) {
      problems.push_back(*lines_[i].problem);
      problems.back().problem.line = int(i) + 1;  // where the line is now
    }
    add(lines_[i].read);
  }
  return problems;
}

}  // namespace lns
