// The installed face a gauge string is drawn in: the host's choice for the faces it knows,
// otherwise the machine's font library's nearest match to the module's face.
#pragma once

#include <string>
#include <string_view>

#include "host/core/cockpit/element_view.h"

namespace orvex {

// What the font library makes of a face name.
struct MatchedFont {
    std::string family;       // the installed family to ask for
    std::string file;         // the file of the face it matched
    int weight = 400;         // that face's weight, OpenType scale (400 regular, 700 bold)
    int wanted_weight = 400;  // the weight asked for: the name's own ("Black") or bold
    bool monospace = false;
};

// The nearest installed face to `face`, keeping the weight its name or `bold` asks for
// ("Arial Black" gives a heavy sans face, "Courier New" a monospace one). Never empty
// while the machine has any font; remembered, so each name is matched once.
MatchedFont match_font(std::string_view face, bool bold);

// The family and weight (OpenType scale) a string is drawn with.
struct StringFont {
    std::string family;
    int weight = 400;
};
StringFont string_font(const StringView& string);

}  // namespace orvex
