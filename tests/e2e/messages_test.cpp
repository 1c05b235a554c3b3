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

// Runs lns through /usr/bin/env, so that the language comes from the settings a test passes and
// not from the shell that started the tests. A test writes small scripts into the scratch
// directory first, because the command lines name them relative to it. It then runs the same
// arguments with LANG=C and with each entry of JapaneseSettings(), and holds the output against
// literal texts in both languages. The web build is expected to give the English text under the
// Japanese settings too.
class Messages : public ScratchDirTest {
 protected:
  // Runs lns with `settings` as its whole locale environment.
  ProcessResult LnsIn(const std::vector<std::string>& settings, std::vector<std::string> args,
                      const std::string& input = {}) {
    // These three variables outrank LANG when the message language is chosen, so one left over
    // from the caller's shell would override the setting under test. LANG itself is not removed,
    // so `settings` must name it.
    std::vector<std::string> argv = {"/usr/bin/env", "-u", "LC_ALL",  "-u",
                                     "LC_MESSAGES",  "-u", "LANGUAGE"};
    // env takes its options first, then NAME=VALUE words, then the command. A setting placed after
    // the lns command would reach lns as an argument instead of changing its environment.
    argv.insert(argv.end(), settings.begin(), settings.end());
    for (const std::string& word : LnsCommand()) argv.push_back(word);
    argv.insert(argv.end(), args.begin(), args.end());
    std::string input_path;
    // The assignment inside the call sets the path and names the file to write in one step. With
    // empty input the path stays empty and no input.txt is written. Each call writes the file
    // anew, so a pair of English and Japanese runs gets the same text.
    if (!input.empty()) WriteFile(input_path = Path("input.txt"), input);
    return RunProcess(argv, dir_, input_path);
  }
};

// The Japanese settings to try: LANG alone when the locale is generated (and
// always under Wine, whose UI language follows it), and LANGUAGE, which glibc
// reads in any locale but C.
std::vector<std::vector<std::string>> JapaneseSettings() {
  // The result is never empty, so the loops over it run at least once: under Windows paths it
  // holds the LANG entry alone, elsewhere the LANGUAGE entry, preceded by the LANG one if that
  // locale exists.
  std::vector<std::vector<std::string>> settings;
  // Only a probe: newlocale returns null when the system lacks the locale, and it leaves the
  // locale of the test process unchanged. The object is freed at once, and afterwards the pointer
  // serves only as a yes or no.
  const locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", locale_t(nullptr));
  if (japanese) freelocale(japanese);
  if (japanese || WindowsPaths()) settings.push_back({"LANG=ja_JP.UTF-8"});
  // LANG has to be something other than plain C here, or glibc would ignore LANGUAGE. C.UTF-8
  // meets that without a generated Japanese locale and still gives UTF-8 output.
  if (!WindowsPaths()) settings.push_back({"LANG=C.UTF-8", "LANGUAGE=ja"});
  return settings;
}

TEST_F(Messages, WhatTheUserReadsFollowsTheLocaleAndTheTranscriptDoesNot) {
  WriteFile(Path("Bad.txt"), "A = 1\nB = A + x\n");
  WriteFile(Path("Jump.txt"), "Go to 2\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    // Passed to LnsIn, where an empty string means no input file. The first case reads its answers
    // from "-" and therefore passes a lone line end.
    std::string input;
    // Expected in both languages: 1 for reports, findings and the renumber warning, 2 for usage
    // errors.
    int status;
    bool on_stdout;  // else standard error
    // The whole text of the chosen stream, compared exactly, so the final line end and any extra
    // line count.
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
      {"check's full form and its count",
       {"check", "--format=full", "Bad.txt"},
       "",
       1,
       true,
       "Bad.txt:2:9: error: the second operand 'x' at character 9 is neither a variable A to D "
       "nor a digit (type mismatch)\n"
       "    2 | B = A + x\n"
       "      |         ^\n"
       "1 error\n",
       "Bad.txt:2:9: error: 9 文字目の第 2 被演算子 'x' は変数 A～D でも数字でもない "
       "(型の不一致)\n"
       "    2 | B = A + x\n"
       "      |         ^\n"
       "エラー 1 件\n"},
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
    // The last setting is the one that asks for Japanese ("LANGUAGE=ja" or "LANG=ja_JP.UTF-8"), so
    // it tells the two entries apart in failure messages.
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
      // Where the translated text goes to standard error, standard output must be identical in
      // both languages. The check cases are left out because their standard output is the
      // translated text itself.
      if (!c.on_stdout) {
        EXPECT_EQ(local.out, english.out) << c.what << ": the transcript in " << in;
      }
    }
    // A script that cannot be opened: the report with the system's reason is
    // the user's to read, the transcript's message stays English.
    const ProcessResult english = LnsIn({"LANG=C"}, {"run", "--ui=batch", "Missing.LNS"});
    const ProcessResult local = LnsIn(japanese, {"run", "--ui=batch", "Missing.LNS"});
    EXPECT_EQ(local.out, english.out) << in;
    // Equal output alone would also hold if both runs printed the same wrong thing, so the English
    // wording is pinned as well.
    EXPECT_NE(english.out.find(R"("message":"Missing: cannot open script file )"),
              std::string::npos)
        << english.out;
    if (!WebBuild()) {
      // rfind with position 0 tests for a prefix. The rest of the line, with the system's reason,
      // is left open.
      EXPECT_EQ(local.err.rfind("Missing: スクリプトファイルを開けません ", 0), 0) << local.err;
    }
  }
}

// check's findings in both languages, as a table of scripts: the notes that
// name the lines a scan paired, why a line can never run, what a box shows
// of other dialog languages' forms, the kinds of statement (in --list too);
// and lines that are right, which get nothing in either.
TEST_F(Messages, CheckFindingsInBothLanguages) {
  const struct {
    const char* what;
    // Columns in the findings count characters, not bytes: in "Msgbox 点数は C" the C is character 12
    // (7 + 3 + 1 + 1), though it is byte 18 in UTF-8.
    std::string script;
    bool list;
    // Both are empty for the script with nothing to report, which makes any output at all a
    // failure.
    std::string english, japanese;
  } cases[] = {
      {"a scan back that an End in the then-branch misleads", "If A = 3 Then\nEnd\nElse\nEnd If\n",
       false,
       "S.txt:2: warning: the If scans take this End line for the End If line of the block of "
       "line 1: they count every line that starts with 'En'\n"
       "S.txt:1: note: the block of this If line ends at the End line 2 for its scans\n"
       "S.txt:3: error: no If line above this Else: its backward scan runs off the start of the "
       "program (invalid selection)\n"
       "S.txt:1: note: the scan back from the Else at line 3 takes this If line for the start of "
       "a block nested in its own, which line 2 ends\n",
       "S.txt:2: warning: If の走査はこの End 行を 1 行目のブロックの End If 行とみなす: 'En' "
       "で始まる行はすべて数えられる\n"
       "S.txt:1: note: この If 行のブロックは、走査にとっては 2 行目の End 行で終わる\n"
       "S.txt:3: error: この Else の上に If 行がない: 後ろ向きの走査がプログラムの先頭を越える"
       "（無効な選択）\n"
       "S.txt:1: note: 3 行目の Else から戻る走査はこの If 行を、2 行目で終わる入れ子のブロック"
       "の始まりとみなして通り過ぎる\n"},
      {"a line that can never run, and why", "End\nMsgbox x\n", false,
       "S.txt:2: warning: this line can never run: the End at line 1 ends the run before it\n",
       "S.txt:2: warning: この行は決して実行されない: 1 行目の End がその前で実行を終える\n"},
      {"what other dialog languages write",
       "Msgbox 点数は C\nMsgbox\nA = InputBox(Your name?, Greeting, Taro)\n", false,
       "S.txt:1:12: warning: the box shows '点数は C' as it stands, with the letter C and not the "
       "value of C: only a message that is exactly one of the letters A to D shows a variable "
       "(show it in a box of its own: 'Msgbox C')\n"
       "S.txt:2: warning: the box is empty: the message is the line less its first 7 characters, "
       "and nothing follows them\n"
       "S.txt:3:24: warning: the text from the comma on, ', Greeting, Taro', is no argument but "
       "part of the prompt: the box shows 'Your name?, Greeting, Taro'; the prompt is the line "
       "less its first 13 characters and its last character\n",
       "S.txt:1:12: warning: ボックスには '点数は C' がそのまま表示され、C は変数 C の値ではなく"
       "文字のまま: 変数を表示するのはちょうど A～D のどれか 1 文字であるメッセージだけ（別の"
       "ボックスで表示する: 'Msgbox C'）\n"
       "S.txt:2: warning: ボックスは空になる: メッセージは行から先頭 7 文字を除いたもので、その後"
       "に何もない\n"
       "S.txt:3:24: warning: コンマから後の ', Greeting, Taro' は引数ではなくプロンプトの一部: "
       "ボックスには 'Your name?, Greeting, Taro' が表示される。プロンプトは行から先頭 13 文字と"
       "最後の 1 文字を除いたもの\n"},
      {"the kind a line runs as", "A = B C\nMsgbox Hello\n", true,
       "S.txt:1:7: warning: runs as arithmetic and stores nothing: character 7 'C' is none of the "
       "operators + - * /\n"
       "S.txt:1: note: runs as arithmetic\n"
       "S.txt:2: note: runs as message\n",
       "S.txt:1:7: warning: 算術として実行されるが何も格納しない: 7 文字目の 'C' は演算子 + - * / "
       "のどれでもない\n"
       "S.txt:1: note: 算術として実行される\n"
       "S.txt:2: note: メッセージとして実行される\n"},
      {"lines that are right",
       "Msgbox Hello\nA = InputBox(Your name?)\nMsgbox 点数:\nMsgbox A\nB = MsgBox(続けますか?, "
       "4)\n",
       false, "", ""},
  };
  for (const std::vector<std::string>& japanese : JapaneseSettings()) {
    const std::string in = japanese.back();
    for (const auto& c : cases) {
      // Every case reuses the name S.txt, which the expected texts contain, so the script must be
      // replaced before the two runs that read it.
      WriteFile(Path("S.txt"), c.script);
      std::vector<std::string> args = {"check"};
      if (c.list) args.push_back("--list");
      args.push_back("S.txt");
      EXPECT_EQ(LnsIn({"LANG=C"}, args).out, c.english) << c.what;
      EXPECT_EQ(LnsIn(japanese, args).out, WebBuild() ? c.english : c.japanese)
          << c.what << " in " << in;
    }
  }
}

TEST_F(Messages, TheHelpAndTheTerminalsHintInJapanese) {
  // The 4 makes this a yes/no question, the kind whose hint the terminal runs below look for.
  WriteFile(Path("Ask.txt"), "A = MsgBox(Go on?,4)\n");
  for (const std::vector<std::string>& japanese : JapaneseSettings()) {
    const std::string in = japanese.back();
    ProcessResult help = LnsIn(japanese, {"--help"});
    EXPECT_EQ(help.status, 0) << in;
    // Only the first line of the help is compared, so options can be added or reworded without
    // touching this test.
    EXPECT_EQ(help.out.substr(0, help.out.find('\n')),
              WebBuild()
                  ? "lns runs .LNS scripts: line-oriented scripts that talk to their user "
                    "through message, question and input dialogs."
                  : "lns は .LNS スクリプトを実行します。メッセージ、質問、入力のダイアログで"
                    "利用者と対話する、行単位のスクリプトです。")
        << in;
    if (!WebBuild()) {
      // The usage line shows the program under its file name, which has an extension on Windows.
      const std::string program = WindowsPaths() ? "lns.exe" : "lns";  // as its file is named
      EXPECT_NE(help.out.find("\n使い方: " + program + " [オプション] コマンド\n"),
                std::string::npos)
          << in;
    }
    if (WebBuild()) continue;  // no terminal front end
    // "maybe" is neither y nor n and brings up the hint; the "y" on the next line then answers the
    // question. --ui=tty is given explicitly, as the input comes from a file.
    const ProcessResult english = LnsIn({"LANG=C"}, {"run", "--ui=tty", "Ask.txt"}, "maybe\ny\n");
    const ProcessResult local = LnsIn(japanese, {"run", "--ui=tty", "Ask.txt"}, "maybe\ny\n");
    // A refused answer is asked again and does not count as an error, so the run still ends with
    // 0.
    EXPECT_EQ(local.status, 0) << in << ": " << local.err;
    EXPECT_NE(english.out.find("Please answer y (yes) or n (no); Enter alone is yes.\n"),
              std::string::npos);
    // The hint stands among the prompts on standard output, so it is searched for rather than
    // compared with the whole text.
    EXPECT_NE(
        local.out.find("y（はい）か n（いいえ）で答えてください。Enter だけなら、はいです。\n"),
        std::string::npos)
        << in << ": " << local.out;
  }
}

}  // namespace
}  // namespace lns::testing
