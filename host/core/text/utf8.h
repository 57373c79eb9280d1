// UTF-8, the host's own text: reading one character, writing one, checking a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex {

inline constexpr char32_t replacement_character = 0xFFFD;

struct Utf8Character {
    char32_t code = 0;
    size_t length = 0;  // bytes it takes; 0 when the bytes there are not UTF-8
};

// The character at text[at] (at < text.size()). Overlong forms, surrogates and code points
// past U+10FFFF are not UTF-8.
Utf8Character decode_utf8(std::string_view text, size_t at);
void append_utf8(std::string& out, char32_t code);
bool is_valid_utf8(std::string_view text);

}  // namespace orvex
