// A front end: the dialog facility as one kind of user meets it, plus the
// error report that ends a failed run.
#pragma once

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
};

}  // namespace lns
