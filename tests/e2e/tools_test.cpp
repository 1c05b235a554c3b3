// lns pack, unpack and check as a user meets them, through the real binary:
// refusals that leave OUT alone, round trips of every script the project
// has, and check's errors against what the runner does with the same lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/codec.h"
#include "e2e/case_file.h"
#include "e2e/scratch_dir_test.h"
#include "lang/script_file.h"
#include "support/subprocess.h"

namespace lns::testing {
namespace {

namespace fs = std::filesystem;

// Each test starts in an empty directory of its own, so short names such as s.txt and s.LNS can be
// used again in every test. Inside one test the files stay from case to case until they are
// written over.
class Tools : public ScratchDirTest {};

// Builds the expected bytes of a whole script: one text record for each string, then the End!
// record. An empty list therefore gives a script that holds just the end record, which is also
// what packing an empty text must produce.
std::string Records(const std::vector<std::string>& record_texts) {
  std::string bytes;
  for (const std::string& t : record_texts) bytes += TextRecord(t);
  return bytes + TextRecord("End!");
}

// Each text is packed twice, once to the default output, where s.txt becomes s.LNS, and once to
// standard output with -o -. Both must give the same bytes. A carriage return is dropped only
// right before a line feed or not kept at all in the expected script; one inside a line is content
// and stays.
TEST_F(Tools, PackWritesOneRecordPerLine) {
  const struct {
    const char* what;
    std::string text;
    std::string script;
  } cases[] = {
      {"line feeds", "Msgbox a\nA = 1\n", Records({"Msgbox a", "A = 1"})},
      {"carriage returns dropped, last line without line feed", "Msgbox a\r\n\r\nA = 1",
       Records({"Msgbox a", "", "A = 1"})},
      {"empty text", "", Records({})},
      {"characters in the code page", "Msgbox \xE6\x97\xA5\xE6\x9C\xAC\n",
       Records({"Msgbox \x93\xFA\x96\x7B"})},
      {"a byte-order mark at the start", "\xEF\xBB\xBFMsgbox a\n", Records({"Msgbox a"})},
      {"a carriage return inside a line stays", "A = x\ry\n", Records({"A = x\ry"})},
  };
  for (const auto& c : cases) {
    WriteFile(Path("s.txt"), c.text);
    const ProcessResult r = Lns({"pack", "s.txt"});
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(ReadFile(Path("s.LNS")), c.script) << c.what;
    EXPECT_EQ(Lns({"pack", "-o", "-", "s.txt"}).out, c.script) << c.what;
  }
}

TEST_F(Tools, PackRefusesAndLeavesOutUntouched) {
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"not in the code page", "Msgbox ok\nMsgbox caf\xC3\xA9\n",
       "s.txt:2: error: U+00E9 at column 11 cannot be encoded in CP932\n"},
      {"the end record's text", "Msgbox a\nEnd!\n",
       "s.txt:2: error: a line that is exactly End! would end the script here\n"},
      {"invalid UTF-8", "Msgbox \xFF\n", "s.txt:1: error: invalid UTF-8 at column 8\n"},
      {"a carriage return left at a line's end", "Msgbox a\r\r\nMsgbox b\r\n",
       "s.txt:1: error: the line ends in a carriage return, which unpacking would not give back\n"},
      {"a line too long for its record", "A = " + std::string(65532, 'x') + "\n",
       "s.txt:1: error: the line takes 65536 bytes in CP932, more than a record holds (65535)\n"},
      {"too many lines", std::string(32768, '\n'),
       "s.txt:32768: error: the text has 32768 lines, more than a script holds (32767)\n"},
  };
  for (const auto& c : cases) {
    WriteFile(Path("s.txt"), c.text);
    // These bytes stand for an earlier good output. They must still be there after the refusal,
    // and the list of files shows that no temporary or half-written file stays behind either.
    WriteFile(Path("s.LNS"), "old contents");
    const ProcessResult r = Lns({"pack", "s.txt"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.error) << c.what;
    EXPECT_EQ(ReadFile(Path("s.LNS")), "old contents") << c.what;
    EXPECT_EQ(Files(), (std::set<std::string>{"s.txt", "s.LNS"})) << c.what;
  }
  // The longest line and the most lines that fit are taken.
  WriteFile(Path("s.txt"), "A = " + std::string(65531, 'x') + "\n");
  // 4 + 65531 is 65535 bytes, exactly what a record holds. Together with the refused case one byte
  // longer this pins the limit from both sides.
  EXPECT_EQ(Lns({"pack", "s.txt"}).status, 0);
  WriteFile(Path("s.txt"), std::string(32767, '\n'));
  // 32767 empty lines are the most a script holds; one more is refused above.
  EXPECT_EQ(Lns({"pack", "s.txt"}).status, 0);
}

// The default output name ends in .LNS, so for an input s.LNS it is the input itself. That counts
// as a usage error with status 2, not as a refused text with status 1, and the input must keep its
// bytes.
TEST_F(Tools, PackWillNotWriteOverItsInput) {
  WriteFile(Path("s.LNS"), "Msgbox a\n");
  const ProcessResult r = Lns({"pack", "s.LNS"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ReadFile(Path("s.LNS")), "Msgbox a\n");
}

// Unpacking goes on past what it complains about: the text still goes to standard output, while
// the complaint goes to standard error and the status is 1. The offset 12 in the last two cases is
// the size of the first record, 4 bytes of header and the 8 of "Msgbox a". Strings with NUL bytes
// are built with an explicit length, since a plain literal would end at the first NUL.
TEST_F(Tools, UnpackReportsWhatWouldNotComeBack) {
  const struct {
    const char* what;
    std::string script;
    std::string out;
    std::string err;
  } cases[] = {
      {"a line feed inside a line", Records({"A = 1", "Msgbox a\nb"}), "A = 1\nMsgbox a\nb\n",
       "s.LNS:2: error: the line contains a line feed\n"},
      {"a carriage return at the end", Records({"Msgbox a\r"}), "Msgbox a\r\n",
       "s.LNS:1: error: the line ends in a carriage return\n"},
      {"an invalid byte sequence", Records({"Msgbox \xFF"}), "Msgbox \xEF\xBF\xBD\n",
       "s.LNS:1: error: invalid byte sequence in CP932 at column 8\n"},
      {"a number record", std::string("\x02\x00\x05\x00", 4) + Records({}), "5\n",
       "s.LNS:1: error: the record is not a text record; packing writes its text form as text\n"},
      {"bytes after the end record", Records({"Msgbox a"}) + "xyz", "Msgbox a\n",
       "s.LNS: error: 3 bytes after the end record are not kept\n"},
      {"a truncated file", TextRecord("Msgbox a") + "\x08", "Msgbox a\n",
       "s.LNS: error: truncated: truncated script file (the file ends inside the record at byte "
       "offset 12)\n"},
      {"a bad record", TextRecord("Msgbox a") + std::string("\x09\x00", 2), "Msgbox a\n",
       "s.LNS: error: bad-record: bad record (type code 9) at byte offset 12\n"},
  };
  // The expected output of a damaged file holds the lines before the damage, so a reader can still
  // rescue them.
  for (const auto& c : cases) {
    WriteFile(Path("s.LNS"), c.script);
    const ProcessResult r = Lns({"unpack", "s.LNS"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
  const ProcessResult missing = Lns({"unpack", "none.LNS"});
  EXPECT_EQ(missing.status, 1);
  // Only the start of the message is compared, because the reason after cannot-open: is not fixed
  // here.
  EXPECT_EQ(missing.err.rfind("none.LNS: error: cannot-open: ", 0), 0u) << missing.err;
}

// The bytes C3 A9 are one character in UTF-8 and come out unchanged when the option names that
// encoding. An empty record still gets its number, so the numbers stay equal to the script's line
// numbers. An unknown encoding name is a usage error with status 2.
TEST_F(Tools, UnpackNumbersLinesAndNamesTheEncoding) {
  WriteFile(Path("s.LNS"), Records({"Msgbox \xC3\xA9", "", "End"}));
  ProcessResult r = Lns({"unpack", "--numbered", "--encoding=UTF-8", "s.LNS"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1: Msgbox \xC3\xA9\n2: \n3: End\n");
  r = Lns({"unpack", "--encoding=NO-SUCH-CODE-PAGE", "s.LNS"});
  EXPECT_EQ(r.status, 2);
}

// A warning alone leaves the status at 0, an error in one of several files makes it 1, and a file
// without findings prints nothing unless --list is given. In warn.LNS the value ends at character
// 6, so the warning points at column 7, the first blank after it. In the --list output an error
// comes before the note for the same line.
TEST_F(Tools, CheckStatusAndLoadErrors) {
  WriteFile(Path("good.LNS"), Records({"Msgbox a", "End"}));
  WriteFile(Path("warn.LNS"), Records({"Msgbox a", "A = Hi  "}));
  WriteFile(Path("bad.LNS"), Records({"Msgbox a", "Do "}));
  // There is no end record here, just one record of 12 bytes, so loading fails and the message
  // names the file without a line number.
  WriteFile(Path("cut.LNS"), TextRecord("Msgbox a"));
  EXPECT_EQ(Lns({"check", "good.LNS"}).status, 0);
  ProcessResult r = Lns({"check", "warn.LNS", "good.LNS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "warn.LNS:2:7: warning: the blanks after the value shift it: the runner reads "
            "'  ', not 'Hi'\n");
  r = Lns({"check", "--list", "good.LNS", "bad.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "good.LNS:1: note: runs as message\n"
            "good.LNS:2: note: runs as End\n"
            "bad.LNS:1: note: runs as message\n"
            "bad.LNS:2: error: runs as a plain assignment, and its text without blanks at the "
            "ends is shorter than 4 characters (invalid argument) (the blanks around 'Do' make it "
            "no Do line)\n"
            "bad.LNS:2: note: runs as plain assignment\n");
  r = Lns({"check", "cut.LNS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "cut.LNS: error: truncated: truncated script file (the file ends at byte "
            "offset 12 without the end record)\n");
}

// The forms of the findings through a pipe: one line each unless --format
// asks for the full form, which shows each line with a caret under its
// column and ends with a count; colours only when asked for; --werror.
TEST_F(Tools, CheckFormsColoursAndWerror) {
  WriteFile(Path("Bad.txt"), "A = Hi  \nB = A + x\nEnd\n");
  WriteFile(Path("Warn.txt"), "Msgbox A six!\n");
  WriteFile(Path("Good.txt"), "Msgbox Hello\n");
  WriteFile(Path("Scan.txt"), "Msgbox a\nDo\nExit Do\nDo\nLoop\n");
  WriteFile(Path("Cut.LNS"), TextRecord("Msgbox a"));
  const std::string warning =
      "Bad.txt:1:7: warning: the blanks after the value shift it: the runner reads '  ', not "
      "'Hi'\n";
  const std::string error =
      "Bad.txt:2:9: error: the second operand 'x' at character 9 is neither a variable A to D "
      "nor a digit (type mismatch)\n";
  // The prefix "Warn.txt:1:8: warning: " is 23 characters long. The colour case cuts it off with
  // substr(23) and puts the same prefix back with escape codes around its parts, so a change to
  // the file name or the position must change that number too.
  const std::string letter =
      "Warn.txt:1:8: warning: the message 'A six!' is shown as it stands: only a text that is "
      "exactly one of the letters A to D shows the value of a variable\n";
  // The gutter "    1 | " is 8 characters wide, so the caret for column 7 stands at character 15
  // of its line. The count at the end is not part of this string, because it covers all the files
  // of a run and each case adds its own.
  const std::string full_bad = warning +
                               "    1 | A = Hi  \n"
                               "      |       ^\n" +
                               error +
                               "    2 | B = A + x\n"
                               "      |         ^\n";
  const std::string cut =
      "Cut.LNS: error: truncated: truncated script file (the file ends at byte offset 12 without "
      "the end record)\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string out;
    int status;
  } cases[] = {
      {"short in a pipe", {"check", "Bad.txt"}, warning + error, 1},
      {"short asked for",
       {"check", "--format=short", "--color=auto", "Bad.txt"},
       warning + error,
       1},
      {"full", {"check", "--format=full", "Bad.txt"}, full_bad + "1 error, 1 warning\n", 1},
      {"full over two files, counted together",
       {"check", "--format=full", "Bad.txt", "Warn.txt", "Good.txt"},
       full_bad + letter +
           "    1 | Msgbox A six!\n"
           "      |        ^\n"
           "1 error, 2 warnings\n",
       1},
      {"full: a file that does not load has no line to show",
       {"check", "--format=full", "Cut.LNS"},
       cut + "1 error\n",
       1},
      {"full with --list: a note is shown and not counted",
       {"check", "--format=full", "--list", "Good.txt"},
       "Good.txt:1: note: runs as message\n"
       "    1 | Msgbox Hello\n",
       0},
      {"full and nothing found: nothing at all", {"check", "--format=full", "Good.txt"}, "", 0},
      {"full: a note shows the line it is about, and is not counted",
       {"check", "--format=full", "Scan.txt"},
       "Scan.txt:3: error: no Loop line below closes this Exit Do: its scan runs off the end of "
       "the program (invalid selection)\n"
       "    3 | Exit Do\n"
       "Scan.txt:5: note: the scan of the Exit Do at line 3 takes this Loop line for the end of "
       "the loop of line 4, nested in its own\n"
       "    5 | Loop\n"
       "1 error\n",
       1},
      {"colours asked for",
       {"check", "--color=always", "Warn.txt"},
       "\033[1mWarn.txt:1:8:\033[0m \033[1;35mwarning:\033[0m " + letter.substr(23),
       0},
      {"colours refused",
       {"check", "--color=never", "--format=full", "Warn.txt"},
       letter + "    1 | Msgbox A six!\n      |        ^\n1 warning\n",
       0},
      {"a warning alone passes", {"check", "Warn.txt"}, letter, 0},
      {"--werror: a warning fails", {"check", "--werror", "Warn.txt"}, letter, 1},
      {"--werror and nothing found", {"check", "--werror", "Good.txt"}, "", 0},
  };
  // Findings go to standard output, so that is what is compared; standard error is only shown when
  // the status is wrong. Note that --werror changes the status and not the wording: the line still
  // says warning.
  for (const auto& c : cases) {
    const ProcessResult r = Lns(c.args);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
  }
  const ProcessResult wrong = Lns({"check", "--color=sometimes", "Good.txt"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, "lns: --color: 'sometimes' is not one of auto, always, never\n");
}

// ---- Over the project's own scripts: the examples and the end-to-end cases ----

struct Fixture {
  std::string name;
  std::string bytes;
  std::vector<std::string> run_args;  // the case's run options
  // Without a value the run gets no --answers option at all, which differs from passing an empty
  // answers file.
  std::optional<std::string> answers;
  // Used for unpack, pack and check, and it must agree with the --encoding option in run_args, if
  // there is one; otherwise this default holds.
  std::string encoding = "CP932";
};

// Gathers the scripts of both directories. Files with other extensions are skipped, and so are
// cases that carry no script bytes.
std::vector<Fixture> ProjectScripts() {
  std::vector<Fixture> all;
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(E2E_CASE_DIR)) paths.push_back(e.path());
  for (const auto& e : fs::directory_iterator(EXAMPLES_DIR)) paths.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes the tests visit the scripts in the same
  // order on each run.
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    Fixture f;
    f.name = path.filename().string();
    if (path.extension() == ".LNS") {
      f.bytes = ReadFile(path.string());
    } else if (path.extension() == ".case") {
      const CaseFile c = ReadCaseFile(path.string());
      if (!c.script_bytes) continue;
      f.bytes = *c.script_bytes;
      f.run_args = c.args;
      f.answers = c.answers;
      for (const std::string& a : c.args) {
        // The prefix "--encoding=" is 11 characters long, so "--encoding=UTF-8" gives "UTF-8".
        if (a.rfind("--encoding=", 0) == 0) f.encoding = a.substr(11);
      }
    } else {
      continue;
    }
    all.push_back(std::move(f));
  }
  return all;
}

// Status 0 from unpack is a promise that packing the text gives back the same bytes, and status 1
// says that it does not. Both directions are checked, which is why the text is packed even after
// unpack has complained.
TEST_F(Tools, UnpackThenPackGivesBackEveryProjectScript) {
  int round_trips = 0;
  for (const Fixture& f : ProjectScripts()) {
    WriteFile(Path("s.LNS"), f.bytes);
    const std::string encoding = "--encoding=" + f.encoding;
    const ProcessResult unpacked = Lns({"unpack", encoding, "s.LNS"});
    WriteFile(Path("s.txt"), unpacked.out);
    const ProcessResult packed = Lns({"pack", encoding, "-o", "-", "s.txt"});
    if (unpacked.status == 0) {
      EXPECT_EQ(packed.status, 0) << f.name << ": " << packed.err;
      EXPECT_EQ(packed.out, f.bytes) << f.name;
      ++round_trips;
    } else {
      // A complaint must be well founded: the text really does not come back.
      EXPECT_EQ(unpacked.status, 1) << f.name;
      EXPECT_NE(unpacked.err.find(": error: "), std::string::npos) << f.name;
      EXPECT_FALSE(packed.status == 0 && packed.out == f.bytes) << f.name << ": " << unpacked.err;
    }
    // A script that stands in a .LNS file of its own must unpack without complaint; only those
    // inside .case files may be damaged on purpose. The size test comes first because substr would
    // throw if the subtraction wrapped around for a shorter name.
    if (f.name.size() > 4 && f.name.substr(f.name.size() - 4) == ".LNS") {
      EXPECT_EQ(unpacked.status, 0) << f.name << ": " << unpacked.err;
    }
  }
  // Keeps the test from passing because the directories were empty or almost every script took the
  // other branch.
  EXPECT_GT(round_trips, 50);
}

// What a traced batch run did: the lines that ran, and where it stopped.
struct RunRecord {
  std::set<int> ran;
  std::string error;  // the token, empty when the run did not end with an error
  // Script lines count from 1, so 0 means that no line is to blame: the run ended without an
  // error, or its error names no line.
  int error_line = 0;
};

// Reads one JSON object per line. A record with a line number counts as a line that ran, except
// the end record, whose line number tells where the run stopped. Text that is not JSON makes parse
// throw, which fails the test.
RunRecord ParseTranscript(const std::string& transcript) {
  RunRecord run;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json record = nlohmann::json::parse(line);
    if (record.contains("line") && !record.contains("end"))
      run.ran.insert(record["line"].get<int>());
    if (record.value("end", "") == "error") {
      run.error = record["error"].get<std::string>();
      run.error_line = record.value("line", 0);
    }
  }
  return run;
}

// The lines of the script for which check reports an error.
std::set<int> CheckErrors(const std::string& out, const std::string& file) {
  std::set<int> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.find(": error: ") == std::string::npos) continue;
    if (line.rfind(file + ":", 0) != 0) continue;
    const std::string rest = line.substr(file.size() + 1);
    // The cast matters because isdigit is undefined for negative values, which a char can have for
    // bytes above 7F.
    if (!rest.empty() && isdigit(static_cast<unsigned char>(rest[0])))
      lines.insert(std::stoi(rest));
  }
  return lines;
}

// Check says a line has an error exactly when running it stops the run. For
// each project script run as its case runs it: a line with an error that ran
// is the line the run stopped at, and the line the run stopped at has an
// error, unless its failure came from the answers, the step limit or the
// values of the moment (the same line after all variables were set to 1, or
// to 0, runs through).
TEST_F(Tools, CheckErrorsAreExactlyTheLinesThatStopTheRun) {
  int stopped_lines = 0;
  for (const Fixture& f : ProjectScripts()) {
    WriteFile(Path("s.LNS"), f.bytes);
    // Tracing supplies the lines that ran, and the step limit ends scripts that loop for ever. The
    // case's own forms of these options are filtered out below so that they cannot override these.
    std::vector<std::string> run = {"run", "--ui=batch", "--trace", "--max-steps=20000"};
    for (const std::string& a : f.run_args) {
      if (a != "--trace" && a.rfind("--max-steps", 0) != 0 && a.rfind("--ui", 0) != 0) {
        run.push_back(a);
      }
    }
    if (f.answers) {
      WriteFile(Path("answers.txt"), *f.answers);
      run.push_back("--answers=answers.txt");
    }
    run.push_back("s.LNS");
    const RunRecord record = ParseTranscript(Lns(run).out);
    const ProcessResult checked = Lns({"check", "--encoding=" + f.encoding, "s.LNS"});
    const std::set<int> errors = CheckErrors(checked.out, "s.LNS");

    // Only reported lines that were reached can be judged. If such a line ran, the run must have
    // stopped right there; a reported line that was never reached proves nothing either way.
    for (int line : errors) {
      if (record.ran.count(line)) {
        EXPECT_EQ(record.error_line, line) << f.name << ": line " << line << " ran on";
      }
    }
    if (record.error_line == 0) continue;
    if (record.error == "no-answer" || record.error == "bad-answer" ||
        record.error == "step-limit") {
      continue;
    }
    // Counted before looking at what check reported, so the total at the end covers both reported
    // and unreported stops.
    ++stopped_lines;
    if (errors.count(record.error_line)) continue;
    // Not reported: the failure must depend on the values of the moment.
    WriteFile(Path("s.txt"), Lns({"unpack", "--encoding=" + f.encoding, "s.LNS"}).out);
    const std::vector<std::string> lines = [&] {
      std::vector<std::string> all;
      std::istringstream in(ReadFile(Path("s.txt")));
      for (std::string l; std::getline(in, l);) all.push_back(l);
      return all;
    }();
    bool passes_somewhere = false;
    // Builds a five-line script, for example A = 1, B = 1, C = 1, D = 1 and then the line that
    // failed. Ending with status 0 for either value is enough: it shows that the line can run, so
    // check was right not to report it.
    for (const char* fill : {"1", "0"}) {
      std::string alone;
      for (const char* v : {"A", "B", "C", "D"}) alone += std::string(v) + " = " + fill + "\n";
      alone += lines.at(size_t(record.error_line - 1)) + "\n";
      WriteFile(Path("alone.txt"), alone);
      Lns({"pack", "--encoding=" + f.encoding, "alone.txt"});
      passes_somewhere |=
          Lns({"run", "--ui=batch", "--encoding=" + f.encoding, "alone.LNS"}).status == 0;
    }
    EXPECT_TRUE(passes_somewhere) << f.name << ": line " << record.error_line
                                  << " stopped the run, check reported nothing\n"
                                  << checked.out;
  }
  // Without enough scripts that really stop at a line, the comparison above would prove little.
  EXPECT_GT(stopped_lines, 15);
}

// On a text source check finds what it finds on the script file that packing
// the text makes, line for line, naming the text: so its errors too are
// exactly the lines that stop the run.
TEST_F(Tools, CheckOnATextFindsWhatItFindsOnItsScriptFile) {
  int texts = 0;
  for (const Fixture& f : ProjectScripts()) {
    WriteFile(Path("s.LNS"), f.bytes);
    const ProcessResult text = Lns({"unpack", "--encoding=" + f.encoding, "s.LNS"});
    // Unpack has complained, so the text would pack to a different script and the two checks could
    // rightly differ.
    if (text.status != 0) continue;  // no text packs back to this file
    ++texts;
    WriteFile(Path("s.txt"), text.out);
    for (const bool list : {false, true}) {
      std::vector<std::string> check = {"check", "--encoding=" + f.encoding};
      if (list) check.push_back("--list");
      const auto checked = [&](const std::string& file) {
        std::vector<std::string> args = check;
        args.push_back(file);
        return Lns(args);
      };
      const ProcessResult script = checked("s.LNS"), source = checked("s.txt");
      std::string expected = script.out;
      // Both names have 6 characters with the colon, so replacing one by the other leaves later
      // positions where they were. The search goes on from the last match and ends, since the new
      // name does not contain the old one.
      for (size_t at = 0; (at = expected.find("s.LNS:", at)) != std::string::npos;) {
        expected.replace(at, 6, "s.txt:");
      }
      EXPECT_EQ(source.out, expected) << f.name;
      EXPECT_EQ(source.status, script.status) << f.name;
    }
  }
  // Makes sure that enough scripts were compared and not skipped for having no faithful text.
  EXPECT_GT(texts, 60);
}

}  // namespace
}  // namespace lns::testing
