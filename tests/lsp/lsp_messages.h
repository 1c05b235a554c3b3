// The params of the messages the protocol tests send, and the answers taken
// apart for comparing, about the document kUri unless another is named.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace lns::testing {

using nlohmann::json;

inline const char* const kUri = "file:///work/Game.txt";

inline json Doc() {
  return {{"uri", kUri}};
}

inline json At(int line, int character) {
  return {{"line", line}, {"character", character}};
}

inline json Range(json start, json end) {
  return {{"start", std::move(start)}, {"end", std::move(end)}};
}

inline json Edit(int version, json start, json end, const std::string& text) {
  return {{"textDocument", {{"uri", kUri}, {"version", version}}},
          {"contentChanges", {{{"range", {{"start", start}, {"end", end}}}, {"text", text}}}}};
}

inline json Hover(const std::string& uri, int line) {
  return {{"textDocument", {{"uri", uri}}}, {"position", At(line, 0)}};
}

inline json Open(const std::string& uri, const std::string& text) {
  return {{"textDocument", {{"uri", uri}, {"languageId", "lns"}, {"version", 1}, {"text", text}}}};
}

inline json ActionsAt(int from, int to, json diagnostics = json::array()) {
  return {{"textDocument", Doc()},
          {"range", Range(At(from, 0), At(to, 0))},
          {"context", {{"diagnostics", std::move(diagnostics)}}}};
}

inline json TextEdit(int line, int from, int to, const std::string& text) {
  return {{"range", Range(At(line, from), At(line, to))}, {"newText", text}};
}

/// Diagnostics as (line, severity, code), for comparing.
inline std::vector<std::tuple<int, int, std::string>> Summary(const json& diagnostics) {
  std::vector<std::tuple<int, int, std::string>> out;
  for (const json& d : diagnostics) {
    out.emplace_back(d["range"]["start"]["line"], d["severity"], d["code"]);
  }
  return out;
}

/// (title, kind, edits of the document) of each action, for comparing.
inline std::vector<std::tuple<std::string, std::string, json>> Actions(const json& result) {
  std::vector<std::tuple<std::string, std::string, json>> out;
  for (const json& a : result) {
    out.emplace_back(a.at("title"), a.at("kind"), a.at("edit").at("changes").at(kUri));
  }
  return out;
}

}  // namespace lns::testing
