// The warning lamps: a dark lamp with its lit icon over it, the declaration every lamp gauge
// shares, and the red lamp that many gauges are (the unlit lamp 330 with the lit icon 340),
// with the icon's lit-or-nothing value.
#ifndef ORVEX_GAUGES_COMMON_WARNING_LAMP_H
#define ORVEX_GAUGES_COMMON_WARNING_LAMP_H

#include "gauges/common/plate.h"
#include "module/declare.h"
#include "module/gauge_records.h"

// A lamp's icon results: the (first) lit picture, or no icon, the unlit lamp showing.
constexpr double warning_lamp_lit = 0.0;
constexpr double warning_lamp_dark = -1.0;
inline double warning_lamp_icon(bool lit) { return lit ? warning_lamp_lit : warning_lamp_dark; }

// A lamp that lights while a value is below its threshold (at the threshold it is dark).
inline double warning_lamp_below(double value, double threshold) {
    return warning_lamp_icon(value < threshold);
}

// A lamp gauge: the unlit lamp with an icon of icon_count lit pictures from lit_bitmap on
// top, chosen by icon_callback from module variable `variable` (module_var::none for none)
// and not drawn while failure key failure_key is active. The mouse list holds the
// whole-gauge parent and the records given after the callback (its tooltip).
#define LAMP_GAUGE(name, width_mm, unlit_bitmap, lit_bitmap, icon_count, variable, failure_key,  \
                   icon_callback, ...)                                                           \
    namespace {                                                                                  \
    extern ELEMENT_HEADER* name##_list_0[];                                                      \
    MOUSERECT name##_mouse[] = {MOUSE_PARENT(0, 0, 0, 0, 0), __VA_ARGS__, MOUSE_PARENT_END,      \
                                MOUSE_END};                                                      \
    }                                                                                            \
    GAUGE_HEADER(name, width_mm, name##_list_0, name##_mouse, nullptr);                          \
    namespace {                                                                                  \
    FAILURE_RECORD name##_failures[] = {{failure_key, FAIL_ACTION_NO_DRAW, 0}, {0, 0, 0}};       \
    PLATE_WITH_ICON(name, name, unlit_bitmap, lit_bitmap, icon_count, variable, lit_image_flags, \
                    name##_failures, icon_callback)                                              \
    }

constexpr int32_t warning_lamp_unlit_bitmap = 330;
constexpr int32_t warning_lamp_lit_bitmap = 340;

// One red lamp gauge: header name of width_mm, the unlit lamp, the lit icon reading module
// variable source through icon_cb, failing to "not drawn" under failure_key, and a
// whole-gauge tooltip without arguments.
#define WARNING_LAMP_GAUGE(name, width_mm, source, icon_cb, failure_key, tooltip)             \
    LAMP_GAUGE(name, width_mm, warning_lamp_unlit_bitmap, warning_lamp_lit_bitmap, 1, source, \
               failure_key, icon_cb, MOUSE_TOOLTIP_TEXT(tooltip, 0, nullptr))

#endif
