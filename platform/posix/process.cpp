// The running executable's path and the top-level window registry on Linux.
#include "platform/platform.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// The host registers its main window here; the module looks it up by class.
std::map<std::string, void*, std::less<>>& window_registry() {
    static std::map<std::string, void*, std::less<>> registry;
    return registry;
}

}  // namespace

extern "C" size_t platform_executable_path(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    const ssize_t length = readlink("/proc/self/exe", buffer, size);
    if (length <= 0 || static_cast<size_t>(length) >= size) {
        buffer[0] = '\0';
        return 0;  // unreadable, or truncated: a partial path would mislead
    }
    buffer[length] = '\0';
    return static_cast<size_t>(length);
}

extern "C" void* platform_find_top_level_window(const char* class_name) {
    if (class_name == nullptr) return nullptr;
    const auto& registry = window_registry();
    const auto found = registry.find(std::string_view(class_name));
    return found == registry.end() ? nullptr : found->second;
}

extern "C" void platform_register_top_level_window(const char* class_name, void* window) {
    if (class_name == nullptr) return;
    window_registry()[class_name] = window;
}

extern "C" void platform_unregister_top_level_window(const char* class_name) {
    if (class_name == nullptr) return;
    const auto found = window_registry().find(std::string_view(class_name));
    if (found != window_registry().end()) window_registry().erase(found);
}
