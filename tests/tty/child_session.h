// Running the real lns binary with its standard input on a pipe or on a
// pseudo-terminal, for the terminal front end's end-to-end tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lns::testing {

/// Script file bytes (CP932 text records and the end record) for the lines.
std::string PackScript(const std::vector<std::u32string>& lines);

/// Writes `bytes` to `path`.
void WriteFile(const std::string& path, const std::string& bytes);

/// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

struct PipedRun {
  int status = -1;  // exit status; -1 when lns did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

/// Runs lns with `args`, standard input a pipe that carries `input` and then
/// ends, standard output and error files.
PipedRun RunPiped(const std::vector<std::string>& args, const std::string& input);

/// lns running on a pseudo-terminal of `columns` by 24 with TERM=xterm;
/// everything it writes there is collected as `screen`.
class PtySession {
 public:
  explicit PtySession(const std::vector<std::string>& args, int columns = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  /// Reads until one of `texts` appears after the last one found; false when
  /// lns ends (or a generous deadline passes, so a broken run cannot hang).
  bool WaitFor(const std::vector<std::string>& texts);

  /// Reads until lns has taken the terminal out of line mode to read keys one
  /// at a time, as line editing does; keys typed before that would meet the
  /// terminal's own line editing instead (a Ctrl-D there is lost). False when
  /// lns ends first.
  bool WaitForKeyReading();

  /// Gives the terminal a new width, as when its window is resized.
  void Resize(int columns);

  /// Types `keys` at the terminal.
  void Send(const std::string& keys);

  /// Reads the rest of the output and returns the exit status (-1 when lns
  /// did not exit normally).
  int Finish();

  /// All output so far, as the terminal received it.
  const std::string& screen() const { return screen_; }

 private:
  bool ReadSome(int wait_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string screen_;
  size_t seen_ = 0;  // WaitFor looks after this offset
};

}  // namespace lns::testing
