// The module's own resources: real Windows resources of the module instance. The found and
// loaded handles are the system's HRSRC and HGLOBAL.
#include <windows.h>

#include "platform/platform.h"

namespace {

HMODULE module_of(void* module) { return static_cast<HMODULE>(module); }
HRSRC found_of(const PLATFORM_FOUND_RESOURCE* resource) {
    return reinterpret_cast<HRSRC>(const_cast<PLATFORM_FOUND_RESOURCE*>(resource));
}
HGLOBAL loaded_of(const PLATFORM_LOADED_RESOURCE* loaded) {
    return reinterpret_cast<HGLOBAL>(const_cast<PLATFORM_LOADED_RESOURCE*>(loaded));
}

}  // namespace

extern "C" const PLATFORM_FOUND_RESOURCE* platform_find_resource(void* module,
                                                                 const char* type_name,
                                                                 uint32_t id) {
    // A null module would search the executable, not the module: refuse it. Ids are
    // 16-bit; a larger one would be taken for a name pointer.
    if (module == nullptr || type_name == nullptr || id == 0 || id > 0xFFFF) return nullptr;
    return reinterpret_cast<const PLATFORM_FOUND_RESOURCE*>(
        FindResourceA(module_of(module), MAKEINTRESOURCEA(id), type_name));
}

extern "C" const PLATFORM_LOADED_RESOURCE* platform_load_resource(
    void* module, const PLATFORM_FOUND_RESOURCE* resource) {
    if (module == nullptr || resource == nullptr) return nullptr;
    return reinterpret_cast<const PLATFORM_LOADED_RESOURCE*>(
        LoadResource(module_of(module), found_of(resource)));
}

extern "C" const void* platform_lock_resource(const PLATFORM_LOADED_RESOURCE* loaded) {
    if (loaded == nullptr) return nullptr;
    return LockResource(loaded_of(loaded));
}

extern "C" uint32_t platform_resource_size(void* module, const PLATFORM_FOUND_RESOURCE* resource) {
    if (module == nullptr || resource == nullptr) return 0;
    return SizeofResource(module_of(module), found_of(resource));
}

extern "C" void platform_free_resource(const PLATFORM_LOADED_RESOURCE* loaded) {
    if (loaded == nullptr) return;
    FreeResource(loaded_of(loaded));
}
