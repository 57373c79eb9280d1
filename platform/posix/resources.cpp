// The module's own resources on Linux: the directory it exports as ResourceDirectory,
// looked up through the host's dlopen handle of the module.
#include <dlfcn.h>

#include <string_view>

#include "platform/platform.h"
#include "platform/posix/resource_directory.h"
#include "platform/posix/resource_tracking.h"

namespace {

thread_local uint32_t last_found_id = 0;

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Resource type names compare as upper case, as on Windows.
bool same_type_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

const MODULE_RESOURCE* entry_of(const PLATFORM_FOUND_RESOURCE* resource) {
    return reinterpret_cast<const MODULE_RESOURCE*>(resource);
}

}  // namespace

namespace orvex::platform {

uint32_t last_found_resource_id() { return last_found_id; }

}  // namespace orvex::platform

extern "C" const PLATFORM_FOUND_RESOURCE* platform_find_resource(void* module,
                                                                 const char* type_name,
                                                                 uint32_t id) {
    if (module == nullptr || type_name == nullptr) return nullptr;
    const auto* directory =
        static_cast<const MODULE_RESOURCE_DIRECTORY*>(dlsym(module, "ResourceDirectory"));
    if (directory == nullptr || directory->entries == nullptr) return nullptr;
    for (uint32_t i = 0; i < directory->count; ++i) {
        const MODULE_RESOURCE& entry = directory->entries[i];
        if (entry.id != id || entry.type_name == nullptr) continue;
        if (!same_type_name(entry.type_name, type_name)) continue;
        if (entry.bytes == nullptr && entry.size != 0) continue;
        last_found_id = id;
        // The handle is the entry itself; only this file ever looks inside it.
        return reinterpret_cast<const PLATFORM_FOUND_RESOURCE*>(&entry);
    }
    return nullptr;
}

extern "C" const PLATFORM_LOADED_RESOURCE* platform_load_resource(
    void* module, const PLATFORM_FOUND_RESOURCE* resource) {
    if (module == nullptr || resource == nullptr) return nullptr;
    // The bytes are part of the loaded module: loading is naming them.
    return reinterpret_cast<const PLATFORM_LOADED_RESOURCE*>(resource);
}

extern "C" const void* platform_lock_resource(const PLATFORM_LOADED_RESOURCE* loaded) {
    if (loaded == nullptr) return nullptr;
    return entry_of(reinterpret_cast<const PLATFORM_FOUND_RESOURCE*>(loaded))->bytes;
}

extern "C" uint32_t platform_resource_size(void* module, const PLATFORM_FOUND_RESOURCE* resource) {
    if (module == nullptr || resource == nullptr) return 0;
    return entry_of(resource)->size;
}

extern "C" void platform_free_resource(const PLATFORM_LOADED_RESOURCE*) {
    // Nothing was copied: the bytes stay with the module until it unloads.
}
