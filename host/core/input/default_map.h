// The input map that ships (input/default.map), compiled in: serve's map unless another
// is named.
#pragma once

#include <string_view>

namespace orvex::input {

inline constexpr std::string_view default_map_name = "the default input map";
[[nodiscard]] std::string_view default_map_text();

}  // namespace orvex::input
