// A module's bitmaps, decoded once when first needed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/module_file/module_resources.h"
#include "host/seams/interfaces/module_library.h"

namespace orvex {

struct BitmapSize {
    int width = 0;
    int height = 0;
};

// A bitmap's pixels read where they lie in the module, for as long as this lives: when it
// goes, the module is told they have been read (ResourceReader::release), so that a
// bitmap read once to make a surface does not stay in memory beside the surface.
class LentPixels {
public:
    LentPixels(const ResourceReader& resources, std::span<const std::byte> bytes,
               std::string_view context)
        : pixels_(bytes, context), resources_(&resources), bytes_(bytes) {}
    ~LentPixels() {
        if (resources_ != nullptr) resources_->release(bytes_);
    }
    LentPixels(LentPixels&& other) noexcept
        : pixels_(other.pixels_),
          resources_(std::exchange(other.resources_, nullptr)),
          bytes_(other.bytes_) {}
    LentPixels(const LentPixels&) = delete;
    LentPixels& operator=(const LentPixels&) = delete;
    LentPixels& operator=(LentPixels&&) = delete;

    [[nodiscard]] const BmpPixels& pixels() const { return pixels_; }

private:
    BmpPixels pixels_;
    const ResourceReader* resources_;
    std::span<const std::byte> bytes_;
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
    std::optional<LentPixels> pixels(int32_t id);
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
