// The program's entry point.
#include "cli/command_line.h"

int main(int argc, char** argv) {
  return lns::CloseStandardOutput(lns::RunCommandLine(argc, argv));
}
