// Lazy decoding of a module's bitmaps.
#include "host/core/module_file/module_bitmaps.h"

#include "host/core/cockpit/host_error.h"

namespace orvex {

namespace {

// Tells the module, however the reading ends, that a resource's bytes have been read.
class ReleaseAfter {
public:
    ReleaseAfter(const ResourceReader& resources, std::span<const std::byte> bytes)
        : resources_(resources), bytes_(bytes) {}
    ~ReleaseAfter() { resources_.release(bytes_); }
    ReleaseAfter(const ReleaseAfter&) = delete;
    ReleaseAfter& operator=(const ReleaseAfter&) = delete;

private:
    const ResourceReader& resources_;
    std::span<const std::byte> bytes_;
};

}  // namespace

std::optional<RgbaImage> ModuleBitmaps::decode(int32_t id) {
    if (id < 0) return std::nullopt;
    try {
        if (const auto resource =
                resources_->find(resource_type_bitmap, static_cast<uint32_t>(id))) {
            // Decoded, the bitmap is kept as its copy: the module's bytes are read.
            const ReleaseAfter release(*resources_, resource->bytes);
            return decode_bmp(resource->bytes, module_name_ + " " + resource->label());
        }
    } catch (const HostError& error) {
        problems_.emplace_back(error.what());
    }
    return std::nullopt;
}

const RgbaImage* ModuleBitmaps::get(int32_t id) {
    auto found = decoded_.find(id);
    if (found == decoded_.end()) found = decoded_.emplace(id, decode(id)).first;
    return found->second ? &*found->second : nullptr;
}

const RgbaImage* ModuleBitmaps::decoded(int32_t id) const {
    const auto found = decoded_.find(id);
    return found != decoded_.end() && found->second ? &*found->second : nullptr;
}

std::optional<LentPixels> ModuleBitmaps::pixels(int32_t id) {
    if (const auto found = decoded_.find(id); found != decoded_.end() && !found->second) {
        return std::nullopt;  // known not to decode
    }
    if (id < 0) return std::nullopt;
    try {
        if (const auto resource =
                resources_->find(resource_type_bitmap, static_cast<uint32_t>(id))) {
            return LentPixels(*resources_, resource->bytes, module_name_ + " " + resource->label());
        }
    } catch (const HostError& error) {
        problems_.emplace_back(error.what());
        decoded_.emplace(id, std::nullopt);  // said once
    }
    return std::nullopt;
}

std::optional<BitmapSize> ModuleBitmaps::size(int32_t id) {
    if (const auto decoded = decoded_.find(id); decoded != decoded_.end()) {
        if (!decoded->second) return std::nullopt;
        return BitmapSize{decoded->second->width, decoded->second->height};
    }
    if (const auto known = sizes_.find(id); known != sizes_.end()) return known->second;
    // Read from the header, with every check decoding makes: a bitmap drawn smaller than
    // it is, or only asked about, is not decoded whole for its size.
    std::optional<BitmapSize> size;
    if (id >= 0) {
        try {
            if (const auto resource =
                    resources_->find(resource_type_bitmap, static_cast<uint32_t>(id))) {
                const ReleaseAfter release(*resources_, resource->bytes);
                const auto [width, height] =
                    bmp_size(resource->bytes, module_name_ + " " + resource->label());
                size = BitmapSize{width, height};
            }
        } catch (const HostError&) {
            // Decoding says what is wrong, once, as it does for every bitmap.
            const RgbaImage* image = get(id);
            if (image == nullptr) return std::nullopt;
            return BitmapSize{image->width, image->height};
        }
    }
    sizes_.emplace(id, size);
    return size;
}

}  // namespace orvex
