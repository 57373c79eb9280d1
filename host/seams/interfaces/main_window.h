// The host's main window as the module looks for it: a top-level window of a class the
// module names (its sound device needs one). On Linux the platform library's registry
// holds it; on Windows it is a real, hidden window.
#pragma once

#include <string>

namespace orvex {

// Findable by its class for as long as it lives.
class MainWindow {
public:
    MainWindow() = default;
    virtual ~MainWindow() = default;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    [[nodiscard]] virtual const std::string& window_class() const = 0;
};

}  // namespace orvex
