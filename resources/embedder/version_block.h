// The Windows version block (VS_VERSIONINFO): fixed file information, a string table for
// one language and code page, and the translation that names them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvex::embed {

struct VersionFields {
    std::array<uint16_t, 4> fixed_file_version{};  // major, minor, patch, build
    std::array<uint16_t, 4> fixed_product_version{};
    uint16_t language = 0;     // e.g. 0x040C, French
    uint16_t code_page = 0;    // e.g. 0x04E4, Windows-1252
    uint32_t file_os = 0x4;    // 32-bit Windows
    uint32_t file_type = 0x2;  // a dynamic library
    // Key and value, UTF-8, in the order they are to appear.
    std::vector<std::pair<std::string, std::string>> strings;
};

// The block's bytes. Throws std::invalid_argument for text that is not UTF-8 or a block
// that would outgrow its 16-bit lengths.
std::vector<uint8_t> build_version_block(const VersionFields& fields);

}  // namespace orvex::embed
