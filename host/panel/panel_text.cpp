// Panel text in its two encodings, and text from a file made fit for a message.
#include "host/panel/panel_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "host/text/cp1252.h"

namespace orvex::panel {

namespace {

// Converts panel text between UTF-8 and Windows-1252, and escapes text for messages. decode_utf8()
// is the base: validation, both conversions and the escaping step through their input with it, and
// a length of 0 tells them that the byte at that point starts no valid sequence. Each caller then
// picks its own answer to a bad byte: reject the text, write U+FFFD, write '?', or write a hex
// escape. The loops that carry on after a bad byte advance by exactly one, so they cannot stall
// and they pick up the next valid character.
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr char32_t replacement = 0xFFFD;

struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;  // bytes used; 0 when the bytes at that point are not UTF-8
};

// The UTF-8 sequence at text[at].
Decoded decode_utf8(std::string_view text, std::size_t at) {
    // Plain char may be signed, so bytes from 0x80 up go through uint8_t before they are compared
    // or shifted. The caller must keep at below text.size().
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them is accepted as a lead.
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
    if (text.size() - at < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0u) != 0x80u) return {};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        code = code << 6 | (byte(at + k) & 0x3Fu);
    }
    // Two-byte forms need no test, as leads start at 0xC2. E0 80 80 would decode to 0 and is
    // caught here.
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

std::string_view without_bom(std::string_view text) {
    return text.starts_with(utf8_bom) ? text.substr(utf8_bom.size()) : text;
}

// The Windows-1252 byte of a code point, from the decoder's own table read backwards.
std::optional<char> windows_1252_byte(char32_t code) {
    // In these ranges the byte and the code point have the same number; only 0x80 to 0x9F need the
    // table.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    // Built once, on the first call that gets this far.
    static const std::array<char32_t, 32> high = [] {
        std::array<char32_t, 32> codes{};
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::string utf8 = cp1252_to_utf8(std::string(1, static_cast<char>(0x80 + i)));
            codes[i] = decode_utf8(utf8, 0).code;
        }
        return codes;
    }();
    for (std::size_t i = 0; i < high.size(); ++i) {
        // Unassigned bytes decode to U+FFFD, so without the second test a U+FFFD in the text would
        // match the first of them instead of giving no byte.
        if (high[i] == code && code != replacement) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Shown as an escape in a message rather than as itself.
bool unprintable(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F;
}

// Writes the lowest digits hex digits with leading zeros: 0x0a with 2 gives "0a". Four are enough
// for the code points that unprintable() picks out.
void append_hex(std::string& out, uint32_t value, int digits) {
    constexpr std::string_view hex = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[value >> shift & 0xF];
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode_utf8(text, at);
        if (decoded.length == 0) return false;
        at += decoded.length;
    }
    return true;
}

TextEncoding detect_encoding(std::string_view file_text) {
    if (file_text.starts_with(utf8_bom) || is_valid_utf8(file_text)) return TextEncoding::utf8;
    return TextEncoding::windows_1252;
}

std::string to_utf8(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::windows_1252) return cp1252_to_utf8(bytes);
    bytes = without_bom(bytes);
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded decoded = decode_utf8(bytes, at);
        if (decoded.length == 0) {
            append_utf8(out, replacement);
            // One replacement per bad byte: E2 82 followed by 'A' gives two U+FFFD and then the
            // 'A'.
            ++at;
        } else {
            out.append(bytes.substr(at, decoded.length));
            at += decoded.length;
        }
    }
    return out;
}

std::string to_windows_1252(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::windows_1252) return std::string(bytes);
    bytes = without_bom(bytes);
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded decoded = decode_utf8(bytes, at);
        at += decoded.length == 0 ? 1 : decoded.length;
        out += decoded.length == 0 ? '?' : windows_1252_byte(decoded.code).value_or('?');
    }
    return out;
}

std::string escaped_for_message(std::string_view utf8, std::size_t max_bytes) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        // The limit counts input bytes and is tested only between characters, so the output can be
        // longer. With a limit of 4, "abc€d" becomes "abc€...", since the euro sign starts at
        // offset 3.
        if (at >= max_bytes) {
            out += "...";
            break;
        }
        const Decoded decoded = decode_utf8(utf8, at);
        if (decoded.length == 0 || (decoded.length == 1 && unprintable(decoded.code))) {
            out += "\\x";
            append_hex(out, static_cast<uint8_t>(utf8[at]), 2);
            ++at;
            continue;
        }
        if (unprintable(decoded.code)) {
            out += "\\u{";
            append_hex(out, decoded.code, 4);
            out += "}";
        } else {
            out.append(utf8.substr(at, decoded.length));
        }
        at += decoded.length;
    }
    return out;
}

}  // namespace orvex::panel
