// Flaps: the flap lever and the three flap lamps, the position lamp blinking in travel.
#include <math.h>

#include "gauges/common/plate.h"
#include "gauges/common/warning_lamp.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

double GAUGE_CALLBACK flaps_warning_light_cb(ELEMENT_ICON_REC* icon);
const char* GAUGE_CALLBACK flaps_warning_light_tooltip_state(double, uint32_t, const char*,
                                                             MODULE_VAR*, GAUGEHDR*);
double GAUGE_CALLBACK flaps_light_full_down_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK flaps_light_unlocked_cb(ELEMENT_ICON_REC* icon);

namespace {
extern ELEMENT_HEADER* flaps_lever_list_0[];
extern MOUSERECT flaps_lever_mouse[];
extern TOOLTIP_ARG flaps_warning_light_tooltip_args[];
}  // namespace

// ---- Flaps_Lever ---------------------------------------------------------------------

GAUGE_HEADER(Flaps_Lever, 33, flaps_lever_list_0, flaps_lever_mouse, nullptr);

namespace {

// 108/16384: the full handle travel moves the knob 108 pixels down, from y = 6 to 114.
PLATE_WITH_SLIDER(flaps_lever, Flaps_Lever, 4010, 4020, 2, 6, 0.0, module_var::flap_handle_position,
                  0.006591796875)

// The host evaluates the angle in the text.
MOUSERECT flaps_lever_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Flaps lever (flaps are %((A:TRAILING EDGE FLAPS0 LEFT ANGLE,DEGREES) "
                       "d 0 >)%{if}%!d!° down%{else}up%{end})",
                       0, nullptr),
    MOUSE_CHILD_EVENT(2, 6, 70, 72, CURSOR_DOWNARROW, MOUSE_LEFT_SINGLE,
                      key_event::flaps_down_one_step),
    MOUSE_CHILD_EVENT(2, 78, 70, 72, CURSOR_UPARROW, MOUSE_LEFT_SINGLE,
                      key_event::flaps_up_one_step),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- the lamps -----------------------------------------------------------------------

// Icon 0 the first colour (15 degrees), icon 1 the second (full flaps).
LAMP_GAUGE(Flaps_Warning_Light, 80, 4050, 4060, 2, module_var::flap_position, 21,
           flaps_warning_light_cb,
           MOUSE_TOOLTIP_TEXT("Flaps extended warning light (%1!s!)", 1,
                              flaps_warning_light_tooltip_args))
WARNING_LAMP_GAUGE(Flaps_Light_Full_Down, 30, module_var::flap_position, flaps_light_full_down_cb,
                   21, "Flaps full down warning light")
WARNING_LAMP_GAUGE(Flaps_Light_Unlocked, 30, module_var::flap_position, flaps_light_unlocked_cb, 21,
                   "Flaps unlocked warning light")

namespace {

TOOLTIP_ARG flaps_warning_light_tooltip_args[] = {
    TOOLTIP_ARG_STRING(flaps_warning_light_tooltip_state),
};

// ---- state ---------------------------------------------------------------------------

// Flap position bands of the warning lamp.
constexpr double flaps_retracted_max = 100.0;
constexpr double flaps_15_from = 5200.0;
constexpr double flaps_15_to = 5700.0;
constexpr double flaps_full_above = 16000.0;
constexpr double flaps_full_down_above = 16200.0;
constexpr double flaps_unlocked_above = 200.0;
// 2 Hz: the lamp is on in the second half of every half second.
constexpr double flaps_blink_period_s = 0.5;
constexpr double flaps_blink_on_after_s = 0.25;

constexpr int flaps_lamp_off = -1;
constexpr int flaps_lamp_first_colour = 0;
constexpr int flaps_lamp_second_colour = 1;

// The lamp's last result, for the tooltip: off before the first update.
int flaps_warning_light_state = flaps_lamp_off;

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

// Steady at the 15-degree and full positions, blinking while the flaps travel toward
// them. A flap value of exactly 16000 blinks with the travel toward full.
double GAUGE_CALLBACK flaps_warning_light_cb(ELEMENT_ICON_REC* icon) {
    const double phase = fmod(read_module_var(module_var::simulation_time_s), flaps_blink_period_s);
    const bool blink_on = phase > flaps_blink_on_after_s;
    const double flaps = icon->source_var.var_value;
    int state = flaps_lamp_off;
    if (flaps <= flaps_retracted_max) {
        state = flaps_lamp_off;
    } else if (flaps < flaps_15_from) {
        state = blink_on ? flaps_lamp_first_colour : flaps_lamp_off;
    } else if (flaps <= flaps_15_to) {
        state = flaps_lamp_first_colour;
    } else if (flaps <= flaps_full_above) {
        state = blink_on ? flaps_lamp_second_colour : flaps_lamp_off;
    } else {
        state = flaps_lamp_second_colour;
    }
    flaps_warning_light_state = state;
    return state;
}

const char* GAUGE_CALLBACK flaps_warning_light_tooltip_state(double, uint32_t, const char*,
                                                             MODULE_VAR*, GAUGEHDR*) {
    if (flaps_warning_light_state == flaps_lamp_first_colour) return "Flaps 15°";
    if (flaps_warning_light_state == flaps_lamp_second_colour) return "Full flaps";
    return "Flaps retracted";
}

double GAUGE_CALLBACK flaps_light_full_down_cb(ELEMENT_ICON_REC* icon) {
    return warning_lamp_icon(icon->source_var.var_value > flaps_full_down_above);
}

double GAUGE_CALLBACK flaps_light_unlocked_cb(ELEMENT_ICON_REC* icon) {
    return warning_lamp_icon(icon->source_var.var_value > flaps_unlocked_above);
}
