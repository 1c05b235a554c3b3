// The language server's answer to a one-character edit in a full program
// (32767 lines): the edit applied, the text packed and read back, checked,
// and the diagnostics written as the message the editor gets.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench_machine.h"
#include "language_server/language_server.h"

namespace lns {
namespace {

using nlohmann::json;

std::string Message(json message) {
  message["jsonrpc"] = "2.0";
  return message.dump();
}

// A full program; with `mistakes`, every copy of its body also holds a
// question that loses its prompt's last character (a warning on every 12th line).
std::string FullText(bool mistakes) {
  std::string text;
  int line = 0;
  for (std::string l : bench::FullProgram()) {
    if (mistakes && l == "B = Hello, world") l = "B = MsgBox(Go on?,4)";
    text += l + (++line < kMaxLines ? "\n" : "");
  }
  return text;
}

// `range` 0: the usual program, whose findings are few; 1: a warning on
// every twelfth line.
void DiagnosticsAfterOneCharacterEdit(benchmark::State& state) {
  size_t written = 0, diagnostics = 0;
  LanguageServer server([&](std::string_view framed) { written += framed.size(); });
  const char* const uri = "file:///bench/Full.txt";
  server.Handle(Message({{"id", 1}, {"method", "initialize"}, {"params", json::object()}}));
  server.Handle(Message(
      {{"method", "textDocument/didOpen"},
       {"params",
        {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", FullText(state.range(0))}}}}}}));
  // Typing a character into line 3 ("A = A + 1" becomes "A = A + 12") and
  // taking it back, in turn.
  const auto edit = [&](int version, int end, const char* text) {
    const json at = {{"line", 2}, {"character", 9}};
    const json to = {{"line", 2}, {"character", end}};
    return Message(
        {{"method", "textDocument/didChange"},
         {"params",
          {{"textDocument", {{"uri", uri}, {"version", version}}},
           {"contentChanges", {{{"range", {{"start", at}, {"end", to}}}, {"text", text}}}}}}});
  };
  const std::string type = edit(2, 9, "2"), take_back = edit(3, 10, "");
  bool typed = false;
  for (auto _ : state) {
    server.Handle(typed ? take_back : type);
    typed = !typed;
  }
  diagnostics = server.Find(uri)->analysis.findings.size();
  state.counters["findings"] = double(diagnostics);
  state.counters["bytes_written"] = double(written) / double(state.iterations() + 1);
}
BENCHMARK(DiagnosticsAfterOneCharacterEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lns
