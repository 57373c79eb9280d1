// How the host reaches a module file and what it carries: the platform's loader (dlopen
// on Linux, LoadLibrary on Windows) and its resource reader, behind interfaces that the
// cockpit core uses without knowing which platform it runs on. The loader also makes the
// main window that loaded modules look for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/core/module_file/module_resources.h"
#include "host/seams/interfaces/main_window.h"

namespace orvex {

// A module's resources as the platform keeps them (an exported directory on Linux, PE
// resources on Windows). The bytes stay the module's for as long as it is loaded.
class ResourceReader {
public:
    ResourceReader() = default;
    virtual ~ResourceReader() = default;
    ResourceReader(const ResourceReader&) = delete;
    ResourceReader& operator=(const ResourceReader&) = delete;

    // Every resource, in the platform's order. Throws HostError for a malformed entry.
    [[nodiscard]] virtual std::vector<ModuleResource> list() const = 0;
    // The first resource of that numeric type and id.
    [[nodiscard]] virtual std::optional<ModuleResource> find(uint32_t type_id,
                                                             uint32_t id) const = 0;
    // Says the host has read these bytes of a resource and keeps what it made of them: the
    // memory they lie in may go back to the system, to be read from the module file again
    // if they are. They stay valid. Bytes outside the module's read-only image are left be.
    virtual void release(std::span<const std::byte> bytes) const { (void)bytes; }
};

// One loaded module file; unloaded when destroyed.
class ModuleLibrary {
public:
    ModuleLibrary() = default;
    virtual ~ModuleLibrary() = default;
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // An exported data symbol's address, or null.
    [[nodiscard]] virtual void* symbol(const char* name) const = 0;
    // The module's instance handle, as its gauges receive it.
    [[nodiscard]] virtual void* handle() const = 0;
    [[nodiscard]] virtual const ResourceReader& resources() const = 0;
};

class ModuleLoader {
public:
    ModuleLoader() = default;
    virtual ~ModuleLoader() = default;
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Loads an existing regular file; throws HostError naming it when the platform
    // cannot load it.
    [[nodiscard]] virtual std::unique_ptr<ModuleLibrary> open(
        const std::filesystem::path& path) = 0;
    // Whether it loads Windows modules (32-bit DLLs), as Windows does; else it loads the
    // modules built for this system.
    [[nodiscard]] virtual bool takes_windows_modules() const = 0;
    // The host's main window of that class, where the modules' window lookup finds it.
    // Throws HostError when the platform cannot make it.
    [[nodiscard]] virtual std::unique_ptr<MainWindow> open_main_window(
        std::string_view window_class) = 0;
};

}  // namespace orvex
