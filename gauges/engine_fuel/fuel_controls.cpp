// Fuel controls and lamps: Drop_Tanks_Switch, Fuel_Valve, Low_Fuel_Level_Light and
// Low_Fuel_Press_Light.
#include "gauges/common/plate.h"
#include "gauges/common/warning_lamp.h"
#include "gauges/engine_fuel/engine_fuel_records.h"
#include "gauges/engine_fuel/engine_instruments.h"
#include "gauges/radios/radio_set.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"
#include "module/whole_numbers.h"

// Runs four cockpit instruments: a guarded button that releases the external tanks, a fuel valve
// lever, and two lamps for low fuel and low fuel pressure. Static tables tie the instruments to
// their callbacks, which the host calls to draw, to fill in tooltips and to pass on clicks. A
// click changes the static state below or sends key events, and the draw callbacks show the result
// on a later update. The valve and pressure tooltips repeat what the latest draw callback stored.
// The total behind the fuel level lamp is computed by the fuel quantity gauges, not here.
void GAUGE_CALLBACK drop_tanks_switch_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                               uintptr_t extra_data);
double GAUGE_CALLBACK drop_tanks_switch_lit_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK drop_tanks_switch_guard_cb(ELEMENT_ICON_REC* icon);
const char* GAUGE_CALLBACK drop_tanks_switch_tooltip_state(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*);
int32_t GAUGE_CALLBACK drop_tanks_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
void GAUGE_CALLBACK fuel_valve_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);
double GAUGE_CALLBACK fuel_valve_icon_cb(ELEMENT_ICON_REC* icon);
const char* GAUGE_CALLBACK fuel_valve_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*);
int32_t GAUGE_CALLBACK fuel_valve_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK low_fuel_level_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK low_fuel_press_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK low_fuel_press_light_tooltip_bars(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*);

// ---- Drop_Tanks_Switch -----------------------------------------------------------------

namespace {
// Declared ahead because the tables form a circle: the gauge header needs the first list and the
// mouse rectangles, while the elements in those lists need the address of the gauge header.
extern ELEMENT_HEADER* drop_tanks_switch_list_0[];
extern ELEMENT_HEADER* drop_tanks_switch_list_1[];
extern ELEMENT_HEADER* drop_tanks_switch_list_2[];
extern MOUSERECT drop_tanks_switch_mouse_rects[];
}  // namespace

GAUGE_HEADER(Drop_Tanks_Switch, 30, drop_tanks_switch_list_0, drop_tanks_switch_mouse_rects,
             drop_tanks_switch_gauge_cb);

namespace {

// The button with its guard raised, the button lit over it, and the closed guard on top.
constexpr ELEMENT_ICON_REC drop_tanks_switch_icon(int32_t bitmap, int32_t variable,
                                                  ELEMENT_HEADER** children,
                                                  ICON_CALLBACK callback) {
    // Both icons of this gauge differ only in bitmap, variable, children and callback. With a
    // single picture each, the callback's result decides how that picture is shown rather than
    // choosing among several.
    return {
        .header = {.kind = ELEMENT_ICON,
                   .resource_id = bitmap,
                   .position = {0, 0},
                   .gauge = &Drop_Tanks_Switch,
                   .children = children,
                   .image_flags = plate_image_flags},
        .source_var = {.id = variable},
        .switch_type = 0,
        .scale = 1.0,
        .offset = 0,
        .num_icons = 1,
        .callback = callback,
    };
}

// The root of the drawing chain: the plain button's child list holds the lit button, whose own
// child list holds the guard. Changing a child list changes what is drawn over what.
constinit ELEMENT_STATIC_IMAGE_REC drop_tanks_switch_button =
    engine_fuel_image(&Drop_Tanks_Switch, 3280, plate_image_flags, drop_tanks_switch_list_1);
ELEMENT_HEADER* drop_tanks_switch_list_0[] = {&drop_tanks_switch_button.header, nullptr};

// Variable 868 is refreshed by the host and not used.
constinit ELEMENT_ICON_REC drop_tanks_switch_lit_button = drop_tanks_switch_icon(
    3300, module_var::cabin_not_pressurized, drop_tanks_switch_list_2, drop_tanks_switch_lit_cb);
ELEMENT_HEADER* drop_tanks_switch_list_1[] = {&drop_tanks_switch_lit_button.header, nullptr};

// No host variable is named, since the guard exists only in this module, as
// drop_tanks_switch_guard_closed.
constinit ELEMENT_ICON_REC drop_tanks_switch_guard =
    drop_tanks_switch_icon(3290, module_var::none, nullptr, drop_tanks_switch_guard_cb);
ELEMENT_HEADER* drop_tanks_switch_list_2[] = {&drop_tanks_switch_guard.header, nullptr};

TOOLTIP_ARG drop_tanks_switch_tooltip_args[] = {
    TOOLTIP_ARG_STRING(drop_tanks_switch_tooltip_state),
};

// One rectangle takes both mouse buttons, and drop_tanks_switch_mouse tells them apart by the
// flags. The tooltip's argument count, 1, must match its argument table and the %1 in the text.
MOUSERECT drop_tanks_switch_mouse_rects[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("External tanks dropping button (%1!s!)", 1, drop_tanks_switch_tooltip_args),
    MOUSE_CHILD_CALLBACK(4, 4, 60, 65, CURSOR_HAND, MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE,
                         drop_tanks_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Fuel_Valve ------------------------------------------------------------------------

namespace {
extern ELEMENT_HEADER* fuel_valve_list_0[];
extern MOUSERECT fuel_valve_mouse_rects[];
}  // namespace

GAUGE_HEADER(Fuel_Valve, 30, fuel_valve_list_0, fuel_valve_mouse_rects, fuel_valve_gauge_cb);

namespace {

// The lever's slot, and the lever: icon 0 (3380) down, closed; icon 1 (3381) up, open.
PLATE_WITH_ICON(fuel_valve, Fuel_Valve, 3370, 3380, 2, module_var::fuel_valve_open,
                plate_image_flags, nullptr, fuel_valve_icon_cb)

TOOLTIP_ARG fuel_valve_tooltip_args[] = {
    TOOLTIP_ARG_STRING(fuel_valve_tooltip_state),
};

// Only the right button moves the lever.
MOUSERECT fuel_valve_mouse_rects[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Fuel valve (%1!s!)", 1, fuel_valve_tooltip_args),
    MOUSE_CHILD_CALLBACK(2, 10, 45, 210, CURSOR_HAND, MOUSE_RIGHT_SINGLE, fuel_valve_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Low_Fuel_Level_Light, Low_Fuel_Press_Light ----------------------------------------

WARNING_LAMP_GAUGE(Low_Fuel_Level_Light, 30, module_var::none, low_fuel_level_light_cb, 21,
                   "Low fuel level light (less than 300 kg)")

namespace {
TOOLTIP_ARG low_fuel_press_light_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(low_fuel_press_light_tooltip_bars),
};
}  // namespace

// The lamp's variable arrives in pounds per square foot; the callback turns it into bars for both
// the lamp and the tooltip.
LAMP_GAUGE(Low_Fuel_Press_Light, 32, warning_lamp_unlit_bitmap, warning_lamp_lit_bitmap, 1,
           module_var::fuel_pressure_psf, 20, low_fuel_press_light_cb,
           MOUSE_TOOLTIP_TEXT("Low fuel pressure light (%1!4.2f! bars)", 1,
                              low_fuel_press_light_tooltip_args))

namespace {

// ---- state ---------------------------------------------------------------------------

constexpr double low_fuel_level_below_kg = 300.0;
// Compared after the conversion to bars, so this limit must stay in bars and not in the host's
// unit.
constexpr double low_fuel_pressure_below_bar = 0.8;
// The button shows lit on this many updates after the drop.
constexpr int32_t drop_tanks_lit_updates = 9;

// Starts closed, so a right click has to open the guard before a left click can drop the tanks.
int32_t drop_tanks_switch_guard_closed = 1;
int32_t drop_tanks_switch_lit = 0;
// Draw updates left while drop_tanks_switch_lit is 1; the two are set together on a drop and run
// out together.
int32_t drop_tanks_switch_lit_count = 0;
// A copy of the host's valve position, written by the icon callback and read by the tooltip. It
// says closed until the first icon update.
int32_t fuel_valve_open = 0;
double low_fuel_press_light_bars = 0.0;

// Each control's click, as the radio sets keep theirs.
RADIO_SET_SOUND drop_tanks_switch_state = {nullptr, nullptr, nullptr, nullptr};
RADIO_SET_SOUND fuel_valve_state = {nullptr, nullptr, nullptr, nullptr};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

void GAUGE_CALLBACK drop_tanks_switch_gauge_cb(GAUGEHDR*, int32_t service_id,
                                               uintptr_t extra_data) {
    // Passes each service call on with this gauge's own sound record, the same one the mouse
    // callback plays from.
    radio_set_sound_service(&drop_tanks_switch_state, service_id, extra_data, WAVE_SWITCH_CLICK);
}

// Lit on this update; the count runs down and puts the light out after the last one.
double GAUGE_CALLBACK drop_tanks_switch_lit_cb(ELEMENT_ICON_REC*) {
    if (drop_tanks_switch_lit == 0) return warning_lamp_dark;
    // Set to 9 by the drop, the count reaches 8 on the first call and 0 on the ninth. The ninth
    // call clears the flag but still returns lit, so the tenth is the first dark one.
    --drop_tanks_switch_lit_count;
    if (drop_tanks_switch_lit_count == 0) drop_tanks_switch_lit = 0;
    return warning_lamp_lit;
}

// Shows the guard by the same lamp helper, with closed standing for the lit case; a right click
// changes the picture at the next update.
double GAUGE_CALLBACK drop_tanks_switch_guard_cb(ELEMENT_ICON_REC*) {
    return warning_lamp_icon(drop_tanks_switch_guard_closed != 0);
}

const char* GAUGE_CALLBACK drop_tanks_switch_tooltip_state(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*) {
    // The guard is tested first, so with it closed the tooltip says "Switch protected" even after
    // the tanks have gone.
    if (drop_tanks_switch_guard_closed != 0) return "Switch protected";
    return g_drop_tanks_dropped == 0 ? "Tanks not dropped" : "Tanks dropped";
}

// Left: drop the tanks, once, with the guard open. Right: open or close the guard.
int32_t GAUGE_CALLBACK drop_tanks_switch_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    // The left button takes precedence: if both flags were set, the guard would not move.
    if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        // Both conditions must hold. With the guard closed or the tanks already dropped, a left
        // click sends nothing, plays nothing and leaves the light alone.
        if (drop_tanks_switch_guard_closed == 0 && g_drop_tanks_dropped == 0) {
            trigger_key_event(key_event::drop_tanks_release_1, 0);
            trigger_key_event(key_event::drop_tanks_release_2, 0);
            trigger_key_event(key_event::drop_tanks_release_3, 0);
            trigger_key_event(key_event::drop_tanks_release_3, 0);
            drop_tanks_switch_lit = 1;
            // Blocks further drops: nothing in these callbacks sets it back to 0.
            g_drop_tanks_dropped = 1;
            radio_set_play(&drop_tanks_switch_state);
            // Must be set along with the lit flag. Were the flag 1 with the count at 0, the next
            // update would take it to -1, miss the test for 0 and leave the button lit.
            drop_tanks_switch_lit_count = drop_tanks_lit_updates;
        }
    } else if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        // Flips the guard whether or not the tanks have been dropped, so it can be closed again
        // afterwards.
        drop_tanks_switch_guard_closed = drop_tanks_switch_guard_closed == 0 ? 1 : 0;
        radio_set_play(&drop_tanks_switch_state);
    }
    return 0;
}

void GAUGE_CALLBACK fuel_valve_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    radio_set_sound_service(&fuel_valve_state, service_id, extra_data, WAVE_SWITCH_CLICK);
}

// Stores the host's position as a whole number and returns it as the icon number, so lever and
// tooltip agree.
double GAUGE_CALLBACK fuel_valve_icon_cb(ELEMENT_ICON_REC* icon) {
    fuel_valve_open = truncate_to_int(icon->source_var.var_value);
    return fuel_valve_open;
}

const char* GAUGE_CALLBACK fuel_valve_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*) {
    return fuel_valve_open == 0 ? "closed" : "open";
}

// The lever follows the host's valve on a later update.
int32_t GAUGE_CALLBACK fuel_valve_mouse(CLICK_RECORD*, uint32_t) {
    // Only asks the host to toggle; fuel_valve_open is left alone, because the next icon update
    // would overwrite it with the host's value anyway. The flags go unread, as the rectangle
    // passes right clicks only.
    trigger_key_event(key_event::toggle_fuel_valve, 0);
    radio_set_play(&fuel_valve_state);
    return 0;
}

// Uses g_fuel_total_kg as the fuel quantity gauges last left it, whatever the fuel selector shows:
// with 1200 kg in all and 250 kg in the fuselage, the lamp still compares 1200 with 300.
double GAUGE_CALLBACK low_fuel_level_light_cb(ELEMENT_ICON_REC*) {
    return warning_lamp_below(g_fuel_total_kg, low_fuel_level_below_kg);
}

double GAUGE_CALLBACK low_fuel_press_light_cb(ELEMENT_ICON_REC* icon) {
    // Kept for the tooltip, which has no icon record to read from. A pressure of half psf_per_bar,
    // for instance, becomes 0.5 bar, under the 0.8 limit.
    low_fuel_press_light_bars = icon->source_var.var_value / psf_per_bar;
    return warning_lamp_below(low_fuel_press_light_bars, low_fuel_pressure_below_bar);
}

// Returns the figure the lamp was last judged by, so text and lamp cannot disagree; it is 0 until
// the lamp's first update.
double GAUGE_CALLBACK low_fuel_press_light_tooltip_bars(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*) {
    return low_fuel_press_light_bars;
}
