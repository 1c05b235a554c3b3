// pack_lines TEXT OUT: writes the script file OUT from the UTF-8 text file
// TEXT, one script line per text line (CP932), for the shell-driven tests.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/case_file.h"
#include "support/subprocess.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pack_lines TEXT OUT\n");
    return 2;
  }
  std::istringstream in(lns::testing::ReadFile(argv[1]));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  lns::testing::WriteFile(argv[2], lns::testing::PackLines(lines));
  return 0;
}
