// Text from outside (file names, script words, panel lines) made safe to show in a
// message: valid UTF-8 stays as it is, control characters and bytes that are not UTF-8
// become \xNN, and a long text is cut with "...".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex {

inline constexpr size_t printable_max_bytes = 200;

std::string printable(std::string_view text, size_t max_bytes = printable_max_bytes);

// Whether text is valid UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view text);

}  // namespace orvex
