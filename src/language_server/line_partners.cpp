// The lines that go with a line, by the runner's scans and Go to targets.
#include "language_server/line_partners.h"

#include <set>

namespace lns {

using nlohmann::json;

namespace {

// The whole of a line, without the carriage return that ends it.
json WholeLine(const OpenDocument& d, int line) {
  const TextView text = DocumentLine(d, line);
  return RangeJson(d, line, 0, text.size() - (text.ends_with(U'\r') ? 1 : 0));
}

// The program line at the request's position, or kNone past the program.
int LineOfRequest(const OpenDocument& d, const json& params) {
  const int line = PositionMember(params, "position").line;
  return line >= 0 && line < d.analysis.program.CountLines() ? line : kNone;
}

class Partners {
 public:
  explicit Partners(const ProgramList& program) : program_(program) {}

  std::set<int> Of(int i) {
    Add(i);
    const Operation& op = program_.OperationAt(i);
    switch (op.statement) {
      case Statement::kIf:
        AddIf(i);
        break;
      case Statement::kElse: {
        const int if_line = program_.PartnerOf(i, Partner::kIfLine);
        if (if_line != kNone && Runs(if_line, Statement::kIf)) {
          AddIf(if_line);
        } else {
          Add(if_line);
        }
        break;
      }
      case Statement::kLoop:
        AddLoop(i);
        break;
      case Statement::kExitDo:
        if (const int loop = program_.PartnerOf(i, Partner::kLoopEnd); loop != kNone) {
          AddLoop(loop);
        }
        break;
      default:
        break;
    }
    for (int j = 0; j < Count(); ++j) {
      // The If lines whose scans end at this line or keep it as their Else,
      // and the Loop lines that go back to it.
      if (Runs(j, Statement::kIf) &&
          ((op.block == BlockLine::kEnd && program_.PartnerOf(j, Partner::kIfEnd) == i) ||
           (op.block == BlockLine::kElse && program_.PartnerOf(j, Partner::kIfElse) == i))) {
        AddIf(j);
      }
      if (op.loop == LoopLine::kDo && Runs(j, Statement::kLoop) &&
          program_.PartnerOf(j, Partner::kLoopHead) == i) {
        AddLoop(j);
      }
    }
    return std::move(lines_);
  }

 private:
  int Count() const { return program_.CountLines(); }
  bool Runs(int i, Statement s) const { return program_.OperationAt(i).statement == s; }
  void Add(int i) {
    if (i != kNone) lines_.insert(i);
  }
  void AddIf(int i) {
    Add(i);
    Add(program_.PartnerOf(i, Partner::kIfElse));
    Add(program_.PartnerOf(i, Partner::kIfEnd));
  }
  void AddLoop(int i) {
    Add(i);
    Add(program_.PartnerOf(i, Partner::kLoopHead));
    for (int j = 0; j < Count(); ++j) {
      if (Runs(j, Statement::kExitDo) && program_.PartnerOf(j, Partner::kLoopEnd) == i) Add(j);
    }
  }

  const ProgramList& program_;
  std::set<int> lines_;
};

}  // namespace

json DocumentHighlights(const OpenDocument& d, const json& params) {
  const int i = LineOfRequest(d, params);
  json highlights = json::array();
  if (i == kNone) return highlights;
  constexpr int kText = 1;  // the protocol's highlight kind
  for (const int line : Partners(d.analysis.program).Of(i)) {
    highlights.push_back({{"range", WholeLine(d, line)}, {"kind", kText}});
  }
  return highlights;
}

json References(const OpenDocument& d, const json& params) {
  const int i = LineOfRequest(d, params);
  json locations = json::array();
  if (i == kNone) return locations;
  const std::string uri = TextMember(params, "textDocument.uri");
  const json* declaration = FindMember(params, "context.includeDeclaration");
  if (declaration && declaration->is_boolean() && declaration->get<bool>()) {
    locations.push_back({{"uri", uri}, {"range", WholeLine(d, i)}});
  }
  for (int j = 0; j < d.analysis.program.CountLines(); ++j) {
    if (d.analysis.program.PartnerOf(j, Partner::kGoToLine) == i) {
      locations.push_back({{"uri", uri}, {"range", WholeLine(d, j)}});
    }
  }
  return locations;
}

}  // namespace lns
