// The contract between lns and its loadable desktop front end: the module's
// file name and the one function it exports.
#pragma once

#include <atomic>
#include <string>

#include "ui/front_end.h"

namespace lns {

/// The module's file name, next to the lns binary or in the installed module directory.
inline constexpr const char* kGuiModuleFile = "lns-gtk.so";

/// The exported factory's name. The number changes whenever FrontEnd or the
/// factory's signature does, so that a stale module is refused, not misused.
inline constexpr const char* kGuiFactorySymbol = "lns_open_gtk_front_end_v4";

/// Opens the display and returns a new front end (owned by the caller), or
/// nullptr with `error` saying why, when no display can be opened. A box
/// that is open when `stop` becomes nonzero (a signal asks the run to stop)
/// closes at once, answered as when it is closed; the user's own stop in a
/// box (its Stop script button, Ctrl+Q) sets `stop` to SIGINT, as Ctrl+C does.
using GuiFactory = FrontEnd* (*)(std::string* error, std::atomic<int>* stop);

}  // namespace lns
