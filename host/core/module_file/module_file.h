// A module file's bytes, for a reader to check before the platform loads the file (and for
// `info`, which reads a module without loading it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

// Larger files are refused: no gauge module comes near it.
inline constexpr std::uintmax_t max_module_file_bytes = std::uintmax_t{1} << 30;

// "module 'PATH'", the path made printable: what messages about the file begin with.
std::string module_context(const std::filesystem::path& path);

// The whole file. Throws HostError naming it when it cannot be read or is too large.
std::vector<std::byte> read_module_file(const std::filesystem::path& path);

// One entry of a gauge module's gauge list, read from the file
// (host/core/module_file/gauge_list.h).
struct ModuleGauge {
    std::string name;  // UTF-8, from the header's Windows-1252 text
    int32_t width_mm = 0;
    std::optional<int32_t> root_bitmap;  // the root element's, when it has one
};

}  // namespace orvex
