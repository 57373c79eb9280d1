// What the painter reads from the gauge declarations the module ships: needles with their
// pivots and calibration tables, and every bitmap an element names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "module/gauge_records.h"
#include "resources/painter/resource_list.h"

namespace orvex::painter {

// The first element of gauge, in tree order, of that kind that draws bitmap_id. Throws
// PainterError when there is none.
const ELEMENT_HEADER& element_of(const GAUGEHDR& gauge, int32_t kind, int32_t bitmap_id);
// The same for the element kinds the pictures measure.
const ELEMENT_NEEDLE_REC& needle_of(const GAUGEHDR& gauge, int32_t bitmap_id);
const ELEMENT_MOVING_IMAGE_REC& moving_image_of(const GAUGEHDR& gauge, int32_t bitmap_id);
const ELEMENT_SPRITE_REC& sprite_of(const GAUGEHDR& gauge, int32_t bitmap_id);

// The needle's calibration table as declared.
std::span<const NONLINEARITY> table_of(const ELEMENT_NEEDLE_REC& needle);

// One bitmap one element of a gauge uses, and the role that use asks for.
struct NamedBitmap {
    std::string gauge;
    int level = 0;
    int32_t id = 0;
    std::vector<Role> roles;  // any of these fits
};

// Every bitmap the gauges of the module's catalogue name, in catalogue and tree order
// (an icon names id..id+n-1, a moving image its strip and window, a sprite its texture
// and mask).
std::vector<NamedBitmap> bitmaps_named_by(const GAUGESLINKAGE& linkage);

// The module's catalogue, as linked into the painter.
const GAUGESLINKAGE& module_linkage();

}  // namespace orvex::painter
