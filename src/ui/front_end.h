// A front end: the dialog facility as one kind of user meets it, plus the
// error report that ends a failed run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lang/dialog_facility.h"

namespace lns {

class FrontEnd : public DialogFacility {
 public:
  /// Shows the report of a failed run to the user, after it has gone to
  /// standard error; front ends without a place of their own show nothing more.
  virtual void ShowErrorReport(const Text& caption, const std::string& report) {
    (void)caption;
    (void)report;
  }

  /// Shows, or brings up to date, a small window captioned `caption` that says
  /// the run is still going, how many lines it has run and offers a Stop
  /// button, and handles the events waiting for it. True once the user has
  /// pressed Stop. Front ends without windows of their own show nothing.
  virtual bool ShowStillRunning(const Text& caption, uint64_t lines_run) {
    (void)caption;
    (void)lines_run;
    return false;
  }

  /// Takes the still-running window away, when it is shown.
  virtual void HideStillRunning() {}

  /// Lets the user choose a script (or a text source) to run, in the
  /// platform's own file chooser titled `title`; its path as UTF-8, or
  /// nothing when the user cancelled. Only the desktop front ends have a
  /// chooser; the others return nothing at once.
  virtual std::optional<std::string> ChooseScript(const Text& title) {
    (void)title;
    return std::nullopt;
  }
};

}  // namespace lns
