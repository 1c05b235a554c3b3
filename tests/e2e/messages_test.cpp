// The messages in the user's language, through the real binary: what a user
// reads (reports, check's findings, usage errors, the help, the terminal's
// hint) follows the locale; what programs read (the transcript, the tokens,
// the FILE:LINE: prefixes) is the same in every locale.
#include <locale.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/scratch_dir_test.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

class Messages : public ScratchDirTest {
 protected:
  // Runs lns with `settings` as its whole locale environment.
  ProcessResult LnsIn(const std::vector<std::string>& settings, std::vector<std::string> args,
                      const std::string& input = {}) {
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "LC_ALL",  "-u",
                                     "LC_MESSAGES",  "-u", "LANGUAGE"};
    argv.insert(argv.end(), settings.begin(), settings.end());
    for (const std::string& word : LnsCommand()) argv.push_back(word);
    argv.insert(argv.end(), args.begin(), args.end());
    std::string input_path;
    if (!input.empty()) WriteFile(input_path = Path("input.txt"), input);
    return RunProcess(argv, dir_, input_path);
  }
};

// The Japanese settings to try: LANG alone when the locale is generated (and
// always under Wine, whose UI language follows it), and LANGUAGE, which glibc
// reads in any locale but C.
std::vector<std::vector<std::string>> JapaneseSettings() {
  std::vector<std::vector<std::string>> settings;
  const locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", locale_t(nullptr));
  if (japanese) freelocale(japanese);
  if (japanese || WindowsPaths()) settings.push_back({"LANG=ja_JP.UTF-8"});
  if (!WindowsPaths()) settings.push_back({"LANG=C.UTF-8", "LANGUAGE=ja"});
  return settings;
}

TEST_F(Messages, WhatTheUserReadsFollowsTheLocaleAndTheTranscriptDoesNot) {
  WriteFile(Path("Bad.txt"), "A = 1\nB = A + x\n");
  WriteFile(Path("Jump.txt"), "Go to 2\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;
    bool on_stdout;  // else standard error
    std::string english, japanese;
  } cases[] = {
      {"a run's error report",
       {"run", "--answers=-", "Bad.txt"},
       "\n",
       1,
       false,
       "Bad: type mismatch at line 2: B = A + x\n"
       "the second operand 'x' at character 9 is neither a variable A to D nor a digit "
       "(type mismatch)\n",
       "Bad: 2 行目で型の不一致: B = A + x\n"
       "9 文字目の第 2 被演算子 'x' は変数 A～D でも数字でもない (型の不一致)\n"},
      {"a finding of check",
       {"check", "Bad.txt"},
       "",
       1,
       true,
       "Bad.txt:2:9: error: the second operand 'x' at character 9 is neither a variable A to D "
       "nor a digit (type mismatch)\n",
       "Bad.txt:2:9: error: 9 文字目の第 2 被演算子 'x' は変数 A～D でも数字でもない "
       "(型の不一致)\n"},
      {"a usage error",
       {"run", "--seeds=1", "Bad.txt"},
       "",
       2,
       false,
       "lns: unknown option '--seeds' (did you mean '--seed'?)\n",
       "lns: 不明なオプション '--seeds'（'--seed' のことですか?）\n"},
      {"renumber's usage error",
       {"renumber", "Jump.txt"},
       "",
       2,
       false,
       "lns: renumber needs one of --inserted, --deleted and --since\n",
       "lns: renumber には --inserted、--deleted、--since のどれか 1 つが必要です\n"},
      {"a target renumber cannot keep",
       {"renumber", "--deleted=2", "Jump.txt"},
       "",
       1,
       false,
       "Jump.txt:1: warning: the Go to target '2' named one of the deleted lines; left as it is\n",
       "Jump.txt:1: warning: Go to の飛び先 '2' は削除された行を指していた。そのままにした\n"},
      {"a stop of the run loop before a line, with the line and its detail",
       {"run", "--ui=batch", "--max-steps=0", "Bad.txt"},
       "",
       1,
       false,
       "Bad: step limit reached at line 1: A = 1 (0 lines run)\n",
       "Bad: 1 行目でステップ数の上限: A = 1（0 行を実行）\n"},
  };
  for (const std::vector<std::string>& japanese : JapaneseSettings()) {
    const std::string in = japanese.back();
    for (const auto& c : cases) {
      const ProcessResult english = LnsIn({"LANG=C"}, c.args, c.input);
      const ProcessResult local = LnsIn(japanese, c.args, c.input);
      EXPECT_EQ(english.status, c.status) << c.what << ": " << english.err;
      EXPECT_EQ(local.status, c.status) << c.what << " in " << in;
      EXPECT_EQ(c.on_stdout ? english.out : english.err, c.english) << c.what;
      // The web build speaks English alone.
      EXPECT_EQ(c.on_stdout ? local.out : local.err, WebBuild() ? c.english : c.japanese)
          << c.what << " in " << in;
      if (!c.on_stdout) {
        EXPECT_EQ(local.out, english.out) << c.what << ": the transcript in " << in;
      }
    }
    // A script that cannot be opened: the report with the system's reason is
    // the user's to read, the transcript's message stays English.
    const ProcessResult english = LnsIn({"LANG=C"}, {"run", "--ui=batch", "Missing.LNS"});
    const ProcessResult local = LnsIn(japanese, {"run", "--ui=batch", "Missing.LNS"});
    EXPECT_EQ(local.out, english.out) << in;
    EXPECT_NE(english.out.find(R"("message":"Missing: cannot open script file )"),
              std::string::npos)
        << english.out;
    if (!WebBuild()) {
      EXPECT_EQ(local.err.rfind("Missing: スクリプトファイルを開けません ", 0), 0) << local.err;
    }
  }
}

TEST_F(Messages, TheHelpAndTheTerminalsHintInJapanese) {
  WriteFile(Path("Ask.txt"), "A = MsgBox(Go on?,4)\n");
  for (const std::vector<std::string>& japanese : JapaneseSettings()) {
    const std::string in = japanese.back();
    ProcessResult help = LnsIn(japanese, {"--help"});
    EXPECT_EQ(help.status, 0) << in;
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')),
              WebBuild()
                  ? "lns runs .LNS scripts: line-oriented scripts that talk to their user "
                    "through message, question and input dialogs."
                  : "lns は .LNS スクリプトを実行します。メッセージ、質問、入力のダイアログで"
                    "利用者と対話する、行単位のスクリプトです。")
        << in;
    if (!WebBuild()) {
      const std::string program = WindowsPaths() ? "lns.exe" : "lns";  // as its file is named
      EXPECT_NE(help.out.find("\n使い方: " + program + " [オプション] コマンド\n"),
                std::string::npos)
          << in;
    }
    if (WebBuild()) continue;  // no terminal front end
    const ProcessResult english = LnsIn({"LANG=C"}, {"run", "--ui=tty", "Ask.txt"}, "maybe\ny\n");
    const ProcessResult local = LnsIn(japanese, {"run", "--ui=tty", "Ask.txt"}, "maybe\ny\n");
    EXPECT_EQ(local.status, 0) << in << ": " << local.err;
    EXPECT_NE(english.out.find("Please answer y (yes) or n (no); Enter alone is yes.\n"),
              std::string::npos);
    EXPECT_NE(
        local.out.find("y（はい）か n（いいえ）で答えてください。Enter だけなら、はいです。\n"),
        std::string::npos)
        << in << ": " << local.out;
  }
}

}  // namespace
}  // namespace lns::testing
