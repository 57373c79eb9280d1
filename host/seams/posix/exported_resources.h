// A Linux module's resources: the directory it exports as `ResourceDirectory`.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/core/module_file/module_resources.h"
#include "platform/posix/resource_directory.h"

namespace orvex {

// Every entry, in directory order. A null directory has none. Throws HostError for an
// entry whose bytes are missing or whose type name runs on past 255 characters.
std::vector<ModuleResource> list_resources(const MODULE_RESOURCE_DIRECTORY* directory);

// The first entry of that numeric type and id, or of that type name (compared without
// regard to case, as resource type names are) and id.
std::optional<ModuleResource> find_resource(const MODULE_RESOURCE_DIRECTORY* directory,
                                            uint32_t type_id, uint32_t id);
std::optional<ModuleResource> find_resource(const MODULE_RESOURCE_DIRECTORY* directory,
                                            std::string_view type_name, uint32_t id);

}  // namespace orvex
