// The language server's answer to a one-character edit in a full program
// (32767 lines): the edit applied, the text packed and read back, checked,
// and the diagnostics written as the message the editor gets.
#include <benchmark/benchmark.h>

#include <chrono>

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

// Opening a full program: every line packed and read back, and checked.
void OpenFullProgram(benchmark::State& state) {
  const std::string text = FullText(false);
  int version = 0;
  LanguageServer server([](std::string_view) {});
  server.Handle(Message({{"id", 1}, {"method", "initialize"}, {"params", json::object()}}));
  for (auto _ : state) {
    server.Handle(Message(
        {{"method", "textDocument/didOpen"},
         {"params",
          {{"textDocument",
            {{"uri", "file:///bench/Full.txt"}, {"version", ++version}, {"text", text}}}}}}));
  }
}
BENCHMARK(OpenFullProgram)->Unit(benchmark::kMillisecond);

// What VS Code sends after one keystroke in a full program, each message
// handled whole and timed alone (ms per keystroke, and the bytes of its
// reply): the change, then the requests that its views make again.
void KeystrokeBurst(benchmark::State& state) {
  size_t written = 0;
  std::string last;  // the last message written
  LanguageServer server([&](std::string_view framed) {
    written += framed.size();
    last = framed.substr(framed.find("\r\n\r\n") + 4);
  });
  const char* const uri = "file:///bench/Full.txt";
  const json document = {{"uri", uri}};
  server.Handle(Message({{"id", 1}, {"method", "initialize"}, {"params", json::object()}}));
  // The tokens as VS Code asks for them: as a delta where the server offers one.
  const json tokens = json::parse(last)["result"]["capabilities"]["semanticTokensProvider"];
  const bool deltas =
      tokens.contains("full") && tokens["full"].is_object() && tokens["full"].value("delta", false);
  server.Handle(Message(
      {{"method", "textDocument/didOpen"},
       {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", FullText(false)}}}}}}));
  const auto at = [](int line, int character) {
    return json{{"line", line}, {"character", character}};
  };
  const auto request = [&](const char* method, json params) {
    params["textDocument"] = document;
    return Message({{"id", 2}, {"method", method}, {"params", std::move(params)}});
  };
  const json visible = {{"start", at(0, 0)}, {"end", at(60, 0)}};
  struct Step {
    const char* name;
    std::string message;
    double ms = 0, bytes = 0;
  };
  std::vector<Step> steps = {
      {"change", ""},
      {"semanticTokens", ""},  // a delta from the tokens of the iteration before, or all
      {"foldingRange", request("textDocument/foldingRange", json::object())},
      {"documentSymbol", request("textDocument/documentSymbol", json::object())},
      {"inlayHint", request("textDocument/inlayHint", {{"range", visible}})},
      {"codeAction",
       request("textDocument/codeAction", {{"range", {{"start", at(2, 9)}, {"end", at(2, 9)}}},
                                           {"context", {{"diagnostics", json::array()}}}})},
  };
  int version = 1;
  server.Handle(request("textDocument/semanticTokens/full", json::object()));
  int tokens_id = 1;  // the result id of the tokens sent last
  for (auto _ : state) {
    steps[1].message = deltas ? request("textDocument/semanticTokens/full/delta",
                                        {{"previousResultId", std::to_string(tokens_id++)}})
                              : request("textDocument/semanticTokens/full", json::object());
    ++version;
    const bool typed = version % 2 == 0;
    steps[0].message =
        Message({{"method", "textDocument/didChange"},
                 {"params",
                  {{"textDocument", {{"uri", uri}, {"version", version}}},
                   {"contentChanges",
                    {{{"range", {{"start", at(2, 9)}, {"end", at(2, typed ? 9 : 10)}}},
                      {"text", typed ? "2" : ""}}}}}}});
    for (Step& s : steps) {
      written = 0;
      const auto start = std::chrono::steady_clock::now();
      server.Handle(s.message);
      s.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
      s.bytes += double(written);
    }
  }
  for (const Step& s : steps) {
    state.counters[std::string(s.name) + "_ms"] = s.ms / double(state.iterations());
    state.counters[std::string(s.name) + "_bytes"] = s.bytes / double(state.iterations());
  }
}
BENCHMARK(KeystrokeBurst)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lns
