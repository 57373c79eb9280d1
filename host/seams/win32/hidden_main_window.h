// The host's main window on Windows: a real top-level window, never shown.
#pragma once

#include <memory>
#include <string_view>

#include "host/seams/interfaces/main_window.h"

namespace orvex {

// Registers the class (once per process) and makes the window. Throws HostError when
// Windows refuses either.
std::unique_ptr<MainWindow> make_hidden_main_window(std::string_view window_class);

}  // namespace orvex
