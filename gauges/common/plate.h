// Two-layer gauges: a plate (lamp body, slot, switch case) with one icon or one slider on
// top, the shape most controls and every warning lamp share.
#ifndef ORVEX_GAUGES_COMMON_PLATE_H
#define ORVEX_GAUGES_COMMON_PLATE_H

#include "module/declare.h"
#include "module/sim_numbers.h"

// The image flags of plates, handles and knobs, and of lit lamps (bright).
constexpr uint32_t plate_image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
// The plate's flags plus IMAGE_USE_BRIGHT. PLATE_WITH_ICON gives its plate plate_image_flags and
// takes the icon's flags as an argument, so passing this set brightens the icon and leaves the
// plate beneath it as it was. PLATE_WITH_SLIDER has no such argument: slot and knob both use
// plate_image_flags. In both macros the plate's children pointer needs the name prefix##_list_1
// before that list can be defined, hence the extern declaration ahead of it. The records are
// ordinary globals named from prefix, so each use needs a prefix of its own, and owner must
// already be declared because its address is taken.
constexpr uint32_t lit_image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// prefix##_list_0, the gauge's root list: the plate at (0,0), and on it an icon of
// icon_count pictures from icon_bitmap at (0,0), from module variable `variable` through
// icon_callback (null: the variable picks the picture), with failure_list (or null).
#define PLATE_WITH_ICON(prefix, owner, plate_bitmap, icon_bitmap, icon_count, variable, \
                        icon_flags, failure_list, icon_callback)                        \
    extern ELEMENT_HEADER* prefix##_list_1[];                                           \
    ELEMENT_STATIC_IMAGE_REC prefix##_plate = {                                         \
        .header = {.kind = ELEMENT_STATIC_IMAGE,                                        \
                   .resource_id = plate_bitmap,                                         \
                   .position = {0, 0},                                                  \
                   .gauge = &owner,                                                     \
                   .children = prefix##_list_1,                                         \
                   .image_flags = plate_image_flags},                                   \
    };                                                                                  \
    ELEMENT_HEADER* prefix##_list_0[] = {&prefix##_plate.header, nullptr};              \
    ELEMENT_ICON_REC prefix##_icon = {                                                  \
        .header = {.kind = ELEMENT_ICON,                                                \
                   .resource_id = icon_bitmap,                                          \
                   .position = {0, 0},                                                  \
                   .gauge = &owner,                                                     \
                   .failures = failure_list,                                            \
                   .image_flags = icon_flags},                                          \
        .source_var = {.id = variable},                                                 \
        .switch_type = 0,                                                               \
        .scale = 1.0,                                                                   \
        .offset = 0,                                                                    \
        .num_icons = icon_count,                                                        \
        .callback = icon_callback,                                                      \
    };                                                                                  \
    ELEMENT_HEADER* prefix##_list_1[] = {&prefix##_icon.header, nullptr};

// prefix##_list_0: the slot at (0,0) with a knob at (knob_x, knob_y) on it, moved by no x
// source (x_scale) and by module variable variable_y times y_scale pixels down.
#define PLATE_WITH_SLIDER(prefix, owner, slot_bitmap, knob_bitmap, knob_x, knob_y, x_scale, \
                          variable_y, y_scale)                                              \
    extern ELEMENT_HEADER* prefix##_list_1[];                                               \
    ELEMENT_STATIC_IMAGE_REC prefix##_plate = {                                             \
        .header = {.kind = ELEMENT_STATIC_IMAGE,                                            \
                   .resource_id = slot_bitmap,                                              \
                   .position = {0, 0},                                                      \
                   .gauge = &owner,                                                         \
                   .children = prefix##_list_1,                                             \
                   .image_flags = plate_image_flags},                                       \
    };                                                                                      \
    ELEMENT_HEADER* prefix##_list_0[] = {&prefix##_plate.header, nullptr};                  \
    ELEMENT_SLIDER_REC prefix##_knob = {                                                    \
        .header = {.kind = ELEMENT_SLIDER,                                                  \
                   .resource_id = knob_bitmap,                                              \
                   .position = {knob_x, knob_y},                                            \
                   .gauge = &owner,                                                         \
                   .image_flags = plate_image_flags},                                       \
        .source_var_x = {.id = module_var::none},                                           \
        .scale_x = x_scale,                                                                 \
        .source_var_y = {.id = variable_y},                                                 \
        .scale_y = y_scale,                                                                 \
        .callback_x = nullptr,                                                              \
        .callback_y = nullptr,                                                              \
    };                                                                                      \
    ELEMENT_HEADER* prefix##_list_1[] = {&prefix##_knob.header, nullptr};

#endif
