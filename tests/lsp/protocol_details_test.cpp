// `lns lsp` as the protocol's finer points meet it: params that are null,
// settings it cannot take, errors that name the member at fault, messages that
// arrive together (a burst of changes, a cancellation), semantic tokens by
// range and as a delta, the client's language, and the line-number hints
// turned off.
#include <gtest/gtest.h>

#include <array>

#include "e2e/scratch_dir_test.h"
#include "lsp/lsp_messages.h"
#include "lsp/lsp_session.h"

namespace lns::testing {
namespace {

class LanguageServerDetails : public ScratchDirTest {};

json Message(json message) {
  message["jsonrpc"] = "2.0";
  return message;
}

json Initialize(json params) {
  params["capabilities"] = json::object();
  return params;
}

std::vector<json> Shown(const LspSession& s, int type) {
  std::vector<json> shown;
  for (const json& m : s.Notifications("window/showMessage")) {
    if (m["type"] == type) shown.push_back(m["message"]);
  }
  return shown;
}

// Params that are null are no params: eglot sends them so, for shutdown and exit.
TEST_F(LanguageServerDetails, NullParamsAreNoParams) {
  LspSession s;
  s.Raw(LspSession::Framed(
            Message({{"id", 0}, {"method", "initialize"}, {"params", Initialize(json::object())}})))
      .Raw(LspSession::Framed(Message({{"method", "initialized"}, {"params", nullptr}})))
      .Raw(LspSession::Framed(Message({{"id", 1}, {"method", "shutdown"}, {"params", nullptr}})))
      .Raw(LspSession::Framed(Message({{"method", "exit"}, {"params", nullptr}})))
      .Run(dir_);
  EXPECT_EQ(s.status(), 0) << "exit was taken";
  ASSERT_EQ(s.messages().size(), 2u) << "a reply to each request and nothing to the notification";
  EXPECT_TRUE(s.Reply(1).contains("result")) << s.Reply(1);
  EXPECT_TRUE(s.Result(1).is_null());
}

// A setting the server cannot take is told to the user, and the server
// starts with the default; a configuration change is taken as it comes.
TEST_F(LanguageServerDetails, SettingsItCannotTakeAreToldAndLeftAtTheirDefault) {
  const std::string emoji = "Msgbox 🎉\nGo to 1\n";
  LspSession s;
  s.Request(
       0, "initialize",
       Initialize({{"initializationOptions",
                    {{"encoding", "NO-SUCH-CODE-PAGE"}, {"inlayHints", {{"lineNumbers", 3}}}}}}))
      .Notify("initialized")
      .Notify("textDocument/didOpen", Open(kUri, emoji))
      .Request(1, "textDocument/inlayHint",
               {{"textDocument", Doc()}, {"range", Range(At(0, 0), At(1, 0))}})
      .Notify("workspace/didChangeConfiguration",
              {{"settings", {{"lns", {{"encoding", "UTF-8"}}}}}})
      .Request(2, "textDocument/foldingRange", {{"textDocument", Doc()}})
      .Notify("workspace/didChangeConfiguration", {{"settings", {{"lns", {{"encoding", 932}}}}}})
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  EXPECT_TRUE(s.Result(0).contains("capabilities")) << s.Reply(0);
  const std::vector<json> warnings = Shown(s, 2);
  ASSERT_EQ(warnings.size(), 3u) << json(s.messages());
  EXPECT_EQ(warnings[0],
            "lns lsp: unknown encoding 'NO-SUCH-CODE-PAGE': the encodings are CP932, CP1252, "
            "CP1250, CP1251, CP1253, CP1254, CP1256, CP1257, CP874, UTF-8 (lns help encodings "
            "lists their other names); the script files are read, and the texts packed, in CP932");
  EXPECT_EQ(warnings[1],
            "lns lsp: inlayHints.lineNumbers is 3, neither true nor false; it stays true");
  EXPECT_EQ(warnings[2],
            "lns lsp: the encoding is no name: 932; the script files are read, and the texts "
            "packed, in UTF-8");
  EXPECT_EQ(s.Result(1).size(), 3u) << "two line numbers and the Go to's: " << s.Result(1);
  // In CP932 the emoji cannot be packed; in UTF-8 it can.
  const std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(Summary(published[0]["diagnostics"]),
            (std::vector<std::tuple<int, int, std::string>>{{0, 1, "pack"}}));
  EXPECT_EQ(published[1]["diagnostics"], json::array());
}

// An error names the member of the params that is missing or wrong.
TEST_F(LanguageServerDetails, ErrorsNameTheMember) {
  const struct {
    const char* method;
    json params;
    const char* message;
  } cases[] = {
      {"textDocument/hover", {{"textDocument", Doc()}}, "invalid params: position is missing"},
      {"textDocument/hover",
       {{"textDocument", Doc()}, {"position", {{"line", "one"}, {"character", 0}}}},
       "invalid params: position.line is no whole number that fits 32 bits: \"one\""},
      {"textDocument/definition",
       {{"textDocument", {{"uri", 7}}}, {"position", At(0, 0)}},
       "invalid params: textDocument.uri is no string: 7"},
      {"textDocument/inlayHint",
       {{"textDocument", Doc()}, {"range", At(0, 0)}},
       "invalid params: range.start is missing"},
      {"textDocument/codeAction", {{"textDocument", Doc()}}, "invalid params: range is missing"},
      {"textDocument/semanticTokens/full/delta",
       {{"textDocument", Doc()}},
       "invalid params: previousResultId is missing"},
      {"workspace/executeCommand", json::object(), "invalid params: command is missing"},
  };
  LspSession s;
  s.Start().Notify("textDocument/didOpen", Open(kUri, "Msgbox a\n"));
  for (size_t i = 0; i < std::size(cases); ++i)
    s.Request(int(i + 1), cases[i].method, cases[i].params);
  // A malformed change changes nothing, and its error goes to the log.
  s.Notify("textDocument/didChange",
           {{"textDocument", {{"uri", kUri}, {"version", 2}}},
            {"contentChanges", {{{"text", "Msgbox b"}}, {{"range", At(0, 0)}, {"text", "x"}}}}})
      .Request(100, "textDocument/hover", Hover(kUri, 0));
  s.Stop().Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(s.Reply(int(i + 1))["error"]["code"], -32602) << cases[i].message;
    EXPECT_EQ(s.Reply(int(i + 1))["error"]["message"], cases[i].message);
  }
  const std::vector<json> logged = s.Notifications("window/logMessage");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["message"],
            "textDocument/didChange: invalid params: contentChanges.1.range.start is missing");
  EXPECT_NE(s.Result(100)["contents"]["value"].get<std::string>().find("'a'"), std::string::npos);
}

// Changes that arrive together are analysed once, as the last leaves the
// text; a request that a later message cancels is answered as cancelled.
TEST_F(LanguageServerDetails, MessagesThatArriveTogether) {
  LspSession s;
  s.Start().Notify("textDocument/didOpen", Open(kUri, "Msgbox a\nGo to 1\n"));
  for (int version = 2; version <= 6; ++version) {
    s.Notify("textDocument/didChange", Edit(version, At(0, 7 + version - 2), At(0, 7 + version - 2),
                                            std::string(1, char('0' + version))));
  }
  s.Request(1, "textDocument/hover", Hover(kUri, 0))
      .Request(2, "textDocument/hover", Hover(kUri, 0))
      .Notify("$/cancelRequest", {{"id", 2}})
      .Request(3, "textDocument/hover", Hover(kUri, 1))
      .Notify("$/cancelRequest", {{"id", 77}})
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  const std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["version"], 6);
  EXPECT_NE(s.Result(1)["contents"]["value"].get<std::string>().find("'23456a'"), std::string::npos)
      << s.Result(1);
  EXPECT_EQ(s.Reply(2)["error"]["code"], -32800);
  EXPECT_NE(s.Result(3)["contents"]["value"].get<std::string>().find("Goes to line 1"),
            std::string::npos);
}

// (line, start, length, type) of each token, from the relative numbers.
std::vector<std::array<int, 4>> Absolute(const json& data) {
  std::vector<std::array<int, 4>> tokens;
  int line = 0, start = 0;
  for (size_t i = 0; i + 4 < data.size(); i += 5) {
    start = data[i] == 0 ? start + data[i + 1].get<int>() : data[i + 1].get<int>();
    line += data[i].get<int>();
    tokens.push_back({line, start, data[i + 2], data[i + 3]});
  }
  return tokens;
}

// A delta turns the tokens last sent into the tokens now; a range gives the
// tokens of its lines.
TEST_F(LanguageServerDetails, SemanticTokensByRangeAndDelta) {
  LspSession s;
  const json doc = {{"textDocument", Doc()}};
  s.Start()
      .Notify("textDocument/didOpen", Open(kUri, "Msgbox a\nB = A + 1\nIf B = 2 Then\nEnd If\n"))
      .Request(1, "textDocument/semanticTokens/full", doc)
      .Notify("textDocument/didChange", Edit(2, At(1, 4), At(1, 9), "C * D"))
      .Request(2, "textDocument/semanticTokens/full/delta",
               {{"textDocument", Doc()}, {"previousResultId", "1"}})
      .Request(3, "textDocument/semanticTokens/full", doc)
      .Request(4, "textDocument/semanticTokens/full/delta",
               {{"textDocument", Doc()}, {"previousResultId", "1"}})
      .Request(5, "textDocument/semanticTokens/range",
               {{"textDocument", Doc()}, {"range", Range(At(1, 0), At(2, 3))}})
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  EXPECT_EQ(s.Result(0)["capabilities"]["semanticTokensProvider"]["full"], json({{"delta", true}}));
  EXPECT_EQ(s.Result(0)["capabilities"]["semanticTokensProvider"]["range"], true);
  std::vector<int> tokens = s.Result(1)["data"].get<std::vector<int>>();
  const json delta = s.Result(2);
  EXPECT_EQ(delta["resultId"], "2");
  ASSERT_EQ(delta["edits"].size(), 1u) << delta;
  const json& e = delta["edits"][0];
  EXPECT_LT(e["deleteCount"].get<size_t>() + e["data"].size(), tokens.size())
      << "the delta sends less than all the tokens";
  tokens.erase(tokens.begin() + e["start"].get<int>(),
               tokens.begin() + e["start"].get<int>() + e["deleteCount"].get<int>());
  const std::vector<int> inserted = e["data"].get<std::vector<int>>();
  tokens.insert(tokens.begin() + e["start"].get<int>(), inserted.begin(), inserted.end());
  const json now = s.Result(3)["data"];
  EXPECT_EQ(json(tokens), now);
  // An old result id gets all the tokens.
  EXPECT_EQ(s.Result(4)["data"], now);
  EXPECT_FALSE(s.Result(4).contains("edits"));
  std::vector<std::array<int, 4>> lines_1_and_2;
  for (const auto& t : Absolute(now)) {
    if (t[0] == 1 || t[0] == 2) lines_1_and_2.push_back(t);
  }
  ASSERT_FALSE(lines_1_and_2.empty());
  EXPECT_EQ(Absolute(s.Result(5)["data"]), lines_1_and_2);
}

// A client whose user reads Japanese gets the diagnostics and the hovers in
// Japanese, and a client that says English gets English whatever the
// server's own settings.
TEST_F(LanguageServerDetails, TheClientsLanguage) {
  const std::string text = "A = MsgBox(続けますか?,4)\nGo to 9\n";
  // The diagnostics, and the hover of the first line (the kind of statement
  // in the language too).
  const auto session = [&](const char* locale) {
    LspSession s;
    s.Request(0, "initialize", Initialize({{"locale", locale}}))
        .Notify("textDocument/didOpen", Open(kUri, text))
        .Request(1, "textDocument/hover", Hover(kUri, 0))
        .Stop()
        .Run(dir_);
    EXPECT_EQ(s.status(), 0) << s.err();
    const std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
    return std::pair(published.empty() ? json() : published[0]["diagnostics"],
                     s.Result(1)["contents"]["value"].get<std::string>());
  };
  const auto [japanese, japanese_hover] = session("ja-JP");
  const auto [english, english_hover] = session("en");
  ASSERT_EQ(japanese.size(), 2u);
  ASSERT_EQ(english.size(), 2u);
  EXPECT_EQ(english[1]["message"], "the Go to target '9' is outside 1 to 3 (invalid selection)");
  EXPECT_EQ(japanese[1]["message"], "Go to の飛び先 '9' は 1～3 の範囲外 (無効な選択)");
  EXPECT_EQ(Summary(japanese), Summary(english));
  EXPECT_EQ(
      english_hover,
      "**Line 1 runs as question**\n\nThe box shows '続けますか' with the buttons Yes and No; "
      "the answer goes to variable A: 1 for Yes, 2 for No.");
  EXPECT_EQ(japanese_hover,
            "**1 行目は 質問 として実行される**\n\nボックスは '続けますか' を「はい」「いいえ」の"
            "ボタンとともに表示する。答えは 変数 A に入る: はいなら 1、いいえなら 2。");
}

// The line numbers among the inlay hints can be turned off, the Go to hints
// staying, and on again: the client is then asked to fetch them anew.
TEST_F(LanguageServerDetails, LineNumberHintsTurnedOff) {
  const json hints = {{"textDocument", Doc()}, {"range", Range(At(0, 0), At(1, 0))}};
  const auto labels = [](const json& result) {
    std::vector<std::string> out;
    for (const json& h : result) out.push_back(h["label"]);
    return out;
  };
  LspSession s;
  s.Request(0, "initialize",
            {{"capabilities", {{"workspace", {{"inlayHint", {{"refreshSupport", true}}}}}}},
             {"initializationOptions", {{"inlayHints", {{"lineNumbers", false}}}}}})
      .Notify("textDocument/didOpen", Open(kUri, "Msgbox a\nGo to 1\n"))
      .Request(1, "textDocument/inlayHint", hints)
      .Notify("workspace/didChangeConfiguration",
              {{"settings", {{"lns", {{"inlayHints", {{"lineNumbers", true}}}}}}}})
      .Request(2, "textDocument/inlayHint", hints)
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  EXPECT_EQ(labels(s.Result(1)), (std::vector<std::string>{"→ Msgbox a"}));
  EXPECT_EQ(labels(s.Result(2)), (std::vector<std::string>{"1", "2", "→ Msgbox a"}));
  std::vector<std::string> asked;
  for (const json& m : s.messages()) {
    if (m.contains("id") && m.contains("method")) asked.push_back(m["method"]);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"workspace/inlayHint/refresh"}));
}

}  // namespace
}  // namespace lns::testing
