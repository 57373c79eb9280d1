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

// Bytes of a file in that encoding as UTF-8 (Windows-1252's five unassigned bytes and any
// invalid UTF-8 become U+FFFD).
std::string to_utf8(std::string_view bytes, TextEncoding encoding);

// Bytes of a file in that encoding as Windows-1252; a character it lacks becomes '?'.
std::string to_windows_1252(std::string_view bytes, TextEncoding encoding);

}  // namespace orvex::panel
