// `lns lsp` as an author meets it while writing: characters the code page
// cannot hold, Go to targets that follow their lines through the edits, and
// every fix at once.
#include <gtest/gtest.h>

#include "e2e/scratch_dir_test.h"
#include "lsp/lsp_messages.h"
#include "lsp/lsp_session.h"

namespace lns::testing {
namespace {

class LanguageServerAuthoring : public ScratchDirTest {};

using Diagnosed = std::vector<std::tuple<int, int, std::string>>;
using A = std::vector<std::tuple<std::string, std::string, json>>;

json Only(json actions, std::vector<std::string> kinds) {
  actions["context"]["only"] = std::move(kinds);
  return actions;
}

// A character that CP932 cannot hold is one diagnostic at its column, with
// the character CP932 has for it where there is one; the other lines are
// analysed as ever.
TEST_F(LanguageServerAuthoring, CharactersTheCodePageCannotHold) {
  const char* const text =
      "Msgbox 〜です\n"  // the wave dash that input methods type
      "Msgbox é\n"       // no character of CP932 stands for it
      "Msgbox 1−2−3\n"   // minus signs
      "A = MsgBox(Go on?,4)\n"
      "Go to 9\n";
  LspSession s;
  s.Start()
      .Notify("textDocument/didOpen", Open(kUri, text))
      .Request(1, "textDocument/codeAction", ActionsAt(0, 2))
      .Request(2, "textDocument/hover", Hover(kUri, 4))
      .Request(3, "textDocument/codeAction", Only(ActionsAt(0, 0), {"source.fixAll"}))
      .Notify("textDocument/didChange", Edit(2, At(0, 7), At(0, 8), "～"))
      .Notify("textDocument/didChange", Edit(3, At(0, 0), At(0, 0), "Msgbox new\n"))
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  const std::vector<json> published = s.Notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u);
  const json& first = published[0]["diagnostics"];
  EXPECT_EQ(Summary(first), (Diagnosed{{0, 1, "pack"},
                                       {1, 1, "pack"},
                                       {2, 1, "pack"},
                                       {3, 2, "dialog-text"},
                                       {4, 1, "go-to-target"}}));
  EXPECT_EQ(first[0]["range"], Range(At(0, 7), At(0, 8)));
  EXPECT_EQ(first[1]["range"], Range(At(1, 7), At(1, 8)));
  EXPECT_EQ(first[2]["range"], Range(At(2, 8), At(2, 9)));
  EXPECT_EQ(first[1]["message"], "U+00E9 at column 8 cannot be encoded in CP932");
  // The character fixed, and a line inserted above the others: each problem
  // is told at the line where it is now.
  EXPECT_EQ(
      Summary(published[1]["diagnostics"]),
      (Diagnosed{{2, 1, "pack"}, {3, 1, "pack"}, {4, 2, "dialog-text"}, {5, 1, "go-to-target"}}));

  EXPECT_EQ(Actions(s.Result(1)),
            (A{{"Write '～' (U+FF5E), which CP932 holds, for '〜' (U+301C)", "quickfix",
                json::array({TextEdit(0, 7, 8, "～")})},
               {"Write '－' (U+FF0D), which CP932 holds, for '−' (U+2212)", "quickfix",
                json::array({TextEdit(2, 8, 9, "－"), TextEdit(2, 10, 11, "－")})}}));
  EXPECT_NE(s.Result(2)["contents"]["value"].get<std::string>().find("**Line 5 runs as Go to**"),
            std::string::npos);
  EXPECT_EQ(Actions(s.Result(3)),
            (A{{"Fix all 3 fixable findings", "source.fixAll.lns",
                json::array({TextEdit(0, 7, 8, "～"), TextEdit(2, 8, 9, "－"),
                             TextEdit(2, 10, 11, "－"), TextEdit(3, 11, 20, "Go on?, 4)")})}}));
}

// The server follows each line through the edits: a Go to typed after the
// text was opened is renumbered like any other when lines move above its
// target, and its hover says so.
TEST_F(LanguageServerAuthoring, RenumberingFollowsTheEdits) {
  LspSession s;
  s.Start()
      .Notify("textDocument/didOpen", Open(kUri, "Msgbox a\nMsgbox b\n"))
      .Notify("textDocument/didChange", Edit(2, At(2, 0), At(2, 0), "G"))
      .Notify("textDocument/didChange", Edit(3, At(2, 1), At(2, 1), "o to 2"))
      .Notify("textDocument/didChange", Edit(4, At(0, 0), At(0, 0), "Msgbox new\n"))
      .Request(1, "textDocument/codeAction", ActionsAt(3, 3))
      .Request(2, "textDocument/hover", Hover(kUri, 3))
      // The line taken out again: the target names its line as written.
      .Notify("textDocument/didChange", Edit(5, At(0, 0), At(1, 0), ""))
      .Request(3, "textDocument/codeAction", ActionsAt(2, 2))
      .Request(4, "textDocument/hover", Hover(kUri, 2))
      // The two lines swapped in one edit: the target follows its line.
      .Notify("textDocument/didChange", Edit(6, At(0, 0), At(1, 8), "Msgbox b\nMsgbox a"))
      .Request(5, "textDocument/codeAction", ActionsAt(2, 2))
      .Request(6, "textDocument/codeAction", Only(ActionsAt(2, 2), {"quickfix"}))
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  const std::string renumber =
      "Renumber 1 Go to target for the lines inserted or deleted above them";
  EXPECT_EQ(Actions(s.Result(1)),
            (A{{renumber, "refactor.rewrite", json::array({TextEdit(3, 6, 7, "3")})}}));
  const std::string hover = s.Result(2)["contents"]["value"];
  EXPECT_NE(hover.find("Goes to line 2: 'Msgbox a'"), std::string::npos) << hover;
  EXPECT_NE(hover.find("It was written for the line that is line 3 now: renumbering the Go to "
                       "targets (a code action) makes it Go to 3."),
            std::string::npos)
      << hover;
  EXPECT_EQ(s.Result(3), json::array());
  EXPECT_EQ(s.Result(4)["contents"]["value"].get<std::string>().find("It was written"),
            std::string::npos);
  EXPECT_EQ(Actions(s.Result(5)),
            (A{{renumber, "refactor.rewrite", json::array({TextEdit(2, 6, 7, "1")})}}));
  EXPECT_EQ(s.Result(6), json::array()) << "only the kinds asked for";
}

// The lines of a block light up together as the runner's scans pair them,
// not as the indentation looks; the Go to lines that jump to a line are its
// references.
TEST_F(LanguageServerAuthoring, BlocksAndJumpsLightUp) {
  // The comments give each line's index (from 0).
  const char* const text =
      "Do\n"               // 0
      "If A = 1 Then\n"    // 1
      "Exit Do\n"          // 2
      "Else\n"             // 3
      "  If B = 2 Then\n"  // 4: indented: no If line, for the run or the scans
      "  Msgbox x\n"       // 5
      "  End If\n"         // 6
      "End If\n"           // 7: ends the scan of the If at 1
      "Loop\n"             // 8
      "If C = 1 Then\n"    // 9
      "If D = 1 Then\n"    // 10
      "If A = 2 Then\n"    // 11: two deep
      "End If\n"           // 12
      "End If\n"           // 13: ends the scans of the Ifs at 9 and 10
      "End If\n"           // 14: ends no If's scan
      "Go to 2\n"          // 15
      "Go to 2\n"          // 16
      "Go to 9\n";         // 17
  const struct {
    int line;
    std::vector<int> lit;
  } highlights[] = {
      {0, {0, 2, 8}}, {2, {0, 2, 8}}, {8, {0, 2, 8}}, {1, {1, 3, 7}},
      {3, {1, 3, 7}}, {7, {1, 3, 7}}, {9, {9, 13}},   {13, {9, 10, 13}},
      {11, {11, 12}}, {14, {14}},     {5, {5}},
  };
  LspSession s;
  s.Start().Notify("textDocument/didOpen", Open(kUri, text));
  for (const auto& h : highlights) {
    s.Request(100 + h.line, "textDocument/documentHighlight",
              {{"textDocument", Doc()}, {"position", At(h.line, 1)}});
  }
  s.Request(1, "textDocument/references",
            {{"textDocument", Doc()},
             {"position", At(1, 0)},
             {"context", {{"includeDeclaration", true}}}})
      .Request(2, "textDocument/references",
               {{"textDocument", Doc()},
                {"position", At(8, 0)},
                {"context", {{"includeDeclaration", false}}}})
      .Request(3, "textDocument/references", {{"textDocument", Doc()}, {"position", At(0, 0)}})
      .Stop()
      .Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  EXPECT_TRUE(s.Result(0)["capabilities"]["documentHighlightProvider"]);
  EXPECT_TRUE(s.Result(0)["capabilities"]["referencesProvider"]);
  const auto lines = [](const json& ranges) {
    std::vector<int> out;
    for (const json& r : ranges) out.push_back(r["range"]["start"]["line"]);
    return out;
  };
  for (const auto& h : highlights) {
    EXPECT_EQ(lines(s.Result(100 + h.line)), h.lit) << "index " << h.line;
  }
  EXPECT_EQ(s.Result(101)[0], json({{"range", Range(At(1, 0), At(1, 13))}, {"kind", 1}}));
  EXPECT_EQ(lines(s.Result(1)), (std::vector<int>{1, 15, 16}));
  EXPECT_EQ(lines(s.Result(2)), (std::vector<int>{17}));
  EXPECT_EQ(s.Result(3), json::array());
  EXPECT_EQ(s.Result(1)[1]["uri"], kUri);
}

// Completion offers the statements as snippets whose placeholders stand
// where the runner reads the operands, and the lines as a Go to's target.
TEST_F(LanguageServerAuthoring, Completion) {
  const json snippets = {
      {"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}};
  const auto complete = [](LspSession& s, int id, int line, int character) {
    s.Request(id, "textDocument/completion",
              {{"textDocument", Doc()}, {"position", At(line, character)}});
  };
  std::string long_text;
  for (int i = 0; i < 250; ++i) long_text += "Msgbox " + std::to_string(i + 1) + "\n";
  LspSession s;
  s.Request(0, "initialize", {{"capabilities", snippets}})
      .Notify("textDocument/didOpen", Open(kUri, "Msgbox a\nDo\nLoop\n\nGo to \nGo to 1\n"));
  complete(s, 1, 3, 0);
  complete(s, 2, 4, 6);
  complete(s, 3, 5, 7);
  s.Notify("textDocument/didChange", Edit(2, At(3, 0), At(3, 0), "A = M"));
  complete(s, 4, 3, 5);
  s.Notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                                      {"contentChanges", {{{"text", long_text + "Go to "}}}}});
  complete(s, 5, 250, 6);
  s.Stop().Run(dir_);
  ASSERT_EQ(s.status(), 0) << s.err();
  EXPECT_EQ(s.Result(0)["capabilities"]["completionProvider"]["triggerCharacters"],
            json::array({" "}));
  const auto labels = [](const json& result) {
    std::vector<std::string> out;
    for (const json& item : result["items"]) out.push_back(item["label"]);
    return out;
  };
  // Where a line starts: every statement.
  const json& at_start = s.Result(1);
  EXPECT_EQ(
      labels(at_start),
      (std::vector<std::string>{"Msgbox Hello", "A = MsgBox(Go on?, 4)", "A = InputBox(Your name?)",
                                "A = Int((6 * Rnd) + 1)", "A = B + C", "A = B + 10", "A = Hello",
                                "If A = 5 Then … Else … End If", "If A = 5 Then … End If",
                                "Do … Loop", "Exit Do", "Go to 1", "End"}));
  const json& question = at_start["items"][1];
  EXPECT_EQ(question["textEdit"], json({{"range", Range(At(3, 0), At(3, 0))},
                                        {"newText", "${1|A,B,C,D|} = MsgBox(${2:Go on?}, 4)$0"}}));
  EXPECT_EQ(question["insertTextFormat"], 2);
  EXPECT_EQ(question["detail"], "question");
  EXPECT_EQ(at_start["items"][7]["textEdit"]["newText"],
            "If ${1|A,B,C,D|} = ${2:5} Then\n$0\nElse\n\nEnd If");
  // After what begins one: those that it begins.
  EXPECT_EQ(labels(s.Result(4)), (std::vector<std::string>{"A = MsgBox(Go on?, 4)"}));
  EXPECT_EQ(s.Result(4)["items"][0]["textEdit"]["range"], Range(At(3, 0), At(3, 5)));
  // A Go to's target: the lines, by their numbers and texts.
  EXPECT_EQ(labels(s.Result(2)), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(s.Result(2)["items"][0]["labelDetails"]["description"], "Msgbox a");
  EXPECT_EQ(s.Result(2)["items"][6]["labelDetails"]["description"],
            "the end of the program: the run ends");
  EXPECT_EQ(s.Result(2)["items"][0]["textEdit"],
            json({{"range", Range(At(4, 6), At(4, 6))}, {"newText", "1"}}));
  EXPECT_EQ(labels(s.Result(3)), (std::vector<std::string>{"1"}));
  EXPECT_EQ(s.Result(3)["items"][0]["textEdit"]["range"], Range(At(5, 6), At(5, 7)));
  EXPECT_FALSE(s.Result(3)["isIncomplete"]);
  // A long program: the first lines, and more to come as digits are typed.
  EXPECT_EQ(s.Result(5)["items"].size(), 200u);
  EXPECT_TRUE(s.Result(5)["isIncomplete"]);

  // A client without snippets gets the examples as they stand.
  LspSession plain;
  plain.Start().Notify("textDocument/didOpen", Open(kUri, "\n"));
  complete(plain, 1, 0, 0);
  plain.Stop().Run(dir_);
  ASSERT_EQ(plain.status(), 0) << plain.err();
  EXPECT_EQ(plain.Result(1)["items"][1]["textEdit"]["newText"], "A = MsgBox(Go on?, 4)");
  EXPECT_EQ(plain.Result(1)["items"][1]["insertTextFormat"], 1);
}

}  // namespace
}  // namespace lns::testing
