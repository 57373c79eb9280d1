// The red warning lamp that many gauges are: the unlit lamp (bitmap 330) with the lit
// lamp (icon 340) over it, a tooltip naming it, and the icon's lit-or-nothing value.
#ifndef ORVEX_GAUGES_COMMON_WARNING_LAMP_H
#define ORVEX_GAUGES_COMMON_WARNING_LAMP_H

#include "module/declare.h"
#include "module/gauge_records.h"

// The lit lamp's icon index, or -1: no icon, the unlit lamp shows.
inline double warning_lamp_icon(bool lit) { return lit ? 0.0 : -1.0; }

// A lamp that lights while a value is below its threshold (at the threshold it is dark).
inline double warning_lamp_below(double value, double threshold) {
    return warning_lamp_icon(value < threshold);
}

constexpr int32_t warning_lamp_unlit_bitmap = 330;
constexpr int32_t warning_lamp_lit_bitmap = 340;

// One lamp gauge: header name of width_mm, the unlit lamp, the lit icon reading module
// variable source (module_var::none for none) through icon_cb, failing to "not drawn"
// under failure_key, and a whole-gauge tooltip without arguments.
#define WARNING_LAMP_GAUGE(name, width_mm, source, icon_cb, failure_key, tooltip)            \
    namespace {                                                                              \
    extern ELEMENT_HEADER* name##_list_0[];                                                  \
    MOUSERECT name##_mouse[] = {                                                             \
        MOUSE_PARENT(0, 0, 0, 0, 0),                                                         \
        MOUSE_TOOLTIP_TEXT(tooltip, 0, nullptr),                                             \
        MOUSE_PARENT_END,                                                                    \
        MOUSE_END,                                                                           \
    };                                                                                       \
    }                                                                                        \
    GAUGEHDR name = {                                                                        \
        .gauge_header_version = GAUGE_HEADER_VERSION,                                        \
        .gauge_name = #name,                                                                 \
        .elements_list = name##_list_0,                                                      \
        .size_x_mm = width_mm,                                                               \
        .size_y_mm = 0,                                                                      \
        .mouse_rect = name##_mouse,                                                          \
        .gauge_callback = nullptr,                                                           \
        .user_data = 0,                                                                      \
        .parameters = nullptr,                                                               \
        .host_context = nullptr,                                                             \
        .host_flags = 0,                                                                     \
    };                                                                                       \
    namespace {                                                                              \
    extern ELEMENT_HEADER* name##_list_1[];                                                  \
    FAILURE_RECORD name##_failures[] = {{failure_key, FAIL_ACTION_NO_DRAW, 0}, {0, 0, 0}};   \
    ELEMENT_STATIC_IMAGE_REC name##_unlit = {                                                \
        .header = {.kind = ELEMENT_STATIC_IMAGE, .resource_id = warning_lamp_unlit_bitmap,   \
                   .position = {0, 0}, .gauge = &name, .children = name##_list_1,            \
                   .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},                 \
    };                                                                                       \
    ELEMENT_HEADER* name##_list_0[] = {&name##_unlit.header, nullptr};                       \
    ELEMENT_ICON_REC name##_lit = {                                                          \
        .header = {.kind = ELEMENT_ICON, .resource_id = warning_lamp_lit_bitmap,             \
                   .position = {0, 0}, .gauge = &name, .failures = name##_failures,          \
                   .image_flags =                                                            \
                       IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},         \
        .source_var = {.id = source},                                                        \
        .scale = 1.0,                                                                        \
        .switch_type = 0,                                                                    \
        .switch_count = 1,                                                                   \
        .offset = 0,                                                                         \
        .callback = icon_cb,                                                                 \
    };                                                                                       \
    ELEMENT_HEADER* name##_list_1[] = {&name##_lit.header, nullptr};                         \
    }

#endif
