// Lazy decoding of a module's bitmaps.
#include "host/resources/module_bitmaps.h"

#include "host/core/host_error.h"

namespace orvex {

// Decodes a bitmap when its id is first asked for and keeps the outcome, absence and failure
// included, so a bad bitmap is tried and reported once. A negative id is stored as absent without
// a lookup. Map entries neither move nor get erased, so returned pointers last as long as the map
// does.
const RgbaImage* ModuleBitmaps::get(int32_t id) {
    auto found = decoded_.find(id);
    if (found == decoded_.end()) {
        std::optional<RgbaImage> image;
        if (id >= 0) {
            try {
                if (const auto resource =
                        resources_->find(resource_type_bitmap, static_cast<uint32_t>(id))) {
                    image = decode_bmp(resource->bytes, module_name_ + " " + resource->label());
                }
            } catch (const HostError& error) {
                problems_.emplace_back(error.what());
            }
        }
        found = decoded_.emplace(id, std::move(image)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<BitmapSize> ModuleBitmaps::size(int32_t id) {
    const RgbaImage* image = get(id);
    if (image == nullptr) return std::nullopt;
    return BitmapSize{image->width, image->height};
}

}  // namespace orvex
