// Escaping outside text for messages.
#include "host/core/text/printable.h"

#include <cstdint>

#include "host/core/text/utf8.h"

namespace orvex {

namespace {

// Shown as an escape in a message rather than as itself.
bool unprintable(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F;
}

// Writes the lowest digits * 4 bits, highest digit first and padded with zeros: 0x1b in two digits
// gives 1 at shift 4, then b at shift 0.
void append_hex(std::string& out, uint32_t value, int digits) {
    constexpr std::string_view hex = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[value >> shift & 0xF];
}

}  // namespace

std::string printable(std::string_view text, size_t max_bytes) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        // The limit counts bytes read, not written, and is tested where a character starts, so
        // escapes can make the result longer than max_bytes.
        if (at >= max_bytes) {
            out += "...";
            break;
        }
        const Utf8Character character = decode_utf8(text, at);
        // A malformed sequence gives up one byte only, so decoding resumes at the next one and a
        // good character after it still shows.
        if (character.length == 0 || (character.length == 1 && unprintable(character.code))) {
            out += "\\x";
            append_hex(out, static_cast<uint8_t>(text[at]), 2);
            ++at;
            continue;
        }
        if (unprintable(character.code)) {
            out += "\\u{";
            // Four digits are enough: the highest code point that unprintable picks is U+2069.
            append_hex(out, character.code, 4);
            out += "}";
        } else {
            out.append(text.substr(at, character.length));
        }
        at += character.length;
    }
    return out;
}

}  // namespace orvex
