// 24-bit BMP files as the module carries them: bottom-up rows padded to 4 bytes, where
// pure black (0,0,0) is what the host treats as transparent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace orvex::painter {

// Pixels in rows from the top, three bytes each: red, green, blue.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The whole file: 14-byte file header, 40-byte information header, pixel rows.
std::vector<uint8_t> encode_bmp24(const RgbImage& image);

// Writes bytes to path unless it already holds exactly them, so that an unchanged picture
// keeps its time stamp and nothing downstream is rebuilt. Throws PainterError.
void write_if_changed(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace orvex::painter
