// What the command needs from the operating system beyond the standard
// library: its own name, its arguments, files named by UTF-8 paths and the
// standard streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lns {

/// The program's own base name, without directory and extension: the name it
/// was invoked as (`argv0`) on Unix, the running executable's file on Windows.
std::string ProgramBaseName(const char* argv0);

/// The program as its usage names it: lns on Unix; on Windows the
/// executable's own file (lns.exe, lnsc.exe, or the name it was given).
std::string CommandName();

/// The arguments after the program's own name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

/// Reads what standard input has, up to n bytes, as it comes (a message
/// must not wait for a full buffer); 0 at its end, and after a read error,
/// which is reported.
size_t ReadStandardInput(char* out, size_t n);

/// True when standard input has bytes that a read takes without waiting (or
/// its end): a pipe that holds some, or a file.
bool StandardInputWaiting();

/// The full path of the running program, as UTF-8.
std::string RunningProgramPath();

/// std::fopen for a UTF-8 path.
std::FILE* OpenFile(const std::string& path, const char* mode);

/// From now on SIGINT, SIGTERM and SIGHUP (where the system has them) remove
/// the file at `path` and end the program with status 128 plus the signal's
/// number; an empty path makes them remove nothing.
void RemoveFileOnSignal(const std::string& path);

/// True when `path` names the file that standard input reads (the same file,
/// not only the same name).
bool IsStandardInput(const std::string& path);

/// The code page of answers that standard input brings when none is named:
/// on Windows, when it is a pipe or a file (cmd's pipes are files under
/// Wine), the console's input code page (the system's OEM code page without
/// a console), in which cmd writes to pipes; "" elsewhere (UTF-8).
std::string RedirectedAnswersEncoding();

/// Whether an open file can be read again from an earlier offset: a file on
/// a disk, not a pipe, a terminal or a device.
bool CanReadAgain(std::FILE* file);

/// Goes to byte `offset` of a file that CanReadAgain; false when that fails.
bool SeekTo(std::FILE* file, uint64_t offset);

/// From now on SIGINT, SIGTERM and SIGHUP (on Windows, the console's Ctrl+C
/// and Ctrl+Break) ask the run to stop instead of ending the program; they also
/// wake a read that waits for an answer. A second one ends the program at once.
void StopOnSignals();

/// Makes the standard streams byte streams (no line-end translation) and, for
/// a desktop program started from a console, connects the ones that lead
/// nowhere to that console.
void PrepareStandardStreams();

/// True when the user sees what the program writes to standard error. On
/// Unix, when it is a terminal: a program started from the desktop writes to
/// the session's log or nowhere. On Windows, when it leads to a console or
/// where its starter redirected it: a program started from Explorer or a
/// shortcut has no standard error at all. Only after PrepareStandardStreams.
bool UserSeesStandardError();

/// Shows `report` in a box of the system's own when the user does not see
/// standard error and the system has such a box without a front end (on
/// Windows); elsewhere does nothing. For the reports that come before any
/// front end is chosen, such as a wrong command line.
void ShowUnseenReport(const std::string& report);

/// Where the message catalogues are read from: share/locale beside the
/// running program's bin directory (wherever the install was put), or
/// locale/ beside it in a build tree; empty where they are compiled in.
std::string MessageCatalogueDir();

}  // namespace lns
