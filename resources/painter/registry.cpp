// The registry of picture families.
//
// Adding a gauge's pictures: list its bitmaps in resources/resource_list.txt, write
// resources/painter/families/<family>.cpp defining
//     std::span<const orvex::painter::Picture> <family>_pictures();
// and add one FAMILY(<family>) line below.
#include <string>
#include <vector>

#include "resources/painter/painter_error.h"
#include "resources/painter/picture.h"

// Joins the pictures of all families into one table and lets a painting function look up another
// bitmap's listing. The family list is expanded twice, first to declare each family's function and
// then to call it, so one added line serves both, and a family without a definition fails at link
// time. The order of the lines is the order of the table.
#define ORVEX_PICTURE_FAMILIES(FAMILY) \
    FAMILY(speed_instrument)           \
    FAMILY(systems)                    \
    FAMILY(radio)                      \
    FAMILY(navigation_indicator)       \
    FAMILY(altitude_instrument)        \
    FAMILY(attitude_instrument)        \
    FAMILY(compass)                    \
    FAMILY(gunsight)                   \
    FAMILY(clock)                      \
    FAMILY(autopilot)                  \
    FAMILY(panel_button)               \
    FAMILY(warning_lamp)               \
    FAMILY(electrical_hydraulic)       \
    FAMILY(lamp)                       \
    FAMILY(flight_control)             \
    FAMILY(engine_fuel)

namespace orvex::painter {

#define DECLARE_FAMILY(name) std::span<const Picture> name##_pictures();
ORVEX_PICTURE_FAMILIES(DECLARE_FAMILY)
#undef DECLARE_FAMILY

std::span<const Picture> all_pictures() {
    // Built on the first call and kept for the rest of the program. The vector does not change
    // afterwards, so the returned spans stay valid.
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> all;
        for (const auto family : {
#define LIST_FAMILY(name) name##_pictures,
                 ORVEX_PICTURE_FAMILIES(LIST_FAMILY)
#undef LIST_FAMILY
             }) {
            for (const Picture& picture : family()) all.push_back(picture);
        }
        return all;
    }();
    return pictures;
}

const ListedResource& PaintContext::bitmap(int32_t other_id) const {
    const ListedResource* entry = list.bitmap(other_id);
    // The message names both the bitmap being painted and the one it asked for, since either entry
    // may be the mistaken one.
    if (entry == nullptr) {
        throw PainterError("bitmap " + std::to_string(id) + " needs bitmap " +
                           std::to_string(other_id) + ", which " + list.path.string() +
                           " does not list");
    }
    return *entry;
}

}  // namespace orvex::painter
