// Turn coordinator: Turn_Coordinator, turn needle, sideslip ball and power-off flag.
#include "gauges/flight/turn_coordinator.h"

#include "module/catalogue.h"
#include "module/declare.h"
#include "module/sim_numbers.h"

// Builds one gauge as a chain of linked element records and supplies the callbacks that turn host
// variables into ball, flag and needle values. The header points at the first list, and each
// element names the list holding the next: face, ball, tube, flag, needle, bezel. Each callback
// reads the variable value held in the record it is given and keeps no state, so their order does
// not matter.
double GAUGE_CALLBACK turn_coordinator_ball_cb(ELEMENT_SLIDER_REC* ball);
double GAUGE_CALLBACK turn_coordinator_flag_cb(ELEMENT_ICON_REC* flag);
double GAUGE_CALLBACK turn_coordinator_turn_cb(ELEMENT_NEEDLE_REC* needle);

namespace {
// The header needs these addresses and the elements need the header's, so the tables are declared
// here and defined further down in the same unnamed namespace.
extern ELEMENT_HEADER* turn_coordinator_list_0[];
extern MOUSERECT turn_coordinator_mouse[];

// Needle units (turn rate / 256), with stops at +-4.5.
NONLINEARITY turn_coordinator_nonlinearity[4] = {
    {98, 58, -5, 0}, {98, 58, -4.5, 0}, {142, 58, 4.5, 0}, {142, 58, 5, 0}};
}  // namespace

// ---- Turn_Coordinator --------------------------------------------------------------

GAUGEHDR Turn_Coordinator = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Turn_Coordinator",
    .elements_list = turn_coordinator_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = turn_coordinator_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// No count goes with this table: the all-zero row ends it, so new entries belong above that row.
// At zero the needle stands midway between its stops.
FAILURE_RECORD turn_coordinator_needle_failures[] = {
    {18, FAIL_ACTION_FREEZE, 0}, {20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

// Each element refers to a list that is defined only after it. When inserting an element, relink
// both its predecessor's children and its own, or the rest of the chain is lost.
extern ELEMENT_HEADER* turn_coordinator_list_1[];
extern ELEMENT_HEADER* turn_coordinator_list_2[];
extern ELEMENT_HEADER* turn_coordinator_list_3[];
extern ELEMENT_HEADER* turn_coordinator_list_4[];
extern ELEMENT_HEADER* turn_coordinator_list_5[];

ELEMENT_STATIC_IMAGE_REC turn_coordinator_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1440,
               .position = {0, 0},
               .gauge = &Turn_Coordinator,
               .children = turn_coordinator_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* turn_coordinator_list_0[] = {&turn_coordinator_face.header, nullptr};

// Sideways straight from the variable; upward through the square its callback returns.
ELEMENT_SLIDER_REC turn_coordinator_ball = {
    .header = {.kind = ELEMENT_SLIDER,
               .resource_id = 1460,
               .position = {107, 111},
               .gauge = &Turn_Coordinator,
               .children = turn_coordinator_list_2,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::sideslip_ball_deflection},
    .scale_x = turn_coordinator_ball_px_per_unit,
    .source_var_y = {.id = module_var::sideslip_ball_deflection},
    .scale_y = -turn_coordinator_ball_rise_px_per_unit_sq,
    .callback_x = nullptr,
    .callback_y = turn_coordinator_ball_cb,
};
ELEMENT_HEADER* turn_coordinator_list_1[] = {&turn_coordinator_ball.header, nullptr};

// Follows the ball in the chain so that it is painted over the ball.
ELEMENT_STATIC_IMAGE_REC turn_coordinator_tube = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1490,
               .position = {27, 97},
               .gauge = &Turn_Coordinator,
               .children = turn_coordinator_list_3,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* turn_coordinator_list_2[] = {&turn_coordinator_tube.header, nullptr};

ELEMENT_ICON_REC turn_coordinator_flag = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1470,
               .position = {79, 64},
               .gauge = &Turn_Coordinator,
               .children = turn_coordinator_list_4,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::supply_voltage_v},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = turn_coordinator_flag_cb,
};
ELEMENT_HEADER* turn_coordinator_list_3[] = {&turn_coordinator_flag.header, nullptr};

// The nonlinearity points lie 22 pixels either side of x 120, the pivot's own column, so a value
// of 0 points straight up. The count must match the table's four rows.
ELEMENT_NEEDLE_REC turn_coordinator_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1450,
               .position = {120, 189},
               .second_point = {30, 12},
               .gauge = &Turn_Coordinator,
               .children = turn_coordinator_list_5,
               .failures = turn_coordinator_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::turn_rate_x256},
    .nonlinearity = turn_coordinator_nonlinearity,
    .nonlinearity_count = 4,
    .max_degrees_per_tick = 0,
    .callback = turn_coordinator_turn_cb,
};
ELEMENT_HEADER* turn_coordinator_list_4[] = {&turn_coordinator_needle.header, nullptr};

// Names no children, which ends the chain.
ELEMENT_STATIC_IMAGE_REC turn_coordinator_bezel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1480,
               .position = {0, 0},
               .gauge = &Turn_Coordinator,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* turn_coordinator_list_5[] = {&turn_coordinator_bezel.header, nullptr};

MOUSERECT turn_coordinator_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3090),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

constexpr double turn_rate_raw_per_unit = module_scale::turn_rate;
constexpr double flag_supply_limit_v = 20.0;  // the flag shows at this voltage and below

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK turn_coordinator_ball_cb(ELEMENT_SLIDER_REC* ball) {
    // Squaring drops the sign, so the ball rises alike on both sides; the negative scale_y makes
    // that rise upward, as y grows downward. A deflection of 128 gives 66 pixels sideways and
    // 16384 / 3276.8 = 5 pixels up; -128 gives 66 the other way and the same 5 up.
    const double deflection = ball->source_var_y.var_value;
    return deflection * deflection;
}

// Returns -1 to hide the flag, or 0 for its single icon. The comparison is strict: exactly 20.0 V
// still shows the flag, 20.1 V hides it.
double GAUGE_CALLBACK turn_coordinator_flag_cb(ELEMENT_ICON_REC* flag) {
    return flag->source_var.var_value > flag_supply_limit_v ? -1.0 : 0.0;
}

// Converts the raw variable to the nonlinearity table's units: at 256 per unit, 1152 becomes 4.5,
// the right-hand stop. No clamp is needed here, because the table's end pairs already hold the
// needle.
double GAUGE_CALLBACK turn_coordinator_turn_cb(ELEMENT_NEEDLE_REC* needle) {
    return needle->source_var.var_value / turn_rate_raw_per_unit;
}
