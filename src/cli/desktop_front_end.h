// The desktop front end, loaded only when a run chooses it, so that batch and
// terminal runs never load a GUI toolkit.
#pragma once

#include <memory>
#include <string>

#include "ui/front_end.h"

namespace lns {

/// Opens the display and the desktop front end; nullptr with `error` saying
/// why when there is no display or the front end is not installed.
std::unique_ptr<FrontEnd> OpenDesktopFrontEnd(std::string& error);

/// True when the user is at a desktop and not at a terminal (a display is
/// open and standard input is not a terminal): a terminal front end would show
/// nobody anything.
bool DesktopExpected();

}  // namespace lns
