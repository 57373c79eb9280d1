// What a family of pictures gives the painter: for each bitmap id its role and the
// function that paints it.
#pragma once

#include <cstdint>
#include <span>

#include "resources/painter/canvas.h"
#include "resources/painter/resource_list.h"

namespace orvex::painter {

// What a painting function is handed: a canvas of exactly the listed size, and the list,
// so that a dial can learn the size of the needle that turns over it.
struct PaintContext {
    Canvas& canvas;
    const ResourceList& list;
    int32_t id;

    // The listed size of another bitmap. Throws PainterError when it is not listed.
    [[nodiscard]] const ListedResource& bitmap(int32_t other_id) const;
};

using PaintFunction = void (*)(const PaintContext& context);

struct Picture {
    int32_t id;
    Role role;
    PaintFunction paint;
};

// Every picture of every family, in registry order.
std::span<const Picture> all_pictures();

}  // namespace orvex::painter
