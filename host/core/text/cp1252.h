// Windows-1252 to UTF-8: the module's texts are Windows-1252 bytes, the host speaks UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// Every byte decodes to one code point; the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD so a bad text still shows where it broke.
std::string cp1252_to_utf8(std::string_view bytes);

}  // namespace orvex
