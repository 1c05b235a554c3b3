// The file chooser through which a desktop run without a script gets one.
#pragma once

#include <optional>
#include <string>

namespace lns {

/// The system's Open dialog, titled `title`, showing scripts and text
/// sources in the current directory; the chosen file's path, or nothing when
/// cancelled.
std::optional<std::wstring> ChooseScriptFile(const std::wstring& title);

}  // namespace lns
