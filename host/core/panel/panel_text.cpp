// Panel text in its two encodings, and text from a file made fit for a message.
#include "host/core/panel/panel_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "host/core/text/cp1252.h"
#include "host/core/text/utf8.h"

namespace orvex::panel {

namespace {

// Decides which of two encodings a file is in and converts pieces of it to UTF-8 or Windows-1252.
// The decision needs the whole text, since a single line may be plain ASCII; its result is then
// passed along with each piece. Neither conversion reports failure: what cannot be decoded or
// represented is replaced.
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The Windows-1252 byte of a code point, from the decoder's own table read backwards.
std::optional<char> windows_1252_byte(char32_t code) {
    // These ranges have the same numbers in both sets; only 0x80 to 0x9F differ and need the
    // table. The euro sign U+20AC, for instance, is found at index 0 and gives byte 0x80.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    static const std::array<char32_t, 32> high = [] {
        std::array<char32_t, 32> codes{};
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::string utf8 = cp1252_to_utf8(std::string(1, static_cast<char>(0x80 + i)));
            codes[i] = decode_utf8(utf8, 0).code;
        }
        return codes;
    }();
    for (std::size_t i = 0; i < high.size(); ++i) {
        // Unassigned bytes decode to the replacement character, so without the second test U+FFFD
        // would be turned into the first of them.
        if (high[i] == code && code != replacement_character) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

TextEncoding detect_encoding(std::string_view file_text) {
    // The mark decides even when invalid bytes follow, which is why to_utf8 still checks text
    // labelled UTF-8.
    if (file_text.starts_with(utf8_bom) || is_valid_utf8(file_text)) return TextEncoding::utf8;
    return TextEncoding::windows_1252;
}

std::string to_utf8(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::windows_1252) return cp1252_to_utf8(bytes);
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character decoded = decode_utf8(bytes, at);
        if (decoded.length == 0) {
            append_utf8(out, replacement_character);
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
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character decoded = decode_utf8(bytes, at);
        // Length 0 marks an invalid sequence; stepping one byte keeps the loop moving and gives
        // one '?' per bad byte.
        at += decoded.length == 0 ? 1 : decoded.length;
        out += decoded.length == 0 ? '?' : windows_1252_byte(decoded.code).value_or('?');
    }
    return out;
}

}  // namespace orvex::panel
