// Bounded texts: copy, append and format that never write past their buffer.
#include "gauges/common/bounded_text.h"

#include <charconv>
#include <cstring>

void bounded_copy(char* buffer, size_t size, const char* text) {
    if (buffer == nullptr || size == 0) return;
    buffer[0] = '\0';
    bounded_append(buffer, size, text);
}

void bounded_append(char* buffer, size_t size, const char* text) {
    if (buffer == nullptr || size == 0 || text == nullptr) return;
    // A buffer without its terminator is taken as full.
    const size_t used = strnlen(buffer, size);
    if (used >= size - 1) {
        buffer[size - 1] = '\0';
        return;
    }
    const size_t room = size - 1 - used;
    const size_t length = strnlen(text, room);
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

namespace {

// Room for any double in fixed notation with up to max_decimals decimals: 309 digits
// before the point, the sign, the point and the decimals.
constexpr int max_decimals = 17;
constexpr int max_width = 32;
constexpr size_t number_room = 1 + 309 + 1 + max_decimals;

// text (length bytes, not terminated) appended after blanks that make it width wide.
void append_aligned(char* buffer, size_t size, const char* text, size_t length, int width) {
    char padded[max_width + number_room + 1];
    size_t used = 0;
    for (size_t k = length; k < static_cast<size_t>(width); ++k) padded[used++] = ' ';
    std::memcpy(padded + used, text, length);
    padded[used + length] = '\0';
    bounded_append(buffer, size, padded);
}

}  // namespace

void bounded_append_fixed(char* buffer, size_t size, double value, int width, int decimals) {
    if (buffer == nullptr || size == 0) return;
    if (decimals < 0) decimals = 0;
    if (decimals > max_decimals) decimals = max_decimals;
    if (width < 0) width = 0;
    if (width > max_width) width = max_width;
    // to_chars is the C++ library's own conversion: exactly rounded like printf, and no
    // locale in it.
    char digits[number_room];
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return;
    append_aligned(buffer, size, digits, static_cast<size_t>(result.ptr - digits), width);
}

void bounded_append_integer(char* buffer, size_t size, long long value) {
    if (buffer == nullptr || size == 0) return;
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    if (result.ec != std::errc()) return;
    append_aligned(buffer, size, digits, static_cast<size_t>(result.ptr - digits), 0);
}
