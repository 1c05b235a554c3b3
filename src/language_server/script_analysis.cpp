// Analysing a document with the runner's reader, scans and check.
#include "language_server/script_analysis.h"

#include "tools/script_load.h"
#include "tools/text_source.h"

namespace lns {

// Builds the analysis of a text source or a script file: either way a ProgramList and a problem
// list are filled, and Checked joins them. The constructor also turns the partner links around, so
// that ReverseOf looks its answer up instead of searching the program. It first makes one table
// for each partner that some row marks as reverse, then fills the tables from the finished
// program.
ScriptAnalysis::ScriptAnalysis(ProgramList lines) : program(std::move(lines)) {
  const int count = program.CountLines();
  for (const StatementRow& row : Rows()) {
    for (const PartnerRow& p : row.partners) {
      if (!p.reverse) continue;
      bool known = false;
      for (const auto& [partner, stops] : reverse_) known |= partner == p.partner;
      if (!known) reverse_.emplace_back(p.partner, std::vector<int>(size_t(count), kNone));
    }
  }
  for (auto& [partner, from] : reverse_) {
    for (int i = 0; i < count; ++i) {
      if (const int stop = program.PartnerOf(i, partner); stop != kNone) from[size_t(stop)] = i;
    }
  }
}

int ScriptAnalysis::ReverseOf(Partner partner, int index) const {
  for (const auto& [p, from] : reverse_) {
    if (p == partner) return from[size_t(index)];
  }
  // A partner that no row in Rows() marks as reverse has no table and ends here.
  return kNone;
}

namespace {

ScriptAnalysis Checked(ProgramList lines, std::vector<PackProblem> problems, bool whole) {
  ScriptAnalysis a(std::move(lines));
  a.problems = std::move(problems);
  a.whole = whole;
  if (whole) a.findings = CheckProgram(a.program, false);
  return a;
}

}  // namespace

ScriptAnalysis AnalyzeTextSource(const Document& document, PackedLines& packed, Codec& codec,
                                 const std::string& encoding) {
  ProgramList lines;
  lines.Reserve(std::min(int(document.lines().size()), kMaxLines));
  bool whole = true;
  std::vector<PackProblem> problems = packed.Read(
      document, codec, encoding,
      [&](Text line) { lines.AddLine(std::move(line), lines.CountLines()); }, whole);
  return Checked(std::move(lines), std::move(problems), whole);
}

ScriptAnalysis AnalyzeScriptFile(std::string_view bytes, Codec& codec, const std::string& encoding,
                                 std::string& text) {
  const LoadedScript script = LoadScriptBytes(bytes, codec);
  UnpackResult unpacked = UnpackScript(script, codec, encoding, false);
  text = std::move(unpacked.text);
  ProgramList lines;
  for (const Text& line : script.lines) lines.AddLine(line, lines.CountLines());
  std::vector<PackProblem> problems;
  if (script.failure) {
    const std::string why = LoadFailureText(*script.failure);  // in the user's language
    problems.emplace_back(LineProblem{0, {why, why}});
  }
  // After a failed load, the lines that script holds stay in the program, but whole is false, so
  // Checked leaves findings empty.
  return Checked(std::move(lines), std::move(problems), !script.failure);
}

}  // namespace lns
