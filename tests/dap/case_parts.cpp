// case_parts CASE DIR: writes an end-to-end case's script file (DIR/Sample.LNS,
// when it has one) and its answers (DIR/answers.txt, empty when it has none),
// and prints its run options one per line, for the tests that run the case
// another way.
#include <cstdio>

#include "e2e/case_file.h"
#include "support/subprocess.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: case_parts CASE DIR\n");
    return 2;
  }
  const lns::testing::CaseFile c = lns::testing::ReadCaseFile(argv[1]);
  const std::string dir = argv[2];
  if (c.script_bytes) lns::testing::WriteFile(dir + "/Sample.LNS", *c.script_bytes);
  lns::testing::WriteFile(dir + "/answers.txt", c.answers.value_or(""));
  for (const std::string& arg : c.args) std::printf("%s\n", arg.c_str());
  return 0;
}
