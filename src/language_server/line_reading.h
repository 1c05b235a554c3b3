// What the runner reads of one line, and what it does with it, in the words
// of the statement's row: the characters that choose its statement and the
// characters it cuts as operands (for painting), and a hover's description
// of the line, its operands and its partners.
#pragma once

#include <string>
#include <vector>

#include "language_server/script_analysis.h"

namespace lns {

/// A run of characters of a line (indexes from 0, `to` past the last).
struct Span {
  size_t from = 0, to = 0;
  ReadAs as = ReadAs::kNothing;
};

/// The runs of read characters of the line at `index`, in order.
std::vector<Span> ReadCharacters(const ProgramList& program, int index);

/// What the line at `index` runs as and what it reads, in Markdown; then
/// where its partners are.
std::string DescribeLine(const ScriptAnalysis& analysis, int index);

/// The line that an editor's "go to definition" leads to from the line at
/// `index` (a Go to's target, the If of an Else or End If, the Do of a Loop,
/// the Loop of an Exit Do); kNone for none.
int DefinitionOf(const ScriptAnalysis& analysis, int index);

/// The line that a partner of the line at `index` names, forward or seen
/// from where it stops, as its row describes it; kNone for none.
int PartnerLine(const ScriptAnalysis& analysis, int index, const PartnerRow& partner);

}  // namespace lns
