// Windows-1252 decoding: ASCII and 0xA0-0xFF are Latin-1; 0x80-0x9F need a table.
#include "host/core/text/cp1252.h"
#include "host/core/text/utf8.h"

#include <array>
#include <cstdint>

namespace orvex {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Code points of 0x80-0x9F, where Windows-1252 departs from Latin-1.
constexpr std::array<char32_t, 32> high_control_range = {
    0x20AC,      replacement, 0x201A, 0x0192, 0x201E, 0x2026,      0x2020, 0x2021,       // 0x80
    0x02C6,      0x2030,      0x0160, 0x2039, 0x0152, replacement, 0x017D, replacement,  // 0x88
    replacement, 0x2018,      0x2019, 0x201C, 0x201D, 0x2022,      0x2013, 0x2014,       // 0x90
    0x02DC,      0x2122,      0x0161, 0x203A, 0x0153, replacement, 0x017E, 0x0178,       // 0x98
};

constexpr char32_t code_point(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return high_control_range[byte - 0x80];
    return byte;
}

}  // namespace

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) append_utf8(out, code_point(static_cast<uint8_t>(c)));
    return out;
}

}  // namespace orvex
