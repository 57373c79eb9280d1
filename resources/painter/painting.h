// Painting the listed bitmaps, after checking that the list, the registry and the gauge
// declarations agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/painter/picture.h"
#include "resources/painter/resource_list.h"

namespace orvex::painter {

// A listed bitmap and the picture that paints it.
struct PaintJob {
    const ListedResource* listed;
    const Picture* picture;
};

// One job per listed bitmap. Throws PainterError when a listed bitmap has no picture or
// more than one, a picture's bitmap is not listed, or roles differ.
std::vector<PaintJob> match_pictures(const ResourceList& list);

// What is wrong between the gauge declarations and the list: bitmaps the gauges name that
// are not listed or are listed in a role that does not fit the element. Empty when all is
// well.
std::vector<std::string> declaration_problems(const ResourceList& list);

// The picture as the module carries it: a 24-bit BMP file of exactly the listed size.
std::vector<uint8_t> paint(const PaintJob& job, const ResourceList& list);

}  // namespace orvex::painter
