// Script bytes for the load benchmarks.
#include "bench_machine.h"

#include "lang/program_list.h"
#include "lang/script_file.h"

namespace lns::bench {

// Joins one TextRecord per line, in order, and closes with the End! record, which is written even
// when the list is empty.
std::string ScriptBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += TextRecord(l);
  return bytes + TextRecord("End!");
}

std::vector<std::string> FullProgram() {
  static const char* const kBody[] = {
      "Do",     "A = A + 1", "If A = 1000000 Then",    "Exit Do",  "Else",      "B = Hello, world",
      "End If", "Loop",      "C = Int((6 * Rnd) + 1)", "Msgbox A", "D = C * B", "Go to 2",
  };
  std::vector<std::string> lines = {"End"};
  while (lines.size() < size_t(kMaxLines)) lines.push_back(kBody[lines.size() % std::size(kBody)]);
  return lines;
}

}  // namespace lns::bench
