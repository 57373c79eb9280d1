// The installed font family a module's face name is drawn with.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// The weight from which a string is drawn bold.
inline constexpr int bold_font_weight = 700;

// "Quartz" is a seven-segment face; "Arial" and every face we do not know are drawn in
// Liberation Sans, which has Arial's metrics.
inline std::string font_family_for(const char* face) {
    const std::string_view name = face != nullptr ? face : "";
    if (name == "Quartz") return "DSEG7 Classic";
    return "Liberation Sans";
}

}  // namespace orvex
