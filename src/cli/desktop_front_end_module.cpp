// The desktop front end on Linux: the GTK module, found next to the lns
// binary (a build tree) or in the installed module directory, opened with dlopen.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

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

// Where the module may be, in the order tried.
std::vector<fs::path> ModuleCandidates() {
  std::vector<fs::path> found;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) found.push_back(self.parent_path() / kGuiModuleFile);
  found.push_back(fs::path(LNS_MODULE_DIR) / kGuiModuleFile);
  return found;
}

}  // namespace

std::unique_ptr<FrontEnd> OpenDesktopFrontEnd(std::string& error) {
  // Without a display there is nothing to load GTK for.
  if (!HasDisplay()) {
    error = "cannot open a display (DISPLAY is not set)";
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
      error = std::string("cannot load the desktop front end: ") + dlerror();
      return nullptr;
    }
    auto open = reinterpret_cast<GuiFactory>(dlsym(module, kGuiFactorySymbol));
    if (!open) {
      error = "the desktop front end " + path.string() + " does not fit this lns";
      return nullptr;
    }
    std::unique_ptr<FrontEnd> front_end(open(&error));
    return front_end;
  }
  error = "the desktop front end is not installed (looked for " + looked_in + ")";
  return nullptr;
}

}  // namespace lns
