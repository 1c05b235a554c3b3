// Windows: .LNS files opened with lns.exe from Explorer, for the user alone.
// The association lives under HKEY_CURRENT_USER\Software\Classes, which needs
// no administrator: the extension names the type lns.script, whose open
// command runs lns.exe with the file, and lns.exe is listed among the
// programs that open .LNS files ("Open with").
#pragma once

#include <string>

namespace lns {

/// lns --register: associates .LNS files with lns.exe in this program's own
/// folder, for the current user; says so on standard output. The exit status.
int RegisterScriptFiles();

/// lns --unregister: removes that association (and only that); the exit status.
int UnregisterScriptFiles();

/// lns.exe started from Explorer under its own name with no script to run:
/// unless .LNS files already open with this program or the user said No
/// before, asks once in a box whether they should, and associates them on Yes
/// (a No is remembered under HKEY_CURRENT_USER\Software\lns).
void OfferScriptFiles();

}  // namespace lns
