// Text from outside (file names, script words, panel lines) made safe to show in a
// message on a terminal: control characters (C0, DEL, C1) and the characters that reorder
// text (bidirectional overrides) are written as \xNN or \u{NNNN}, bytes that are not UTF-8
// as \xNN; text beyond max_bytes is cut at a character boundary and "..." added.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex {

inline constexpr size_t printable_max_bytes = 200;

std::string printable(std::string_view text, size_t max_bytes = printable_max_bytes);

}  // namespace orvex
