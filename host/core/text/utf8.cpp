// Reading and writing UTF-8.
#include "host/core/text/utf8.h"

#include <cstdint>

namespace orvex {

// Turns UTF-8 bytes into code points and back, one character at a time. Decoding takes the length
// from the lead byte, gathers six bits from each following byte and then rejects values that the
// form must not carry; length 0 is the one sign of failure. A caller walks a text by adding the
// length to its position, and must test for 0 first or it would stand still.
Utf8Character decode_utf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t code = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only code points past U+10FFFF, so
    // they fall through to the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {};
    }
    // Subtracting keeps this from wrapping, given that at lies inside the text.
    if (text.size() - at < length) return {};
    for (size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0u) != 0x80u) return {};
        code = code << 6 | (byte(at + k) & 0x3Fu);
    }
    // Two-byte forms need no test, as C2 already starts at 0x80. E0 80 80 gathers code 0, below
    // 0x800, and is refused.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return {};
    return {code, length};
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC gives E2 from its top four bits, 82 from the middle six and AC from the last six.
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool is_valid_utf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Character character = decode_utf8(text, at);
        if (character.length == 0) return false;
        at += character.length;
    }
    return true;
}

}  // namespace orvex
