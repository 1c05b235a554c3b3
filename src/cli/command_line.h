// The whole command line of lns, callable in-process: the program's entry
// point hands its arguments here.
#pragma once

namespace lns {

/// Parses the arguments (argv[0] is the name the program was invoked as),
/// runs the command they name and returns its exit status. Returns normally
/// for every command line, also for --help, --version and usage errors.
int RunCommandLine(int argc, char** argv);

/// Closes standard output at the program's end; a failure to write what was
/// left in it turns `status` into 1, with a report on standard error.
int CloseStandardOutput(int status);

}  // namespace lns
