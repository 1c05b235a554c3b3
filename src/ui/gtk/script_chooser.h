// The file chooser through which a desktop run without a script gets one.
#pragma once

#include <optional>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace lns {

/// GTK's file chooser, titled `title` (UTF-8), showing scripts and text
/// sources in the current directory, at a size that fits the screen; the
/// chosen file's path, or nothing when cancelled.
std::optional<std::string> ChooseScriptFile(GtkWindow* owner, const std::string& title);

}  // namespace lns
