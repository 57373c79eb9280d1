// Loading a module with LoadLibrary: its data exports through GetProcAddress, its
// resources through the resource functions, as a classic panel host reads them.
#include <windows.h>

#include <bit>
#include <span>
#include <string>
#include <utility>

#include "host/core/cockpit/host_error.h"
#include "host/core/module_file/module_file.h"
#include "host/core/module_file/pe_file.h"
#include "host/seams/win32/hidden_main_window.h"
#include "host/seams/win32/system_error_text.h"
#include "host/seams/win32/win32_seams.h"

namespace orvex {

namespace {

// A resource type as the resource functions take it: a number, or a name ("WAVE").
struct ResourceType {
    uint32_t id = 0;
    std::string name;

    [[nodiscard]] LPCSTR key() const { return name.empty() ? MAKEINTRESOURCEA(id) : name.c_str(); }
};

struct ResourceKey {
    ResourceType type;
    uint32_t id = 0;
    WORD language = 0;
};

// The names the enumerations hand over live only during the call: copied at once.
BOOL CALLBACK collect_type(HMODULE, LPSTR type, LONG_PTR into) {
    auto& types = *reinterpret_cast<std::vector<ResourceType>*>(into);
    if (IS_INTRESOURCE(type)) {
        types.push_back({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(type)), {}});
    } else {
        types.push_back({0, type});
    }
    return TRUE;
}

// The host addresses resources by number; an entry named by text is none of its own.
BOOL CALLBACK collect_id(HMODULE, LPCSTR, LPSTR name, LONG_PTR into) {
    if (IS_INTRESOURCE(name)) {
        reinterpret_cast<std::vector<uint32_t>*>(into)->push_back(
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
    }
    return TRUE;
}

BOOL CALLBACK collect_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR into) {
    reinterpret_cast<std::vector<WORD>*>(into)->push_back(language);
    return TRUE;
}

std::vector<WORD> languages_of(HMODULE module, const ResourceType& type, uint32_t id) {
    std::vector<WORD> languages;
    EnumResourceLanguagesA(module, type.key(), MAKEINTRESOURCEA(id), collect_language,
                           reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

class PeResources final : public ResourceReader {
public:
    explicit PeResources(HMODULE module) : module_(module) {}

    std::vector<ModuleResource> list() const override {
        std::vector<ResourceType> types;
        EnumResourceTypesA(module_, collect_type, reinterpret_cast<LONG_PTR>(&types));
        std::vector<ModuleResource> resources;
        for (const ResourceType& type : types) {
            std::vector<uint32_t> ids;
            EnumResourceNamesA(module_, type.key(), collect_id, reinterpret_cast<LONG_PTR>(&ids));
            for (const uint32_t id : ids) {
                for (const WORD language : languages_of(module_, type, id)) {
                    resources.push_back(load({type, id, language}));
                }
            }
        }
        return resources;
    }

    std::optional<ModuleResource> find(uint32_t type_id, uint32_t id) const override {
        // Numbers past 16 bits name no resource (and would read as a name's address).
        constexpr uint32_t max_resource_number = 0xFFFF;
        if (type_id == 0 || type_id > max_resource_number || id > max_resource_number) {
            return std::nullopt;
        }
        const ResourceType type{type_id, {}};
        const std::vector<WORD> languages = languages_of(module_, type, id);
        if (languages.empty()) return std::nullopt;
        return load({type, id, languages.front()});
    }

private:
    ModuleResource load(const ResourceKey& key) const {
        ModuleResource resource;
        resource.type_id = key.type.id;
        resource.type_name = key.type.name;
        resource.id = key.id;
        resource.language = key.language;
        HRSRC found =
            FindResourceExA(module_, key.type.key(), MAKEINTRESOURCEA(key.id), key.language);
        HGLOBAL loaded = found != nullptr ? LoadResource(module_, found) : nullptr;
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (bytes == nullptr) {
            throw HostError("resource " + resource.label() + " language " +
                            std::to_string(key.language) + ": cannot be loaded (" +
                            system_error_text(GetLastError()) + ")");
        }
        // The bytes are mapped with the module: no copy, and nothing to free before unloading.
        resource.bytes = {static_cast<const std::byte*>(bytes), SizeofResource(module_, found)};
        return resource;
    }

    HMODULE module_;
};

class LoadedLibrary final : public ModuleLibrary {
public:
    explicit LoadedLibrary(HMODULE module) : module_(module), resources_(module) {}
    ~LoadedLibrary() override { FreeLibrary(module_); }

    void* symbol(const char* name) const override {
        return std::bit_cast<void*>(GetProcAddress(module_, name));
    }
    void* handle() const override { return module_; }
    const ResourceReader& resources() const override { return resources_; }

private:
    HMODULE module_;
    PeResources resources_;
};

// LoadLibrary, GetProcAddress and the resource functions trust the file's directories: an
// export directory or resource table that points outside the image faults inside them or
// sends them round for ever. The headers are read as bytes first, with the bounded reader,
// and the file refused with what is wrong.
void check_before_loading(const std::filesystem::path& path) {
    constexpr uint16_t machine_i386 = 0x14C;
    const std::vector<std::byte> bytes = read_module_file(path);
    const PeFile file(bytes, module_context(path));
    if (!file.is_32bit() || file.machine() != machine_i386) {
        throw HostError(module_context(path) + ": not a 32-bit Windows module for this host");
    }
    static_cast<void>(file.exports());
    static_cast<void>(file.resources());
}

class LoadLibraryLoader final : public ModuleLoader {
public:
    bool takes_windows_modules() const override { return true; }

    std::unique_ptr<ModuleLibrary> open(const std::filesystem::path& path) override {
        check_before_loading(path);
        // An absolute path, so that the module's own dependencies are looked for beside it;
        // the wide form, so that any name the file system holds reaches the loader intact.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        // A file that is no library must come back as an error, not as a message box.
        DWORD previous_mode = 0;
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
        HMODULE module =
            LoadLibraryExW((ec ? path : absolute).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        const DWORD error = GetLastError();
        SetThreadErrorMode(previous_mode, nullptr);
        if (module == nullptr) {
            throw HostError("module '" + path.string() + "': cannot be loaded as a library (" +
                            system_error_text(error) + ")");
        }
        return std::make_unique<LoadedLibrary>(module);
    }

    std::unique_ptr<MainWindow> open_main_window(std::string_view window_class) override {
        return make_hidden_main_window(window_class);
    }
};

}  // namespace

std::unique_ptr<ModuleLoader> make_load_library_loader() {
    return std::make_unique<LoadLibraryLoader>();
}

}  // namespace orvex
