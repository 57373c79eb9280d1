// The host's main window on Windows.
#include "host/seams/win32/hidden_main_window.h"

#include <windows.h>

#include "host/core/cockpit/host_error.h"
#include "host/seams/win32/system_error_text.h"

namespace orvex {

namespace {

// A hidden top-level window of the class the module looks for with FindWindowA. Nobody
// pumps its messages: it only has to exist, for the module's sound device to cooperate with.
class HiddenMainWindow final : public MainWindow {
public:
    explicit HiddenMainWindow(std::string_view window_class)
        : class_(window_class), instance_(GetModuleHandleA(nullptr)) {
        WNDCLASSA description{};
        description.lpfnWndProc = DefWindowProcA;
        description.hInstance = instance_;
        description.lpszClassName = class_.c_str();
        // A second cockpit in the process finds the class registered already.
        if (RegisterClassA(&description) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            throw HostError("main window class '" + class_ + "': cannot be registered (" +
                            system_error_text(GetLastError()) + ")");
        }
        window_ = CreateWindowExA(0, class_.c_str(), "Orvex panel", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, instance_, nullptr);
        if (window_ == nullptr) {
            const DWORD error = GetLastError();
            UnregisterClassA(class_.c_str(), instance_);
            throw HostError("main window of class '" + class_ + "': cannot be made (" +
                            system_error_text(error) + ")");
        }
    }
    ~HiddenMainWindow() override {
        DestroyWindow(window_);
        // Refused while another window of the class lives; the last one out unregisters it.
        UnregisterClassA(class_.c_str(), instance_);
    }

    const std::string& window_class() const override { return class_; }

private:
    std::string class_;
    HINSTANCE instance_;
    HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<MainWindow> make_hidden_main_window(std::string_view window_class) {
    return std::make_unique<HiddenMainWindow>(window_class);
}

}  // namespace orvex
