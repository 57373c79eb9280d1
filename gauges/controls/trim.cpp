// Trim: the three spring-loaded trim switches and the four trim-position lamps.
#include "gauges/common/plate.h"
#include "gauges/common/warning_lamp.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/sim_numbers.h"

double GAUGE_CALLBACK pitch_trim_switch_icon_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK roll_trim_switch_icon_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK rudder_trim_switch_icon_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK roll_trim_light_left_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK roll_trim_light_right_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK rudder_trim_light_left_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK rudder_trim_light_right_cb(ELEMENT_ICON_REC* icon);

// ---- the switches --------------------------------------------------------------------

// A trim switch: its case with an icon of three pictures on top (neutral, pushed toward
// the decreasing side, pushed toward the increasing side) chosen from the trim variable;
// the host's tooltip text; the two halves send the trim steps, on the click and on the
// release alike.
#define TRIM_SWITCH(name, width_mm, case_bitmap, switch_bitmap, variable, icon_callback,    \
                    tooltip_number, first_half, second_half)                                \
    namespace {                                                                             \
    extern ELEMENT_HEADER* name##_list_0[];                                                 \
    MOUSERECT name##_mouse[] = {MOUSE_PARENT(0, 0, 0, 0, 0),                                \
                                MOUSE_TOOLTIP_HOST_TEXT(tooltip_number),                    \
                                first_half,                                                 \
                                second_half,                                                \
                                MOUSE_PARENT_END,                                           \
                                MOUSE_END};                                                 \
    }                                                                                       \
    GAUGE_HEADER(name, width_mm, name##_list_0, name##_mouse, nullptr);                     \
    namespace {                                                                             \
    PLATE_WITH_ICON(name, name, case_bitmap, switch_bitmap, 3, variable, plate_image_flags, \
                    nullptr, icon_callback)                                                 \
    }

#define TRIM_HALF(x, y, w, h, cursor, event_id) \
    MOUSE_CHILD_EVENT(x, y, w, h, cursor, MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE, event_id)

// Vertical: the upper half trims down, the lower half up.
TRIM_SWITCH(Pitch_Trim_Switch, 40, 4030, 4040, module_var::pitch_trim_rad,
            pitch_trim_switch_icon_cb, 0x3128,
            TRIM_HALF(0, 0, 39, 30, CURSOR_DOWNARROW, key_event::pitch_trim_down_one_step),
            TRIM_HALF(0, 30, 39, 30, CURSOR_UPARROW, key_event::pitch_trim_up_one_step))
// Horizontal: the left half trims left, the right half right.
TRIM_SWITCH(Roll_Trim_Switch, 40, 3310, 3320, module_var::roll_trim_rad, roll_trim_switch_icon_cb,
            0x3129, TRIM_HALF(0, 0, 30, 39, CURSOR_DOWNARROW, key_event::roll_trim_left_one_step),
            TRIM_HALF(30, 0, 30, 39, CURSOR_UPARROW, key_event::roll_trim_right_one_step))
TRIM_SWITCH(Rudder_Trim_Switch, 40, 3330, 3340, module_var::rudder_trim_rad,
            rudder_trim_switch_icon_cb, 0x312c,
            TRIM_HALF(0, 0, 30, 39, CURSOR_DOWNARROW, key_event::rudder_trim_left_one_step),
            TRIM_HALF(30, 0, 30, 39, CURSOR_UPARROW, key_event::rudder_trim_right_one_step))

#undef TRIM_HALF
#undef TRIM_SWITCH

// ---- the lamps -----------------------------------------------------------------------

// Icon 0 dim red, icon 1 bright red; dark when the panel's power fails.
LAMP_GAUGE(Roll_Trim_Light_Left, 20, 3350, 3360, 2, module_var::roll_trim_rad, 20,
           roll_trim_light_left_cb, MOUSE_TOOLTIP_TEXT("Roll trim light left", 0, nullptr))
LAMP_GAUGE(Roll_Trim_Light_Right, 20, 3350, 3360, 2, module_var::roll_trim_rad, 20,
           roll_trim_light_right_cb, MOUSE_TOOLTIP_TEXT("Roll trim light right", 0, nullptr))
LAMP_GAUGE(Rudder_Trim_Light_Left, 20, 3350, 3360, 2, module_var::rudder_trim_rad, 20,
           rudder_trim_light_left_cb, MOUSE_TOOLTIP_TEXT("Rudder trim light left", 0, nullptr))
LAMP_GAUGE(Rudder_Trim_Light_Right, 20, 3350, 3360, 2, module_var::rudder_trim_rad, 20,
           rudder_trim_light_right_cb, MOUSE_TOOLTIP_TEXT("Rudder trim light right", 0, nullptr))

namespace {

// ---- state ---------------------------------------------------------------------------

// What one switch remembers between updates: the trim value it saw last and how many
// updates each pushed picture still shows.
struct TRIM_SWITCH_STATE {
    double last_value;
    int decrease_count;
    int increase_count;
};

TRIM_SWITCH_STATE pitch_trim_switch_state = {};
TRIM_SWITCH_STATE roll_trim_switch_state = {};
TRIM_SWITCH_STATE rudder_trim_switch_state = {};

// A change shows its picture on the update of the change and the five after it.
constexpr int trim_switch_hold_updates = 6;

constexpr double trim_switch_neutral = 0.0;
constexpr double trim_switch_decreasing = 1.0;
constexpr double trim_switch_increasing = 2.0;

// Trim offsets, radians: dim from 0.1 degree, bright from 0.5 degree.
constexpr double trim_light_dim_from_rad = 0.00174533;
constexpr double trim_light_bright_from_rad = 0.00872665;

constexpr double trim_light_dim = 0.0;
constexpr double trim_light_bright = 1.0;

// The switch picture for trim value v: pushed the way the value is moving, back to
// neutral once it has stood still long enough.
double trim_switch_icon(TRIM_SWITCH_STATE& state, double v) {
    if (state.decrease_count >= 0) --state.decrease_count;
    if (state.increase_count >= 0) --state.increase_count;
    if (state.last_value > v) {
        state.decrease_count = trim_switch_hold_updates;
        state.increase_count = 0;
    }
    if (state.last_value < v) {
        state.increase_count = trim_switch_hold_updates;
        state.decrease_count = 0;
    }
    state.last_value = v;
    if (state.decrease_count > 0) return trim_switch_decreasing;
    if (state.increase_count > 0) return trim_switch_increasing;
    return trim_switch_neutral;
}

// A lamp of the side the offset lies on: offset is the trim value turned toward that side
// (negated for the left lamps), so that both sides share one pair of thresholds.
double trim_light_icon(double offset) {
    if (offset >= trim_light_bright_from_rad) return trim_light_bright;
    if (offset >= trim_light_dim_from_rad) return trim_light_dim;
    return warning_lamp_dark;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK pitch_trim_switch_icon_cb(ELEMENT_ICON_REC* icon) {
    return trim_switch_icon(pitch_trim_switch_state, icon->source_var.var_value);
}

double GAUGE_CALLBACK roll_trim_switch_icon_cb(ELEMENT_ICON_REC* icon) {
    return trim_switch_icon(roll_trim_switch_state, icon->source_var.var_value);
}

double GAUGE_CALLBACK rudder_trim_switch_icon_cb(ELEMENT_ICON_REC* icon) {
    return trim_switch_icon(rudder_trim_switch_state, icon->source_var.var_value);
}

double GAUGE_CALLBACK roll_trim_light_left_cb(ELEMENT_ICON_REC* icon) {
    return trim_light_icon(-icon->source_var.var_value);
}

double GAUGE_CALLBACK roll_trim_light_right_cb(ELEMENT_ICON_REC* icon) {
    return trim_light_icon(icon->source_var.var_value);
}

double GAUGE_CALLBACK rudder_trim_light_left_cb(ELEMENT_ICON_REC* icon) {
    return trim_light_icon(-icon->source_var.var_value);
}

double GAUGE_CALLBACK rudder_trim_light_right_cb(ELEMENT_ICON_REC* icon) {
    return trim_light_icon(icon->source_var.var_value);
}
