// Reading the resource directory a Linux module exports. The entries are the module's
// bytes: counts, pointers and names are checked before they are used.
#include "host/seams/posix/exported_resources.h"

#include <cstring>
#include <string>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/ascii.h"

namespace orvex {

namespace {

constexpr size_t max_type_name_chars = 255;

}  // namespace

std::vector<ModuleResource> list_resources(const MODULE_RESOURCE_DIRECTORY* directory) {
    std::vector<ModuleResource> resources;
    // A count of zero is an empty directory even when entries is null; only a count without
    // entries is an error.
    if (directory == nullptr || directory->count == 0) return resources;
    if (directory->entries == nullptr) {
        throw HostError("resource directory: " + std::to_string(directory->count) +
                        " entries stated, none given");
    }
    resources.reserve(directory->count);
    for (uint32_t i = 0; i < directory->count; ++i) {
        const MODULE_RESOURCE& entry = directory->entries[i];
        ModuleResource resource;
        resource.type_id = entry.type_id;
        resource.id = entry.id;
        resource.language = entry.language;
        if (entry.type_name != nullptr) {
            // Looks at no more than 256 characters, so a name without its closing null cannot lead
            // the read further. A length of 255 passes; 256 means no null was found in time.
            const size_t length = strnlen(entry.type_name, max_type_name_chars + 1);
            if (length > max_type_name_chars) {
                throw HostError("resource directory entry " + std::to_string(i) +
                                ": type name longer than " + std::to_string(max_type_name_chars) +
                                " characters");
            }
            resource.type_name.assign(entry.type_name, length);
        }
        // A null pointer with size 0 is a valid empty resource, and its bytes keep their default.
        // The type and id are filled in before this check so that label() can name the entry.
        if (entry.bytes == nullptr && entry.size != 0) {
            throw HostError("resource directory entry " + std::to_string(i) + " (" +
                            resource.label() + "): " + std::to_string(entry.size) +
                            " bytes stated, none given");
        }
        if (entry.bytes != nullptr) {
            resource.bytes = {reinterpret_cast<const std::byte*>(entry.bytes), entry.size};
        }
        resources.push_back(std::move(resource));
    }
    return resources;
}

std::optional<ModuleResource> find_resource(const MODULE_RESOURCE_DIRECTORY* directory,
                                            uint32_t type_id, uint32_t id) {
    // The whole directory is checked before the search starts, so a bad entry throws even when an
    // earlier one matches.
    for (ModuleResource& resource : list_resources(directory)) {
        // An entry with a type name never matches by number, even if its type_id is equal; a null
        // name and an empty one both count as no name.
        if (resource.type_name.empty() && resource.type_id == type_id && resource.id == id) {
            // The list is a temporary of this call, so the match can be moved out of it.
            return std::move(resource);
        }
    }
    return std::nullopt;
}

std::optional<ModuleResource> find_resource(const MODULE_RESOURCE_DIRECTORY* directory,
                                            std::string_view type_name, uint32_t id) {
    for (ModuleResource& resource : list_resources(directory)) {
        // The entry's type_id plays no part here.
        if (resource.id == id && ascii_iequals(resource.type_name, type_name)) {
            return std::move(resource);
        }
    }
    return std::nullopt;
}

}  // namespace orvex
