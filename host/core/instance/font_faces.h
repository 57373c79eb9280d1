// The installed font family a module's face name is drawn with.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// The weight from which a string is drawn bold.
inline constexpr int bold_font_weight = 700;

// Faces the host draws with a family of its own choosing: "Quartz" is a seven-segment
// face, "Arial" has Liberation Sans's metrics, and no face at all is drawn in that too.
inline bool host_chooses_family(std::string_view face) {
    return face.empty() || face == "Quartz" || face == "Arial";
}

// The host's choice for a face: the one above, or Liberation Sans for a face it does not
// know. A front end that can ask the machine's font library does so for those instead.
inline std::string font_family_for(std::string_view face) {
    if (face == "Quartz") return "DSEG7 Classic";
    return "Liberation Sans";
}

}  // namespace orvex
