// Record builders the engine and fuel gauges share: their headers and static images.
#ifndef ORVEX_GAUGES_ENGINE_FUEL_ENGINE_FUEL_RECORDS_H
#define ORVEX_GAUGES_ENGINE_FUEL_ENGINE_FUEL_RECORDS_H

#include "module/gauge_records.h"

// Header version 800, a default width only, user data 0.
constexpr GAUGEHDR engine_fuel_header(const char* name, int32_t width_mm, ELEMENT_HEADER** list,
                                      MOUSERECT* mouse, GAUGE_SERVICE_CALLBACK callback) {
    return {
        .gauge_header_version = GAUGE_HEADER_VERSION,
        .gauge_name = name,
        .elements_list = list,
        .size_x_mm = width_mm,
        .size_y_mm = 0,
        .mouse_rect = mouse,
        .gauge_callback = callback,
        .user_data = 0,
        .parameters = nullptr,
        .host_context = nullptr,
        .host_flags = 0,
    };
}

// A static image at the gauge's origin.
constexpr ELEMENT_STATIC_IMAGE_REC engine_fuel_image(GAUGEHDR* gauge, int32_t bitmap,
                                                     uint32_t flags, ELEMENT_HEADER** children) {
    return {.header = {.kind = ELEMENT_STATIC_IMAGE, .resource_id = bitmap, .position = {0, 0},
                       .gauge = gauge, .children = children, .image_flags = flags}};
}

#endif
