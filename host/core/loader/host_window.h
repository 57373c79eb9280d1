// The host's main window as the module finds it: made through the platform's loader, of
// the class this executable's name selects, for as long as this object lives.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/seams/interfaces/module_library.h"

namespace orvex {

// "MSCFSMAIN" when the executable's base name selects the newer simulator (its fourth
// character is '2' or its first is 'C'), "FS98MAIN" otherwise: the class the module looks for.
std::string main_window_class(std::string_view executable_path);

class HostWindow {
public:
    explicit HostWindow(ModuleLoader& loader);

    [[nodiscard]] const std::string& window_class() const { return window_->window_class(); }

private:
    std::unique_ptr<MainWindow> window_;
};

}  // namespace orvex
