// The program list: the lines' pool, their operations and the linking of
// the operations to their partners.
#include "lang/program_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/failure.h"
#include "lang/block_scans.h"

namespace lns {

namespace {

// The pool's chunks: the first small, each next one twice the last up to
// kLargestChunk, or as large as the line that does not fit.
constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = size_t(1) << 20;

[[noreturn]] void FailOutside(int index, int count) {
  FailWith(Failure::kInvalidSelection, " (line index {1} is outside the program list of {2} lines)",
           index, count);
}

// The fewest bytes that hold every character of the text.
uint8_t WidthOf(TextView text) {
  // OR-ing is enough, because the result stays below 0x100 or 0x10000 exactly when every character
  // does: 0x41 and 0x20AC give 0x20ED, so two bytes each. An empty text gets width 1.
  char32_t widest = 0;
  for (const char32_t c : text) widest |= c;
  return widest < 0x100 ? 1 : widest < 0x10000 ? 2 : 4;
}

template <typename Unit>
void Narrow(TextView text, char* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Unit unit = Unit(text[i]);
    // Copied by memcpy because lines of different widths share a chunk, so a unit may start at an
    // address not aligned for its type.
    std::memcpy(out + i * sizeof(Unit), &unit, sizeof(Unit));
  }
}

template <typename Unit>
void Widen(const char* units, size_t from, size_t to, char32_t* out) {
  for (size_t i = from; i < to; ++i) {
    Unit unit;
    std::memcpy(&unit, units + i * sizeof(Unit), sizeof(Unit));
    *out++ = unit;
  }
}

// Characters `from` to `to` of `units` of `width` bytes each, written to `out`.
void WidenRange(const char* units, uint8_t width, size_t from, size_t to, char32_t* out) {
  switch (width) {
    case 1: {
      // The usual width, as a loop that the compiler makes wide.
      const auto* bytes = reinterpret_cast<const unsigned char*>(units);
      // The bytes are read as unsigned, so characters 0x80 to 0xFF do not turn into negative
      // values when widened.
      for (size_t i = from; i < to; ++i) out[i - from] = bytes[i];
      return;
    }
    case 2:
      return Widen<uint16_t>(units, from, to, out);
    default:
      return Widen<char32_t>(units, from, to, out);
  }
}

}  // namespace

WideLine::WideLine(const char* units, size_t length, uint8_t width) {
  char32_t* out = inline_;
  // The spill buffer gets its full size before its address is taken. The view refers to this
  // object's own storage and must not outlive it.
  if (length > kInline) {
    spill_.resize(length);
    out = spill_.data();
  }
  WidenRange(units, width, 0, length, out);
  view_ = TextView(out, length);
}

void ProgramList::CheckRoomFor(int index) {
  if (index >= kMaxLines) {
    FailWith(Failure::kTooManyLines, " (the program list holds at most {1} lines)", kMaxLines);
  }
}

// The line is appended at the end; `index` serves only the limit check, which comes first so that
// a full list is left unchanged.
void ProgramList::AddLine(TextView text, int index) {
  CheckRoomFor(index);
  LineCut cut;
  Operation op;
  DecodeLine(text, cut, op);
  // The block kind comes from the first two characters and the statement from Recognize, so either
  // may hold without the other, and both kinds of line need a condition.
  if (op.block == BlockLine::kIf || op.statement == Statement::kIf) {
    op.condition = uint32_t(conditions_.size());
    conditions_.push_back(DecodeCondition(text));
  }
  Store(text);
  ops_.push_back(op);
  ++count_;
  // A new line can be the stop of a scan that ran off the end before, so the partners of earlier
  // lines must be worked out again.
  linked_ = false;
}

void ProgramList::Store(TextView text) {
  const uint8_t width = WidthOf(text);
  const size_t bytes = text.size() * width;
  size_t offset = chunks_.empty() ? 0 : chunks_.back().size();
  // A line is stored whole in one chunk, and a chunk is never filled past its reserved capacity,
  // so appending does not move the characters already in it. Space too small for the line stays
  // unused.
  if (chunks_.empty() || offset + bytes > chunks_.back().capacity()) {
    const size_t last = chunks_.empty() ? 0 : chunks_.back().capacity();
    std::string chunk;
    // With no chunk yet, 2 * 0 is clamped up to 4096 bytes; later chunks double up to 1 MiB. A
    // line larger than that gets a chunk of its own size.
    chunk.reserve(std::max(bytes, std::clamp(2 * last, kFirstChunk, kLargestChunk)));
    chunks_.push_back(std::move(chunk));
    offset = 0;
  }
  std::string& chunk = chunks_.back();
  chunk.resize(offset + bytes);
  switch (width) {
    case 1:
      Narrow<uint8_t>(text, chunk.data() + offset);
      break;
    case 2:
      Narrow<uint16_t>(text, chunk.data() + offset);
      break;
    default:
      Narrow<char32_t>(text, chunk.data() + offset);
      break;
  }
  // The offset counts bytes within the chunk, while the length counts characters.
  lines_.push_back({uint32_t(chunks_.size() - 1), uint32_t(offset), uint32_t(text.size()), width});
}

void ProgramList::Reserve(int count) {
  // The count is only a hint: a negative or too large one is clamped here, and the limit itself is
  // enforced in AddLine.
  const size_t n = size_t(std::clamp(count, 0, kMaxLines));
  lines_.reserve(n);
  ops_.reserve(n);
}

Text ProgramList::LineAt(int index) const {
  if (index < 0 || index >= CountLines()) OutsideList(index);
  const StoredLine& line = lines_[size_t(index)];
  Text text(line.length, U'\0');
  WidenRange(UnitsOf(line), line.width, 0, line.length, text.data());
  return text;
}

WideLine ProgramList::Line(int index) const {
  if (index < 0 || index >= CountLines()) OutsideList(index);
  const StoredLine& line = lines_[size_t(index)];
  return WideLine(UnitsOf(line), line.length, line.width);
}

const Text& ProgramList::SelectedText() const {
  // The text is rebuilt only when the selection has moved since the last call, and that overwrites
  // the text behind a reference returned earlier. `selected_` is set last, so a failing LineAt
  // does not mark the old text as current.
  if (selected_ != selection_) {
    selected_text_ = selection_ < 0 ? Text() : LineAt(selection_);
    selected_ = selection_;
  }
  return selected_text_;
}

LineCut ProgramList::CutAt(int index) const {
  LineCut cut;
  Operation op;
  // The temporary wide line lives until the call ends, which is enough because the cut keeps
  // indexes, not pointers into the text.
  DecodeLine(Line(index), cut, op);
  return cut;
}

int ProgramList::PartnerOf(int index, Partner partner) const {
  const Operation& op = OperationAt(index);
  const int slot = PartnerSlot(RowOf(op.statement), partner);
  // kNone has two meanings here: the statement has no such partner, or its scan runs off the
  // program.
  return slot < 0 ? kNone : op.partners[size_t(slot)];
}

// The span is clamped to the line, but `index` is not checked and must name a line. For the span 2
// to 9 with the mark 4 to 6, characters 2 to 3 and 6 to 8 are joined into five. Without a mark
// both mark ends equal `to`, so the second copy is empty.
Text ProgramList::TextIn(int index, const TextSpan& span) const {
  const StoredLine& line = lines_[size_t(index)];
  const bool marked = span.mark_from != span.mark_to;
  const size_t to = std::min<size_t>(span.to, line.length);
  const size_t from = std::min<size_t>(span.from, to);
  const size_t mark_from = marked ? std::clamp<size_t>(span.mark_from, from, to) : to;
  const size_t mark_to = marked ? std::clamp<size_t>(span.mark_to, mark_from, to) : to;
  Text text((mark_from - from) + (to - mark_to), U'\0');
  WidenRange(UnitsOf(line), line.width, from, mark_from, text.data());
  WidenRange(UnitsOf(line), line.width, mark_to, to, text.data() + (mark_from - from));
  return text;
}

void ProgramList::OutsideList(int index) const {
  FailOutside(index, CountLines());
}

namespace {

// By statement: where an operation keeps the stop of each scan, and the If
// scan's Else and first line two deep (-1: the statement makes no such scan).
struct ScanSlots {
  std::array<std::array<int8_t, kScanCount>, kStatementCount> stop;
  std::array<int8_t, kStatementCount> kept, marked;
};

const ScanSlots& SlotsOfScans() {
  // Built once, on first use, so that Link looks slots up by statement and scan instead of
  // searching the rows for every result.
  static const ScanSlots slots = [] {
    ScanSlots s{};
    for (size_t i = 0; i < kStatementCount; ++i) {
      const StatementRow& row = RowOf(Statement(i));
      for (size_t scan = 0; scan < kScanCount; ++scan) {
        s.stop[i][scan] = int8_t(PartnerSlot(row, PartnerOfScan(Scan(scan))));
      }
      s.kept[i] = int8_t(PartnerSlot(row, Partner::kIfElse));
      s.marked[i] = int8_t(PartnerSlot(row, Partner::kIfTwoDeep));
    }
    return s;
  }();
  return slots;
}

}  // namespace

// Fills in the partners of all operations in one pass: FoldScans reports where each scan from line
// j stops, and only results for which the statement has a slot are kept. The block and loop kinds
// are copied out first as the arrays FoldScans works on.
void ProgramList::Link() const {
  const size_t n = ops_.size();
  std::vector<BlockLine> block(n);
  std::vector<LoopLine> loop(n);
  for (size_t i = 0; i < n; ++i) {
    block[i] = ops_[i].block;
    loop[i] = ops_[i].loop;
  }
  const ScanSlots& slots = SlotsOfScans();
  FoldScans(block, loop, [&](int j, Scan scan, const ScanResult& found) {
    Operation& op = ops_[size_t(j)];
    const size_t statement = size_t(op.statement);
    const int slot = slots.stop[statement][size_t(scan)];
    if (slot < 0) return;
    op.partners[size_t(slot)] = int16_t(found.stop);
    // Only the If scan also yields an Else and a first line two deep.
    if (scan != Scan::kIfBlock) return;
    if (const int kept = slots.kept[statement]; kept >= 0) {
      op.partners[size_t(kept)] = int16_t(found.kept);
    }
    if (const int marked = slots.marked[statement]; marked >= 0) {
      op.partners[size_t(marked)] = int16_t(found.marked);
    }
  });
  // A Go to whose target is a whole number that names a line.
  for (Operation& op : ops_) {
    const int slot = PartnerSlot(RowOf(op.statement), Partner::kGoToLine);
    if (slot < 0) continue;
    const double target = op.number;
    // Targets count from 1 and partners from 0, so target 3 is stored as 2. A target such as 0,
    // 2.5 or one past the last line gets kNone.
    const bool names_line =
        !op.fails && target >= 1 && target <= double(n) && target == std::trunc(target);
    op.partners[size_t(slot)] = int16_t(names_line ? int(target) - 1 : kNone);
  }
  // Set only after every partner is written, so an exception on the way leaves the list marked as
  // unlinked.
  linked_ = true;
}

}  // namespace lns
