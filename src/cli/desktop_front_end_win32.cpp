// The desktop front end on Windows: the system's own boxes, part of the
// program itself, so it always opens.
#include "cli/desktop_front_end.h"
#include "ui/win32/win32_dialogs.h"

namespace lns {

std::unique_ptr<FrontEnd> OpenDesktopFrontEnd(std::string&) {
  return std::make_unique<Win32Dialogs>();
}

bool DesktopExpected() {
  return true;
}

}  // namespace lns
