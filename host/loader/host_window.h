// The host's main window as the module finds it: registered by class in the platform's
// window registry for as long as this object lives.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// "MSCFSMAIN" when the executable's base name selects the newer simulator (its fourth
// character is '2' or its first is 'C'), "FS98MAIN" otherwise: the class the module looks for.
std::string main_window_class(std::string_view executable_path);

class HostWindow {
public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    [[nodiscard]] const std::string& window_class() const { return class_; }

private:
    std::string class_;
    int token_ = 0;  // its address is the window handle the module receives
};

}  // namespace orvex
