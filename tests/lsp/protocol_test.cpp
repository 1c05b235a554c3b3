// `lns lsp` driven as an editor drives it: a session of edits and requests
// through the real binary, and the messages no client should send.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "e2e/scratch_dir_test.h"
#include "lsp/lsp_messages.h"
#include "lsp/lsp_session.h"

namespace lns::testing {
namespace {

class LanguageServerProtocol : public ScratchDirTest {};

// The script an author edits: Japanese text, a question whose prompt loses a
// character, a loop with an If block and a Go to.
const char* const kScript =
    "Msgbox こんにちは\n"
    "A = MsgBox(続けますか?,4)\n"
    "Do\n"
    "If A = 1 Then\n"
    "Exit Do\n"
    "Else\n"
    "Msgbox まだ\n"
    "End If\n"
    "Loop\n"
    "B = A + 5\n"
    "Go to 1\n";

TEST_F(LanguageServerProtocol, EditsThenRequests) {
  LspSession s;
  s.Start()
      .Notify("textDocument/didOpen",
              {{"textDocument",
                {{"uri", kUri}, {"languageId", "lns"}, {"version", 1}, {"text", kScript}}}})
      .Request(51, "textDocument/foldingRange", {{"textDocument", Doc()}});
  // Each edit's columns count UTF-16 code units: 'こんにちは' ends at 12, the
  // emoji takes two. A request after each edit has it analysed before the next.
  const json edits[] = {
      Edit(2, At(0, 12), At(0, 12), "世界"),       Edit(3, At(0, 14), At(0, 14), "🎉"),
      Edit(4, At(0, 14), At(0, 16), ""),           Edit(5, At(9, 8), At(9, 9), "C"),
      Edit(6, At(10, 0), At(10, 0), "Go to 99\n"), Edit(7, At(10, 0), At(11, 0), ""),
  };
  for (const json& edit : edits) {
    s.Notify("textDocument/didChange", edit)
        .Request(50 + edit["textDocument"]["version"].get<int>(), "textDocument/foldingRange",
                 {{"textDocument", Doc()}});
  }
  // The same text opened whole: the edits kept nothing stale.
  const std::string edited =
      "Msgbox こんにちは世界\nA = MsgBox(続けますか?,4)\nDo\nIf A = 1 Then\nExit Do\n"
      "Else\nMsgbox まだ\nEnd If\nLoop\nB = A + C\nGo to 1\n";
  s.Notify("textDocument/didOpen", {{"textDocument",
                                     {{"uri", "file:///work/Whole.txt"},
                                      {"languageId", "lns"},
                                      {"version", 1},
                                      {"text", edited}}}});
  const struct {
    int line;
    std::string shows;
  } hovers[] = {
      {0, "**Line 1 runs as message**\n\nThe box shows 'こんにちは世界', with the button OK."},
      {1, "The box shows '続けますか' with the buttons Yes and No; the answer goes to variable A"},
      {3, "Holds when the text form of variable A is '1'"},
      {9, "First operand: variable A.\n\nOperator: '+'.\n\nSecond operand: variable C."},
      {10, "Goes to line 1: 'Msgbox こんにちは世界'"},
      {8, "Goes back to the Do at line 3"},
  };
  for (const auto& h : hovers) {
    s.Request(100 + h.line, "textDocument/hover",
              {{"textDocument", Doc()}, {"position", At(h.line, 2)}});
  }
  // Where each line leads: Exit Do to its Loop, Else and End If to their If,
  // Loop to its Do, Go to to its target; an If line leads nowhere.
  const struct {
    int line;
    json to;
  } definitions[] = {{4, 8}, {5, 3}, {7, 3}, {8, 2}, {10, 0}, {3, nullptr}};
  for (const auto& d : definitions) {
    s.Request(200 + d.line, "textDocument/definition",
              {{"textDocument", Doc()}, {"position", At(d.line, 1)}});
  }
  s.Request(300, "textDocument/inlayHint",
            {{"textDocument", Doc()}, {"range", {{"start", At(9, 0)}, {"end", At(10, 7)}}}});
  s.Request(301, "textDocument/semanticTokens/full", {{"textDocument", Doc()}});
  s.Request(302, "textDocument/foldingRange", {{"textDocument", Doc()}});
  s.Request(303, "textDocument/documentSymbol", {{"textDocument", Doc()}});
  s.Stop();
  s.Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  EXPECT_EQ(s.err(), "");

  // Diagnostics after every change, for its version.
  using D = std::vector<std::tuple<int, int, std::string>>;
  const D usual = {{1, 2, "dialog-text"}, {5, 2, "unreachable"}};
  // The emoji cannot be packed, and the other lines are analysed all the same.
  const D by_version[] = {
      usual, usual, {{0, 1, "pack"}, {1, 2, "dialog-text"}, {5, 2, "unreachable"}},
      usual, usual, {{1, 2, "dialog-text"}, {5, 2, "unreachable"}, {10, 1, "go-to-target"}},
      usual};
  std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), std::size(by_version) + 1);
  EXPECT_EQ(published.back()["diagnostics"], published[published.size() - 2]["diagnostics"]);
  published.pop_back();
  for (size_t v = 0; v < published.size(); ++v) {
    EXPECT_EQ(published[v]["version"], v + 1);
    EXPECT_EQ(Summary(published[v]["diagnostics"]), by_version[v]) << "version " << v + 1;
  }
  // The lost character's finding starts where the prompt does (UTF-16 column 11).
  EXPECT_EQ(published[0]["diagnostics"][0]["range"],
            json({{"start", At(1, 11)}, {"end", At(1, 20)}}));
  EXPECT_EQ(published[2]["diagnostics"][0]["message"],
            "U+1F389 at column 15 cannot be encoded in CP932");
  EXPECT_EQ(published[2]["diagnostics"][0]["range"],
            json({{"start", At(0, 14)}, {"end", At(0, 16)}}));

  for (const auto& h : hovers) {
    const std::string value = s.Result(100 + h.line)["contents"]["value"];
    EXPECT_NE(value.find(h.shows), std::string::npos) << "line " << h.line << ": " << value;
  }
  for (const auto& d : definitions) {
    const json result = s.Result(200 + d.line);
    if (d.to.is_null()) {
      EXPECT_TRUE(result.is_null()) << "line " << d.line << ": " << result;
    } else {
      EXPECT_EQ(result["range"]["start"], At(d.to, 0)) << "line " << d.line;
      EXPECT_EQ(result["uri"], kUri);
    }
  }
  EXPECT_EQ(s.Result(300), json::parse(R"([
      {"label":"10","paddingRight":true,"position":{"character":0,"line":9}},
      {"label":"11","paddingRight":true,"position":{"character":0,"line":10}},
      {"label":"→ Msgbox こんにちは世界","paddingLeft":true,"position":{"character":7,"line":10}}])"));

  // The tokens, made absolute: line, UTF-16 start and length, type
  // (0 keyword, 1 variable, 2 operator, 3 number, 4 string).
  std::vector<std::array<int, 4>> tokens;
  const json data = s.Result(301)["data"];
  ASSERT_EQ(data.size() % 5, 0u);
  for (size_t i = 0, line = 0, start = 0; i < data.size(); i += 5) {
    start = data[i] == 0 ? start + int(data[i + 1]) : int(data[i + 1]);
    line += int(data[i]);
    if (line == 0 || line == 1 || line == 3 || line == 9) {
      tokens.push_back({int(line), int(start), data[i + 2], data[i + 3]});
    }
  }
  const std::vector<std::array<int, 4>> expected_tokens = {
      {0, 3, 3, 0},
      {0, 7, 7, 4},  // Msgbox こんにちは世界
      {1, 0, 1, 1},
      {1, 3, 3, 0},
      {1, 11, 5, 4},  // A = MsgBox(続けますか?,4)
      {3, 0, 2, 0},
      {3, 3, 1, 1},
      {3, 4, 2, 0},
      {3, 7, 1, 4},  // If A = 1 Then
      // B = A + C: the blanks around A are part of the tag " A ".
      {9, 0, 1, 1},
      {9, 3, 1, 0},
      {9, 4, 1, 1},
      {9, 5, 1, 0},
      {9, 6, 1, 2},
      {9, 8, 1, 1},
  };
  EXPECT_EQ(tokens, expected_tokens);

  // The folds keep each block's closing line in view.
  EXPECT_EQ(s.Result(302), json::parse(R"([{"endLine":7,"kind":"region","startLine":2},
                                           {"endLine":6,"kind":"region","startLine":3}])"));
  const json symbols = s.Result(303);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0]["name"], "Do");
  EXPECT_EQ(symbols[0]["range"], json({{"start", At(2, 0)}, {"end", At(8, 4)}}));
  ASSERT_EQ(symbols[0]["children"].size(), 1u);
  EXPECT_EQ(symbols[0]["children"][0]["name"], "If A = 1 Then");
  EXPECT_EQ(symbols[0]["children"][0]["range"], json({{"start", At(3, 0)}, {"end", At(7, 6)}}));
}

// Every message that is no JSON-RPC request gets its error, and the server
// goes on; requests out of their order are refused as the protocol says.
TEST_F(LanguageServerProtocol, MalformedAndOutOfOrderMessages) {
  const auto body = [](const std::string& text) {
    return "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
  };
  const struct {
    const char* what;
    std::string bytes;
    json id;   // of the reply; null for none that can be told
    int code;  // 0: no reply at all
  } cases[] = {
      {"a request before initialize",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"id", 1},
                           {"method", "textDocument/hover"},
                           {"params", Hover(kUri, 0)}}),
       1, -32002},
      {"a notification before initialize is dropped",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"method", "textDocument/didOpen"},
                           {"params", Open(kUri, "Msgbox a")}}),
       nullptr, 0},
      {"a body that is no JSON", body("{bad"), nullptr, -32700},
      {"a header without Content-Length", "Content-Type: text/plain\r\n\r\n", nullptr, -32700},
      {"a Content-Length that is no number", "Content-Length: many\r\n\r\n", nullptr, -32700},
      {"initialize",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"id", 2},
                           {"method", "initialize"},
                           {"params", {{"capabilities", json::object()}}}}),
       2, 0},
      {"a second initialize",
       LspSession::Framed(
           {{"jsonrpc", "2.0"}, {"id", 3}, {"method", "initialize"}, {"params", json::object()}}),
       3, -32600},
      {"a batch", body("[1,2]"), nullptr, -32600},
      {"another JSON-RPC version", body(R"({"jsonrpc":"1.0","id":4,"method":"shutdown"})"), 4,
       -32600},
      {"no method", body(R"({"jsonrpc":"2.0","id":5})"), 5, -32600},
      {"an id that is an object", body(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})"), nullptr,
       -32600},
      {"an unknown method", body(R"({"jsonrpc":"2.0","id":6,"method":"textDocument/nonsense"})"), 6,
       -32601},
      {"params without a position",
       body(
           R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///work/Game.txt"}}})"),
       7, -32602},
      {"a document that is not open",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"id", 8},
                           {"method", "textDocument/hover"},
                           {"params", Hover(kUri, 0)}}),
       8, -32602},
      {"an unknown notification", body(R"({"jsonrpc":"2.0","method":"$/setTrace","params":{}})"),
       nullptr, 0},
      {"a change to a document that is not open",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"method", "textDocument/didChange"},
                           {"params", Edit(2, At(0, 0), At(0, 0), "x")}}),
       nullptr, 0},
      {"a response from the client", body(R"({"jsonrpc":"2.0","id":77,"result":null})"), nullptr,
       0},
      {"an open and a request that works",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"method", "textDocument/didOpen"},
                           {"params", Open(kUri, "Msgbox a")}}) +
           LspSession::Framed({{"jsonrpc", "2.0"},
                               {"id", 9},
                               {"method", "textDocument/hover"},
                               {"params", Hover(kUri, 0)}}),
       9, 0},
      {"a line number out of range",
       body(
           R"({"jsonrpc":"2.0","id":12,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///work/Game.txt"},"position":{"line":1e300,"character":0}}})"),
       12, -32602},
      {"a position past the end of the document",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"id", 13},
                           {"method", "textDocument/hover"},
                           {"params", Hover(kUri, 5000)}}),
       13, 0},
      {"params nested 300000 deep",
       body(R"({"jsonrpc":"2.0","id":14,"method":"textDocument/hover","params":)" +
            std::string(300000, '[') + std::string(300000, ']') + "}"),
       14, -32600},
      {"shutdown", LspSession::Framed({{"jsonrpc", "2.0"}, {"id", 10}, {"method", "shutdown"}}), 10,
       0},
      {"a request after shutdown",
       LspSession::Framed({{"jsonrpc", "2.0"},
                           {"id", 11},
                           {"method", "textDocument/hover"},
                           {"params", Hover(kUri, 0)}}),
       11, -32600},
  };
  LspSession s;
  size_t replies = 0;
  for (const auto& c : cases) {
    s.Raw(c.bytes);
    replies += c.code != 0 || !c.id.is_null();
  }
  s.Notify("exit").Run(dir_);
  EXPECT_EQ(s.status(), 0) << s.err();
  EXPECT_EQ(s.messages().size(), replies + 1) << "one diagnostics notification and the replies";
  std::vector<int> null_id_codes;
  for (const json& m : s.messages()) {
    if (m.contains("id") && m["id"].is_null()) null_id_codes.push_back(m["error"]["code"]);
  }
  std::vector<int> expected_null_id_codes;
  for (const auto& c : cases) {
    if (c.id.is_null() && c.code != 0) expected_null_id_codes.push_back(c.code);
    if (c.id.is_null()) continue;
    const json reply = s.Reply(c.id);
    if (c.code == 0) {
      EXPECT_TRUE(reply.contains("result")) << c.what << ": " << reply;
    } else {
      EXPECT_EQ(reply["error"]["code"], c.code) << c.what << ": " << reply;
    }
  }
  EXPECT_EQ(null_id_codes, expected_null_id_codes);
  EXPECT_EQ(s.Notifications("textDocument/publishDiagnostics").size(), 1u);
}

// The exit status says whether the client shut the server down first.
TEST_F(LanguageServerProtocol, ExitStatus) {
  const struct {
    const char* what;
    std::string tail;
    int status;
  } cases[] = {
      {"shutdown, then exit", LspSession().Stop().input(), 0},
      {"exit without shutdown", LspSession().Notify("exit").input(), 1},
      {"the input ends without exit", LspSession().Request(1, "shutdown").input(), 1},
      {"the input ends inside a message", "Content-Length: 100\r\n\r\n{", 1},
  };
  for (const auto& c : cases) {
    LspSession s;
    s.Start().Raw(c.tail).Run(dir_);
    EXPECT_EQ(s.status(), c.status) << c.what;
  }
}

// A script file is read from its file, as unpack prints it, whatever the
// editor shows of its bytes; edits to it change nothing.
TEST_F(LanguageServerProtocol, ScriptFilesAreReadOnly) {
  WriteFile(Path("Game.txt"), "Msgbox 日本\nGo to 1\n");
  ASSERT_EQ(Lns({"pack", "Game.txt"}).status, 0);
  const std::string uri = "file://" + dir_ + "/Game.LNS";
  LspSession s;
  s.Start()
      .Notify("textDocument/didOpen", Open(uri, "\x01garbage"))
      .Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                         {"contentChanges", {{{"text", "Msgbox changed"}}}}})
      .Request(1, "textDocument/hover", Hover(uri, 0))
      .Request(2, "textDocument/definition", Hover(uri, 1))
      .Notify("textDocument/didOpen", Open("file://" + dir_ + "/Missing.LNS", ""))
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  const std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u) << "none for the ignored change";
  EXPECT_EQ(published[0]["diagnostics"], json::array());
  ASSERT_EQ(published[1]["diagnostics"].size(), 1u);
  EXPECT_EQ(published[1]["diagnostics"][0]["code"], "load");
  EXPECT_NE(published[1]["diagnostics"][0]["message"].get<std::string>().find("Missing.LNS"),
            std::string::npos);
  EXPECT_NE(s.Result(1)["contents"]["value"].get<std::string>().find("The box shows '日本'"),
            std::string::npos)
      << s.Result(1);
  EXPECT_EQ(s.Result(2)["range"]["start"], At(0, 0));
}

// A script file's URI that leads to no regular file, or to one too large, is
// refused with a diagnostic, at once: neither read without end nor waited on.
TEST_F(LanguageServerProtocol, ScriptFilesAreReadOnlyWhenTheyAreFilesOfBoundedSize) {
  if (WindowsPaths()) GTEST_SKIP() << "Unix links, devices and FIFOs";
  std::filesystem::create_symlink("/dev/zero", Path("Zero.LNS"));
  ASSERT_EQ(mkfifo(Path("Fifo.LNS").c_str(), 0600), 0);  // no one ever writes to it
  { std::ofstream(Path("Huge.LNS")); }
  std::filesystem::resize_file(Path("Huge.LNS"), (uint64_t(64) << 20) + 1);
  const struct {
    const char* name;
    const char* reason;
  } files[] = {{"Zero.LNS", "it is no regular file"},
               {"Fifo.LNS", "it is no regular file"},
               {"Huge.LNS", "it is larger than 67108864 bytes"}};
  LspSession s;
  s.Start();
  for (const auto& f : files) s.Notify("textDocument/didOpen", Open("file://" + Path(f.name), ""));
  s.Notify("textDocument/didOpen", Open(kUri, "Msgbox a\n"))
      .Request(1, "textDocument/hover", Hover(kUri, 0))
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  // The diagnostics by document (the hover has the document it asks about
  // analysed first).
  std::map<std::string, json> published;
  for (const json& p : s.Notifications("textDocument/publishDiagnostics")) {
    EXPECT_FALSE(published.contains(p["uri"])) << p["uri"];
    published[p["uri"]] = p["diagnostics"];
  }
  ASSERT_EQ(published.size(), 4u);
  for (const auto& f : files) {
    const json& diagnostics = published["file://" + Path(f.name)];
    ASSERT_EQ(diagnostics.size(), 1u) << f.name;
    EXPECT_EQ(diagnostics[0]["message"], "cannot read " + Path(f.name) + ": " + f.reason);
  }
  EXPECT_TRUE(s.Result(1).contains("contents")) << s.Result(1);
}

// Quick fixes for the findings that have one right fix, and the renumbering
// of the Go to targets after lines were inserted or deleted above them,
// counted from the text at open, then from the last renumbering.
TEST_F(LanguageServerProtocol, CodeActions) {
  const char* const text =
      "Msgbox Hello\n"
      "A = Hello \n"
      "B = MsgBox(続けますか?)\n"
      "A=5\n"
      "go to 1\n"
      "Go to 8\n"
      "Go to 2\n"
      "Msgbox bye\n";
  const json blanks_finding = {
      {"range", Range(At(1, 9), At(1, 10))},
      {"severity", 2},
      {"source", "lns"},
      {"message", "the blanks after the value shift it: the runner reads 'ello ', not 'Hello'"}};
  LspSession s;
  s.Start()
      .Notify("textDocument/didOpen", Open(kUri, text))
      .Request(10, "textDocument/codeAction", ActionsAt(0, 7, {blanks_finding}))
      // A line inserted above both targets.
      .Notify("textDocument/didChange", Edit(2, At(0, 0), At(0, 0), "Msgbox new\n"))
      .Request(11, "textDocument/codeAction", ActionsAt(6, 6))
      // The client applies the renumbering's edit, then runs its command.
      .Notify("textDocument/didChange", Edit(3, At(6, 6), At(6, 7), "9"))
      .Notify("textDocument/didChange", Edit(4, At(7, 6), At(7, 7), "3"))
      .Request(12, "workspace/executeCommand",
               {{"command", "lns.renumbered"}, {"arguments", {kUri}}})
      .Request(13, "textDocument/codeAction", ActionsAt(0, 0))
      // The line that 'Go to 3' names deleted.
      .Notify("textDocument/didChange", Edit(5, At(2, 0), At(3, 0), ""))
      .Request(14, "textDocument/codeAction", ActionsAt(5, 5))
      .Request(15, "workspace/executeCommand", {{"command", "lns.other"}, {"arguments", {kUri}}})
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  const json capabilities = s.Result(0)["capabilities"];
  EXPECT_EQ(capabilities["codeActionProvider"]["codeActionKinds"],
            json({"quickfix", "refactor.rewrite", "source.fixAll.lns"}));
  EXPECT_EQ(capabilities["executeCommandProvider"]["commands"], json({"lns.renumbered"}));

  using A = std::vector<std::tuple<std::string, std::string, json>>;
  EXPECT_EQ(Actions(s.Result(10)),
            (A{{"Remove the blanks at the end of the line", "quickfix",
                json::array({TextEdit(1, 9, 10, "")})},
               {"End the question with ', 4)', so that it asks '続けますか?'", "quickfix",
                json::array({TextEdit(2, 11, 18, "続けますか?, 4)")})},
               {"Write 'A = 5'", "quickfix", json::array({TextEdit(3, 1, 2, " = ")})},
               {"Write 'Go to'", "quickfix", json::array({TextEdit(4, 0, 5, "Go to")})}}));
  // A fix names the diagnostic of the request's context that it fixes.
  EXPECT_EQ(s.Result(10)[0]["diagnostics"], json::array({blanks_finding}));
  EXPECT_EQ(s.Result(10)[1]["diagnostics"], json::array());

  const json renumbering = s.Result(11);
  EXPECT_EQ(
      Actions(renumbering),
      (A{{"Renumber 2 Go to targets for the lines inserted or deleted above them",
          "refactor.rewrite", json::array({TextEdit(6, 6, 7, "9"), TextEdit(7, 6, 7, "3")})}}));
  EXPECT_EQ(renumbering[0]["command"],
            json({{"title", "Renumbered"}, {"command", "lns.renumbered"}, {"arguments", {kUri}}}));
  EXPECT_TRUE(s.Reply(12).contains("result"));
  EXPECT_EQ(s.Result(13), json::array()) << "renumbered: the targets count from here";
  EXPECT_EQ(Actions(s.Result(14)),
            (A{{"Renumber 1 Go to target for the lines inserted or deleted above them; line 7: "
                "the Go to target '3' named one of the deleted lines; left as it is",
                "refactor.rewrite", json::array({TextEdit(5, 6, 7, "8")})}}));
  EXPECT_EQ(s.Reply(15)["error"]["code"], -32602);
}

// A text that cannot be packed when it is opened: its targets count from the
// first text that can.
TEST_F(LanguageServerProtocol, RenumberingCountsFromTheFirstWholeProgram) {
  LspSession s;
  s.Start()
      .Notify("textDocument/didOpen", Open(kUri, "Msgbox 🎉\nGo to 1\n"))
      .Notify("textDocument/didChange", Edit(2, At(0, 7), At(0, 9), "a"))
      .Notify("textDocument/didChange", Edit(3, At(0, 0), At(0, 0), "Msgbox new\n"))
      .Request(1, "textDocument/codeAction", ActionsAt(2, 2))
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  using A = std::vector<std::tuple<std::string, std::string, json>>;
  EXPECT_EQ(Actions(s.Result(1)),
            (A{{"Renumber 1 Go to target for the lines inserted or deleted above them",
                "refactor.rewrite", json::array({TextEdit(2, 6, 7, "2")})}}));
}

// A reply that cannot be written ends the server with the command's report.
TEST_F(LanguageServerProtocol, FullStandardOutputEndsTheServer) {
  if (WindowsPaths()) GTEST_SKIP() << "/dev/full is the Linux build's";
  LspSession s;
  s.Start().Stop();
  WriteFile(Path("input"), s.input());
  std::string command;
  for (const std::string& word : LnsCommand()) command += "'" + word + "' ";
  const int status = std::system(
      (command + "lsp <'" + Path("input") + "' >/dev/full 2>'" + Path("err") + "'").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ReadFile(Path("err")), "lns: cannot write standard output: No space left on device\n");
}

}  // namespace
}  // namespace lns::testing
