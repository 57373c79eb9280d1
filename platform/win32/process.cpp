// The running executable's path and top-level windows on Windows: the system keeps the
// window registry, so registering a class makes a real, hidden window of it.
#include <windows.h>

#include <array>
#include <climits>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr size_t class_name_bytes = 256;  // a window class name has at most 256 characters
constexpr size_t registered_windows_max = 8;

struct RegisteredWindow {
    std::array<char, class_name_bytes + 1> class_name{};
    HWND window = nullptr;
};

// The windows this process registered, by class; the host's thread owns them.
std::array<RegisteredWindow, registered_windows_max> registered;

// The module (executable or DLL) this code is linked into, whose window classes these are.
HINSTANCE own_instance() {
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&own_instance), &module);
    return module;
}

RegisteredWindow* registered_window(const char* class_name) {
    for (RegisteredWindow& entry : registered) {
        if (entry.window != nullptr && std::strcmp(entry.class_name.data(), class_name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

void destroy(RegisteredWindow& entry) {
    DestroyWindow(entry.window);
    UnregisterClassA(entry.class_name.data(), own_instance());
    entry = RegisteredWindow{};
}

}  // namespace

extern "C" size_t platform_executable_path(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    const DWORD capacity = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    const DWORD length = GetModuleFileNameA(nullptr, buffer, capacity);
    // A full buffer means a cut path (older systems do not even terminate it): give none.
    if (length == 0 || length >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    buffer[length] = '\0';
    return length;
}

extern "C" void* platform_find_top_level_window(const char* class_name) {
    if (class_name == nullptr) return nullptr;
    return FindWindowA(class_name, nullptr);
}

extern "C" void platform_register_top_level_window(const char* class_name, void*) {
    // The window handed in stands for one on Linux; here the system makes the real one.
    if (class_name == nullptr) return;
    const size_t length = strnlen(class_name, class_name_bytes + 1);
    if (length == 0 || length > class_name_bytes) return;
    if (RegisteredWindow* old = registered_window(class_name)) destroy(*old);
    RegisteredWindow* slot = nullptr;
    for (RegisteredWindow& entry : registered) {
        if (entry.window == nullptr) {
            slot = &entry;
            break;
        }
    }
    if (slot == nullptr) return;

    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = own_instance();
    window_class.lpszClassName = class_name;
    if (RegisterClassExA(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return;
    }
    // Top-level (a message-only window is not found by class) and never shown.
    HWND window = CreateWindowExA(0, class_name, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  own_instance(), nullptr);
    if (window == nullptr) {
        UnregisterClassA(class_name, own_instance());
        return;
    }
    std::memcpy(slot->class_name.data(), class_name, length);
    slot->class_name[length] = '\0';
    slot->window = window;
}

extern "C" void platform_unregister_top_level_window(const char* class_name) {
    if (class_name == nullptr) return;
    if (RegisteredWindow* entry = registered_window(class_name)) destroy(*entry);
}
