// What a box shows, read back from its widgets once it is on the screen, for
// tests that drive the desktop: with LNS_GTK_SHOWN=FILE in the environment,
// every box appends one JSON line to FILE when it is mapped.
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace lns {

/// The zero-width space that a box puts into a long run without blanks so
/// that it can wrap there; not part of the prompt, so reports leave it out.
inline constexpr const char* kBoxBreak = "\xE2\x80\x8B";

/// Arranges for the dialog's report when LNS_GTK_SHOWN is set; else does nothing.
void WatchShown(GtkWidget* dialog);

}  // namespace lns
