// A module's bitmaps, decoded once when first needed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/gauge/gauge_instance.h"
#include "host/resources/module_resources.h"

namespace orvex {

class ModuleBitmaps {
public:
    explicit ModuleBitmaps(const MODULE_RESOURCE_DIRECTORY* directory, std::string module_name)
        : directory_(directory), module_name_(std::move(module_name)) {}

    // The bitmap, or null when the module has none by that id or its bytes do not decode
    // (said once on standard error).
    const RgbaImage* get(int32_t id);
    std::optional<BitmapSize> size(int32_t id);

private:
    const MODULE_RESOURCE_DIRECTORY* directory_;
    std::string module_name_;
    std::map<int32_t, std::optional<RgbaImage>> decoded_;
};

}  // namespace orvex
