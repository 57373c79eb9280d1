// A module's embedded resources as the host reads them: the directory, bitmaps decoded to
// RGBA, and the version block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex {

// The numeric resource types a module's bitmaps and version block have.
inline constexpr uint32_t resource_type_bitmap = 2;
inline constexpr uint32_t resource_type_version = 16;

// One entry of a module's resource directory; the bytes stay the module's.
struct ModuleResource {
    uint32_t type_id = 0;   // resource_type_bitmap, resource_type_version, or 0 if named
    std::string type_name;  // "WAVE" for a named type, else empty
    uint32_t id = 0;
    uint32_t language = 0;
    std::span<const std::byte> bytes;

    // "BITMAP 2000", "VERSION 1", "WAVE 10", for messages.
    [[nodiscard]] std::string label() const;
};

// A picture with rows from the top, four bytes per pixel: red, green, blue, alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    [[nodiscard]] const uint8_t* pixel(int x, int y) const {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

// Decodes a BMP: a whole file ("BM" header) or a bare device-independent bitmap as Windows
// keeps bitmap resources; 8-bit paletted, 24-bit and 32-bit uncompressed (or with the
// standard bit fields); rows bottom-up or, for a negative height, top-down. Pixels come out
// opaque unless a 32-bit bitmap declares an alpha mask: black-as-transparent is the
// drawing's business. Throws HostError naming context for anything short, inconsistent,
// oversized or unsupported.
RgbaImage decode_bmp(std::span<const std::byte> bytes, std::string_view context);
// A BMP file's width and height, as decoding it would give them, without decoding: it
// throws HostError exactly where decoding would.
std::pair<int, int> bmp_size(std::span<const std::byte> bytes, std::string_view context);

// A BMP file's pixels read where they lie, as decode_bmp gives them, for a reader that
// needs only some of them or converts them on its way: made, it has checked everything
// decoding checks (and throws HostError where decoding would). The bytes must outlive it.
class BmpPixels {
public:
    BmpPixels(std::span<const std::byte> bytes, std::string_view context);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Pixel (x, y), top row first, as red, green, blue and alpha; within the bitmap.
    void rgba(int x, int y, uint8_t* out) const;
    // Row y, top row first, as width() RGBA pixels.
    void rgba_row(int y, uint8_t* out) const;
    // Of row y, `count` RGBA pixels: x = first, first + step, ..., all within the bitmap.
    void rgba_sampled(int y, int first, int step, int count, uint8_t* out) const;

private:
    [[nodiscard]] const uint8_t* row_bytes_at(int y) const;

    const uint8_t* bytes_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool top_down_ = false;
    uint32_t bits_ = 0;
    bool with_alpha_ = false;
    uint64_t palette_at_ = 0;
    uint32_t palette_entry_bytes_ = 4;
    uint64_t pixels_at_ = 0;
    uint64_t row_bytes_ = 0;
};

// Turns pure black pixels transparent, as image flag 0x1 asks.
void make_black_transparent(RgbaImage& image);

// Four 16-bit parts: major, minor, patch, build.
using VersionNumber = std::array<uint16_t, 4>;

struct VersionInfo {
    std::string file_version;            // the string table's FileVersion
    std::string product_version;         // and ProductVersion
    VersionNumber fixed_file_version{};  // from the fixed file information
    VersionNumber fixed_product_version{};
    uint32_t file_os = 0;
    uint32_t file_type = 0;
    std::string string_table;                                 // the table's key, e.g. "040c04e4"
    std::map<std::string, std::string> strings;               // every string, UTF-8
    std::vector<std::pair<uint16_t, uint16_t>> translations;  // language, code page
};

// Parses a version block (VS_VERSIONINFO). Throws HostError naming context for any length
// that runs past its parent, a missing or wrong signature, or text that is not UTF-16.
VersionInfo parse_version_block(std::span<const std::byte> bytes, std::string_view context);

// "1.0.0.0".
std::string version_text(const VersionNumber& version);

}  // namespace orvex
