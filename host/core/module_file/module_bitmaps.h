// A module's bitmaps, decoded once when first needed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/core/module_file/module_resources.h"
#include "host/seams/interfaces/module_library.h"

namespace orvex {

struct BitmapSize {
    int width = 0;
    int height = 0;
};

class ModuleBitmaps {
public:
    ModuleBitmaps(const ResourceReader& resources, std::string module_name)
        : resources_(&resources), module_name_(std::move(module_name)) {}

    // The bitmap, or null when the module has none by that id or its bytes do not decode
    // (a problem said once, in problems()).
    const RgbaImage* get(int32_t id);
    std::optional<BitmapSize> size(int32_t id);
    // The bitmap decoded, if it has been (get() decodes it).
    [[nodiscard]] const RgbaImage* decoded(int32_t id) const;
    // The bitmap's pixels read where they lie in the module, without decoding it whole:
    // for a caller that makes its own copy (a surface) and keeps only that. Nullopt, as
    // get() gives null, when there is none or it does not decode (said once).
    std::optional<BmpPixels> pixels(int32_t id);
    // What went wrong decoding bitmaps since the last call, one message each.
    [[nodiscard]] std::vector<std::string> take_problems() { return std::exchange(problems_, {}); }

private:
    // The bitmap decoded, or nullopt with the problem said (once: the failure is kept).
    std::optional<RgbaImage> decode(int32_t id);

    const ResourceReader* resources_;
    std::string module_name_;
    std::map<int32_t, std::optional<RgbaImage>> decoded_;
    std::map<int32_t, std::optional<BitmapSize>> sizes_;  // read from headers
    std::vector<std::string> problems_;
};

}  // namespace orvex
