// Names of the element kinds.
#include "host/core/cockpit/element_view.h"

namespace orvex {

// Gives each element kind its short lower-case name; a value outside the enumeration drops past
// the switch and gets the same name as a static image.
std::string_view kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::static_image: return "static";
        case ElementKind::needle: return "needle";
        case ElementKind::string: return "string";
        case ElementKind::slider: return "slider";
        case ElementKind::icon: return "icon";
        case ElementKind::moving: return "moving";
        case ElementKind::sprite: return "sprite";
    }
    return "static";
}

}  // namespace orvex
