// The text of a panel configuration. Classic files were written on Windows in
// Windows-1252; newer ones are UTF-8. What the host shows (window titles, messages) is
// UTF-8; what it hands a gauge module (gauge names, parameter strings) is in the module's
// own Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::panel {

enum class TextEncoding { windows_1252, utf8 };

// UTF-8 when the text starts with a UTF-8 byte-order mark or is valid UTF-8 throughout;
// Windows-1252 otherwise. Plain ASCII reads the same either way.
TextEncoding detect_encoding(std::string_view file_text);

// Valid UTF-8: no stray continuation bytes, overlong forms or surrogates.
bool is_valid_utf8(std::string_view text);

// Bytes of a file in that encoding as UTF-8 (Windows-1252's five unassigned bytes and any
// invalid UTF-8 become U+FFFD).
std::string to_utf8(std::string_view bytes, TextEncoding encoding);

// Bytes of a file in that encoding as Windows-1252; a character it lacks becomes '?'.
std::string to_windows_1252(std::string_view bytes, TextEncoding encoding);

// UTF-8 text made safe for a message on a terminal: control characters (C0, DEL, C1) and
// the characters that reorder text (bidirectional overrides) are written as \xNN or
// \u{NNNN}, bytes that are not UTF-8 as \xNN; text beyond max_bytes is cut at a character
// boundary and "..." added.
std::string escaped_for_message(std::string_view utf8, std::size_t max_bytes);

}  // namespace orvex::panel
