// The host's main window, of the class the module's window lookup asks for.
#include "host/core/loader/host_window.h"

#include "platform/platform.h"

namespace orvex {

std::string main_window_class(std::string_view executable_path) {
    const size_t slash = executable_path.find_last_of("/\\:");
    std::string_view base =
        slash == std::string_view::npos ? executable_path : executable_path.substr(slash + 1);
    if (const size_t dot = base.rfind('.'); dot != std::string_view::npos)
        base = base.substr(0, dot);
    const bool newer = (base.size() > 3 && base[3] == '2') || (!base.empty() && base[0] == 'C');
    return newer ? "MSCFSMAIN" : "FS98MAIN";
}

HostWindow::HostWindow(ModuleLoader& loader) {
    char path[4096];
    window_ = loader.open_main_window(
        main_window_class(platform_executable_path(path, sizeof path) > 0 ? path : ""));
}

}  // namespace orvex
