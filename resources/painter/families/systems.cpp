// Pictures of the invisible systems gauge: Engine_On's 5x5 image, all transparent.
#include <array>
#include <span>

#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// Nothing painted: every pixel stays pure black, the transparent colour.
void paint_invisible(const PaintContext&) {}

constexpr std::array<Picture, 1> pictures = {{
    {50, Role::image, paint_invisible},
}};

}  // namespace

std::span<const Picture> systems_pictures() { return pictures; }

}  // namespace orvex::painter
