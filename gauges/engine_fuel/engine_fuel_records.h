// The record builder the engine and fuel gauges share: a static image at the origin.
#ifndef ORVEX_GAUGES_ENGINE_FUEL_ENGINE_FUEL_RECORDS_H
#define ORVEX_GAUGES_ENGINE_FUEL_ENGINE_FUEL_RECORDS_H

#include "module/gauge_records.h"

// A static image at the gauge's origin.
constexpr ELEMENT_STATIC_IMAGE_REC engine_fuel_image(GAUGEHDR* gauge, int32_t bitmap,
                                                     uint32_t flags, ELEMENT_HEADER** children) {
    return {.header = {.kind = ELEMENT_STATIC_IMAGE,
                       .resource_id = bitmap,
                       .position = {0, 0},
                       .gauge = gauge,
                       .children = children,
                       .image_flags = flags}};
}

#endif
