// Escaping outside text for messages.
#include "host/text/printable.h"

#include <cstdint>
#include <cstdio>

namespace orvex {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t utf8_sequence(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and 80 to BF only continue a sequence, so all of
    // them fall through to 0.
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
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a cut sequence.
    if (text.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        // Each following byte adds six bits: E2 82 AC gives 2, then 130, then 8364 (U+20AC).
        code = code << 6 | (byte(i + k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8_sequence(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string printable(std::string_view text, size_t max_bytes) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Tested before each piece, so no sequence or escape is split. The result can pass
        // max_bytes by up to three bytes, plus the dots.
        if (out.size() >= max_bytes) {
            out += "...";
            break;
        }
        const size_t length = utf8_sequence(text, i);
        const auto lead = static_cast<uint8_t>(text[i]);
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", lead);
            out += escape;
            // Only one byte is escaped, and reading resumes at the next, so valid text after a bad
            // byte survives.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace orvex
