// The desktop front end on Linux: the GTK module, found from the running lns
// binary's own place (beside it in a build tree, ../lib/lns in an install, wherever
// that install was put), opened with dlopen.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/messages.h"
#include "base/stop_request.h"
#include "cli/desktop_front_end.h"
#include "ui/gtk/gui_module.h"

namespace lns {

namespace {

namespace fs = std::filesystem;

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Where the module may be, in the order tried: the installed place first,
// then beside the binary.
std::vector<fs::path> ModuleCandidates() {
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) return {};
  return {(bin / ".." / "lib" / "lns" / kGuiModuleFile).lexically_normal(), bin / kGuiModuleFile};
}

}  // namespace

std::unique_ptr<FrontEnd> OpenDesktopFrontEnd(std::string& error) {
  // Without a display there is nothing to load GTK for.
  if (!HasDisplay()) {
    error = Format(Tr("cannot open a display ({1})"), Tr("DISPLAY is not set"));
    return nullptr;
  }
  std::string looked_in;
  for (const fs::path& path : ModuleCandidates()) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      looked_in += (looked_in.empty() ? "" : ", ") + path.string();
      continue;
    }
    // The module stays loaded until the process ends: the front end's code lives there.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      error = Format(Tr("cannot load the desktop front end: {1}"), dlerror());
      return nullptr;
    }
    auto open = reinterpret_cast<GuiFactory>(dlsym(module, kGuiFactorySymbol));
    if (!open) {
      error = Format(Tr("the desktop front end {1} does not fit this lns"), path.string());
      return nullptr;
    }
    std::unique_ptr<FrontEnd> front_end(open(&error, &requested_stop));
    return front_end;
  }
  error = looked_in.empty()
              ? Tr("cannot find the running lns (/proc/self/exe)")
              : Format(Tr("the desktop front end is not installed (looked for {1})"), looked_in);
  return nullptr;
}

bool DesktopExpected() {
  return HasDisplay() && !isatty(STDIN_FILENO);
}

}  // namespace lns
