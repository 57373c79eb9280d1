// Fuel controls and lamps: Drop_Tanks_Switch, Fuel_Valve, Low_Fuel_Level_Light and
// Low_Fuel_Press_Light.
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

void GAUGE_CALLBACK drop_tanks_switch_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                               uintptr_t extra_data);
double GAUGE_CALLBACK drop_tanks_switch_lit_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK drop_tanks_switch_guard_cb(ELEMENT_ICON_REC* icon);
const char* GAUGE_CALLBACK drop_tanks_switch_tooltip_state(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*);
int32_t GAUGE_CALLBACK drop_tanks_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
void GAUGE_CALLBACK fuel_valve_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                        uintptr_t extra_data);
double GAUGE_CALLBACK fuel_valve_icon_cb(ELEMENT_ICON_REC* icon);
const char* GAUGE_CALLBACK fuel_valve_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*);
int32_t GAUGE_CALLBACK fuel_valve_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK low_fuel_level_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK low_fuel_press_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK low_fuel_press_light_tooltip_bars(double, uint32_t, const char*,
                                                        MODULE_VAR*, GAUGEHDR*);

// ---- what these gauges share -----------------------------------------------------------

namespace {

constexpr uint32_t plain_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lamp_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

constexpr ELEMENT_ICON_REC fuel_control_icon(GAUGEHDR* gauge, int32_t bitmap, int32_t icons,
                                             uint32_t flags, FAILURE_RECORD* failures,
                                             int32_t variable, ELEMENT_HEADER** children,
                                             ICON_CALLBACK callback) {
    return {
        .header = {.kind = ELEMENT_ICON, .resource_id = bitmap, .position = {0, 0},
                   .gauge = gauge, .children = children, .failures = failures,
                   .image_flags = flags},
        .source_var = {.id = variable},
        .scale = 1.0,
        .switch_type = 0,
        .switch_count = icons,
        .offset = 0,
        .callback = callback,
    };
}

// A lamp: the unlit glass, and over it the lit one while the callback says so.
constexpr double lamp_lit = 0.0;
constexpr double lamp_dark = -1.0;

}  // namespace

// ---- Drop_Tanks_Switch -----------------------------------------------------------------

namespace {
extern ELEMENT_HEADER* drop_tanks_switch_list_0[];
extern ELEMENT_HEADER* drop_tanks_switch_list_1[];
extern ELEMENT_HEADER* drop_tanks_switch_list_2[];
extern MOUSERECT drop_tanks_switch_mouse_rects[];
}  // namespace

constinit GAUGEHDR Drop_Tanks_Switch =
    engine_fuel_header("Drop_Tanks_Switch", 30, drop_tanks_switch_list_0,
                       drop_tanks_switch_mouse_rects, drop_tanks_switch_gauge_cb);

namespace {

// The button with its guard raised.
constinit ELEMENT_STATIC_IMAGE_REC drop_tanks_switch_button =
    engine_fuel_image(&Drop_Tanks_Switch, 3280, plain_flags, drop_tanks_switch_list_1);
ELEMENT_HEADER* drop_tanks_switch_list_0[] = {&drop_tanks_switch_button.header, nullptr};

// Variable 868 is refreshed by the host and not used.
constinit ELEMENT_ICON_REC drop_tanks_switch_lit_button =
    fuel_control_icon(&Drop_Tanks_Switch, 3300, 1, plain_flags, nullptr,
                      module_var::cabin_not_pressurized, drop_tanks_switch_list_2,
                      drop_tanks_switch_lit_cb);
ELEMENT_HEADER* drop_tanks_switch_list_1[] = {&drop_tanks_switch_lit_button.header, nullptr};

// The closed guard, drawn over the button.
constinit ELEMENT_ICON_REC drop_tanks_switch_guard =
    fuel_control_icon(&Drop_Tanks_Switch, 3290, 1, plain_flags, nullptr, module_var::none,
                      nullptr, drop_tanks_switch_guard_cb);
ELEMENT_HEADER* drop_tanks_switch_list_2[] = {&drop_tanks_switch_guard.header, nullptr};

TOOLTIP_ARG drop_tanks_switch_tooltip_args[] = {
    TOOLTIP_ARG_STRING(drop_tanks_switch_tooltip_state),
};

MOUSERECT drop_tanks_switch_mouse_rects[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("External tanks dropping button (%1!s!)", 1,
                       drop_tanks_switch_tooltip_args),
    MOUSE_CHILD_CALLBACK(4, 4, 60, 65, CURSOR_HAND, MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE,
                         drop_tanks_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Fuel_Valve ------------------------------------------------------------------------

namespace {
extern ELEMENT_HEADER* fuel_valve_list_0[];
extern ELEMENT_HEADER* fuel_valve_list_1[];
extern MOUSERECT fuel_valve_mouse_rects[];
}  // namespace

constinit GAUGEHDR Fuel_Valve = engine_fuel_header("Fuel_Valve", 30, fuel_valve_list_0,
                                                   fuel_valve_mouse_rects, fuel_valve_gauge_cb);

namespace {

constinit ELEMENT_STATIC_IMAGE_REC fuel_valve_plate =
    engine_fuel_image(&Fuel_Valve, 3370, plain_flags, fuel_valve_list_1);
ELEMENT_HEADER* fuel_valve_list_0[] = {&fuel_valve_plate.header, nullptr};

// Icon 0 (3380) is the lever down, closed; icon 1 (3381) the lever up, open.
constinit ELEMENT_ICON_REC fuel_valve_lever =
    fuel_control_icon(&Fuel_Valve, 3380, 2, plain_flags, nullptr, module_var::fuel_valve_open,
                      nullptr, fuel_valve_icon_cb);
ELEMENT_HEADER* fuel_valve_list_1[] = {&fuel_valve_lever.header, nullptr};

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

// ---- the two lamps ----------------------------------------------------------------------

namespace {

// The unlit glass, and over it the lit one while the callback says so; it fails with key.
struct FUEL_LAMP {
    FAILURE_RECORD failures[2];
    ELEMENT_STATIC_IMAGE_REC glass;
    ELEMENT_ICON_REC lit;
    ELEMENT_HEADER* level_0[2];
    ELEMENT_HEADER* level_1[2];
};

constexpr FUEL_LAMP fuel_lamp(FUEL_LAMP* self, GAUGEHDR* gauge, int32_t failure_key,
                              int32_t variable, ICON_CALLBACK callback) {
    return {
        {{failure_key, FAIL_ACTION_NO_DRAW, 0}, {0, 0, 0}},
        engine_fuel_image(gauge, 330, plain_flags, self->level_1),
        fuel_control_icon(gauge, 340, 1, lamp_flags, self->failures, variable, nullptr,
                          callback),
        {&self->glass.header, nullptr},
        {&self->lit.header, nullptr},
    };
}

extern FUEL_LAMP low_fuel_level_light_lamp;
extern MOUSERECT low_fuel_level_light_mouse[];
extern FUEL_LAMP low_fuel_press_light_lamp;
extern MOUSERECT low_fuel_press_light_mouse[];

}  // namespace

// ---- Low_Fuel_Level_Light --------------------------------------------------------------

constinit GAUGEHDR Low_Fuel_Level_Light =
    engine_fuel_header("Low_Fuel_Level_Light", 30, low_fuel_level_light_lamp.level_0,
                       low_fuel_level_light_mouse, nullptr);

namespace {

constinit FUEL_LAMP low_fuel_level_light_lamp =
    fuel_lamp(&low_fuel_level_light_lamp, &Low_Fuel_Level_Light, 21, module_var::none,
              low_fuel_level_light_cb);

MOUSERECT low_fuel_level_light_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Low fuel level light (less than 300 kg)", 0, nullptr),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Low_Fuel_Press_Light --------------------------------------------------------------

constinit GAUGEHDR Low_Fuel_Press_Light =
    engine_fuel_header("Low_Fuel_Press_Light", 32, low_fuel_press_light_lamp.level_0,
                       low_fuel_press_light_mouse, nullptr);

namespace {

constinit FUEL_LAMP low_fuel_press_light_lamp =
    fuel_lamp(&low_fuel_press_light_lamp, &Low_Fuel_Press_Light, 20,
              module_var::fuel_pressure_psf, low_fuel_press_light_cb);

TOOLTIP_ARG low_fuel_press_light_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(low_fuel_press_light_tooltip_bars),
};

MOUSERECT low_fuel_press_light_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Low fuel pressure light (%1!4.2f! bars)", 1,
                       low_fuel_press_light_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

constexpr double low_fuel_level_below_kg = 300.0;
constexpr double low_fuel_pressure_below_bar = 0.8;
// The button shows lit on this many updates after the drop.
constexpr int32_t drop_tanks_lit_updates = 9;

int32_t drop_tanks_switch_guard_closed = 1;
int32_t drop_tanks_switch_lit = 0;
int32_t drop_tanks_switch_lit_count = 0;
int32_t fuel_valve_open = 0;
double low_fuel_press_light_bars = 0.0;

// Each control's click, as the radio sets keep theirs.
RADIO_SET_SOUND drop_tanks_switch_state = {nullptr, nullptr, nullptr, nullptr};
RADIO_SET_SOUND fuel_valve_state = {nullptr, nullptr, nullptr, nullptr};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

void GAUGE_CALLBACK drop_tanks_switch_gauge_cb(GAUGEHDR*, int32_t service_id,
                                               uintptr_t extra_data) {
    radio_set_sound_service(&drop_tanks_switch_state, service_id, extra_data, WAVE_SWITCH_CLICK);
}

// Lit on this update; the count runs down and puts the light out after the last one.
double GAUGE_CALLBACK drop_tanks_switch_lit_cb(ELEMENT_ICON_REC*) {
    if (drop_tanks_switch_lit == 0) return lamp_dark;
    --drop_tanks_switch_lit_count;
    if (drop_tanks_switch_lit_count == 0) drop_tanks_switch_lit = 0;
    return lamp_lit;
}

double GAUGE_CALLBACK drop_tanks_switch_guard_cb(ELEMENT_ICON_REC*) {
    return drop_tanks_switch_guard_closed != 0 ? 0.0 : -1.0;
}

const char* GAUGE_CALLBACK drop_tanks_switch_tooltip_state(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*) {
    if (drop_tanks_switch_guard_closed != 0) return "Switch protected";
    return g_drop_tanks_dropped == 0 ? "Tanks not dropped" : "Tanks dropped";
}

// Left: drop the tanks, once, with the guard open. Right: open or close the guard.
int32_t GAUGE_CALLBACK drop_tanks_switch_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        if (drop_tanks_switch_guard_closed == 0 && g_drop_tanks_dropped == 0) {
            trigger_key_event(key_event::drop_tanks_release_1, 0);
            trigger_key_event(key_event::drop_tanks_release_2, 0);
            trigger_key_event(key_event::drop_tanks_release_3, 0);
            trigger_key_event(key_event::drop_tanks_release_3, 0);
            drop_tanks_switch_lit = 1;
            g_drop_tanks_dropped = 1;
            radio_set_play(&drop_tanks_switch_state);
            drop_tanks_switch_lit_count = drop_tanks_lit_updates;
        }
    } else if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        drop_tanks_switch_guard_closed = drop_tanks_switch_guard_closed == 0 ? 1 : 0;
        radio_set_play(&drop_tanks_switch_state);
    }
    return 0;
}

void GAUGE_CALLBACK fuel_valve_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    radio_set_sound_service(&fuel_valve_state, service_id, extra_data, WAVE_SWITCH_CLICK);
}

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
    trigger_key_event(key_event::toggle_fuel_valve, 0);
    radio_set_play(&fuel_valve_state);
    return 0;
}

double GAUGE_CALLBACK low_fuel_level_light_cb(ELEMENT_ICON_REC*) {
    return g_fuel_total_kg < low_fuel_level_below_kg ? lamp_lit : lamp_dark;
}

double GAUGE_CALLBACK low_fuel_press_light_cb(ELEMENT_ICON_REC* icon) {
    low_fuel_press_light_bars = icon->source_var.var_value / psf_per_bar;
    return low_fuel_press_light_bars < low_fuel_pressure_below_bar ? lamp_lit : lamp_dark;
}

double GAUGE_CALLBACK low_fuel_press_light_tooltip_bars(double, uint32_t, const char*,
                                                        MODULE_VAR*, GAUGEHDR*) {
    return low_fuel_press_light_bars;
}
