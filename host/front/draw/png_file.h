// Writing a drawn picture as PNG, with the compression a snapshot wants.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

#include "host/core/module_file/module_resources.h"

namespace orvex {

// zlib's levels 0 (none) to 9 (smallest). Snapshots are written once and looked at: a low
// level costs a little size and saves most of the time the default level spends.
inline constexpr int snapshot_png_level = 1;

// Writes an ARGB32 image surface as 8-bit RGBA PNG. Throws HostError naming the file.
void write_png(cairo_surface_t* surface, const std::filesystem::path& file,
               int level = snapshot_png_level);

// A decoded bitmap as the bytes of an 8-bit RGBA PNG file. Throws HostError when libpng fails.
std::string png_bytes(const RgbaImage& image, int level = snapshot_png_level);

}  // namespace orvex
