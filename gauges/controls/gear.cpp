// Landing gear and brakes: the gear handle, the gear lamps, the forgotten-gear warning and
// the parking-brake handle with its sound.
#include "gauges/common/plate.h"
#include "gauges/common/warning_lamp.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

// Four gauges take shape here, each built as static records that tie pictures, mouse areas and
// callbacks to a header. On an update an icon callback receives its element's module variable in
// source_var and returns a picture index, or the dark value for a lamp. The three leg extensions
// feed both the green and red lamps and the forgotten-gear warning, which share thresholds. The
// parking brake's icon callback also stores its result for the tooltip, so the tooltip is only as
// fresh as the last icon update. Clicks send key events and leave the pictures to follow the
// host's variables.
double GAUGE_CALLBACK gear_lights_down_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK gear_lights_transit_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK gear_warning_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK parking_brake_icon_cb(ELEMENT_ICON_REC* icon);
int32_t GAUGE_CALLBACK parking_brake_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
const char* GAUGE_CALLBACK parking_brake_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*);
void GAUGE_CALLBACK parking_brake_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                           uintptr_t extra_data);

namespace {
// Declared ahead because each gauge header names its element and mouse lists before they are
// defined further down.
extern ELEMENT_HEADER* gear_lever_list_0[];
extern MOUSERECT gear_lever_mouse[];
extern ELEMENT_HEADER* gear_lights_list_0[];
extern MOUSERECT gear_lights_mouse[];
extern ELEMENT_HEADER* parking_brake_list_0[];
// The suffix keeps this list apart from the click callback parking_brake_mouse, declared above at
// global scope; giving both the same name would make its uses in this file ambiguous.
extern MOUSERECT parking_brake_mouse_list[];
}  // namespace

// ---- Gear_Lever ----------------------------------------------------------------------

GAUGE_HEADER(Gear_Lever, 40, gear_lever_list_0, gear_lever_mouse, nullptr);

namespace {

// The handle's variable picks the picture directly: icon 0 up, icon 1 down.
PLATE_WITH_ICON(gear_lever, Gear_Lever, 2470, 2480, 2, module_var::gear_handle_position,
                plate_image_flags, nullptr, nullptr)

MOUSERECT gear_lever_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3131),
    MOUSE_CHILD_EVENT(9, 33, 67, 107, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                      key_event::toggle_gear_handle),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Gear_Lights ---------------------------------------------------------------------

GAUGE_HEADER(Gear_Lights, 40, gear_lights_list_0, gear_lights_mouse, nullptr);

namespace {

// Green lamps (gear down and locked) and red ones (in transit), one of each per leg; each
// lamp goes dark when the panel's power fails.
FAILURE_RECORD gear_lights_failures[] = {{20, FAIL_ACTION_NO_DRAW, 0}, {0, 0, 0}};

// Each lamp's record names the list of its child, and those lists in turn hold addresses of later
// lamps, so the arrays must be declared before either side can be defined.
extern ELEMENT_HEADER* gear_lights_list_1[];
extern ELEMENT_HEADER* gear_lights_list_2[];
extern ELEMENT_HEADER* gear_lights_list_3[];
extern ELEMENT_HEADER* gear_lights_list_4[];
extern ELEMENT_HEADER* gear_lights_list_5[];
extern ELEMENT_HEADER* gear_lights_list_6[];

// The root of the element tree: the lamps hang below it through gear_lights_list_1 and are reached
// by no other path.
ELEMENT_STATIC_IMAGE_REC gear_lights_panel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3140,
               .position = {0, 0},
               .gauge = &Gear_Lights,
               .children = gear_lights_list_1,
               .image_flags = plate_image_flags},
};
ELEMENT_HEADER* gear_lights_list_0[] = {&gear_lights_panel.header, nullptr};

// One lamp of the chain: its picture, place, leg and test; children draw on top.
#define GEAR_LAMP(element, bitmap, x, y, leg, test, children_list) \
    ELEMENT_ICON_REC element = {                                   \
        .header = {.kind = ELEMENT_ICON,                           \
                   .resource_id = bitmap,                          \
                   .position = {x, y},                             \
                   .gauge = &Gear_Lights,                          \
                   .children = children_list,                      \
                   .failures = gear_lights_failures,               \
                   .image_flags = lit_image_flags},                \
        .source_var = {.id = leg},                                 \
        .switch_type = 0,                                          \
        .scale = 1.0,                                              \
        .offset = 0,                                               \
        .num_icons = 1,                                            \
        .callback = test,                                          \
    };

// One picture per colour serves all three legs; only the position and the source variable differ.
constexpr int32_t green_lamp = 4200;
constexpr int32_t red_lamp = 3180;

// The green and the red lamp of a leg read the same extension variable and differ in their test,
// so a leg can light either, both or neither.
GEAR_LAMP(gear_lights_right_down, green_lamp, 119, 75, module_var::gear_right_extension,
          gear_lights_down_cb, gear_lights_list_2)
GEAR_LAMP(gear_lights_nose_down, green_lamp, 68, 118, module_var::gear_nose_extension,
          gear_lights_down_cb, gear_lights_list_3)
GEAR_LAMP(gear_lights_left_down, green_lamp, 21, 75, module_var::gear_left_extension,
          gear_lights_down_cb, gear_lights_list_4)
GEAR_LAMP(gear_lights_right_transit, red_lamp, 104, 28, module_var::gear_right_extension,
          gear_lights_transit_cb, gear_lights_list_5)
GEAR_LAMP(gear_lights_nose_transit, red_lamp, 71, 15, module_var::gear_nose_extension,
          gear_lights_transit_cb, gear_lights_list_6)
GEAR_LAMP(gear_lights_left_transit, red_lamp, 37, 27, module_var::gear_left_extension,
          gear_lights_transit_cb, nullptr)
#undef GEAR_LAMP

ELEMENT_HEADER* gear_lights_list_1[] = {&gear_lights_right_down.header, nullptr};
// Each list holds one lamp and a null end mark, making a single chain: green right, nose, left,
// then red right, nose, left. Dropping a link would cut off every lamp after it, and a new lamp
// has to be linked in as some element's child.
ELEMENT_HEADER* gear_lights_list_2[] = {&gear_lights_nose_down.header, nullptr};
ELEMENT_HEADER* gear_lights_list_3[] = {&gear_lights_left_down.header, nullptr};
ELEMENT_HEADER* gear_lights_list_4[] = {&gear_lights_right_transit.header, nullptr};
ELEMENT_HEADER* gear_lights_list_5[] = {&gear_lights_nose_transit.header, nullptr};
ELEMENT_HEADER* gear_lights_list_6[] = {&gear_lights_left_transit.header, nullptr};

// No child rectangles: this gauge has nothing to click.
MOUSERECT gear_lights_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0xab31),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Gear_Warning_Light --------------------------------------------------------------

LAMP_GAUGE(Gear_Warning_Light, 80, 3190, 3200, 1, module_var::gear_warning_gate, 21,
           gear_warning_light_cb,
           MOUSE_TOOLTIP_TEXT("Gear down forgotten warning light", 0, nullptr))

// ---- Parking_Brake -------------------------------------------------------------------

GAUGE_HEADER(Parking_Brake, 52, parking_brake_list_0, parking_brake_mouse_list,
             parking_brake_gauge_cb);

namespace {

// Icon 0 released, icon 1 set.
PLATE_WITH_ICON(parking_brake, Parking_Brake, 4070, 4080, 2, module_var::parking_brake_position,
                plate_image_flags, nullptr, parking_brake_icon_cb)

TOOLTIP_ARG parking_brake_tooltip_args[] = {
    TOOLTIP_ARG_STRING(parking_brake_tooltip_state),
};

// The click area uses a callback rather than a plain event because a click must also play the
// sound.
MOUSERECT parking_brake_mouse_list[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Parking brakes (%1!s!)", 1, parking_brake_tooltip_args),
    MOUSE_CHILD_CALLBACK(1, 7, 28, 160, CURSOR_HAND, MOUSE_LEFT_SINGLE, parking_brake_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Legs from here on count as down and locked; below the transit band a leg is up.
constexpr double gear_leg_locked_above = 14500.0;
// Exclusive bound: a leg reading exactly 80 still shows no lamp.
constexpr double gear_leg_moving_above = 80.0;
constexpr double gear_leg_stopped_from = 16000.0;
// The warning is armed while its gate reads this or less.
constexpr double gear_warning_gate_max = 30.0;
// Exclusive as well: a reading of exactly 16300 still counts as released.
constexpr double parking_brake_set_above = 16300.0;

// 1.0 while the brake position reads set; the tooltip reports it.
double parking_brake_set = 0.0;

// The handle's sound, as the sound routines take it.
struct PARKING_BRAKE_STATE {
    // These four are handed over by address, so the sound routines can change them in place.
    void* resource_module;
    void* host_window;
    PLATFORM_SOUND_DEVICE* sound_device;
    PLATFORM_SOUND_BUFFER* sound_buffer;
};
// Static storage keeps the addresses passed to the sound routines valid between calls; all four
// pointers start out null.
PARKING_BRAKE_STATE parking_brake_state = {};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK gear_lights_down_cb(ELEMENT_ICON_REC* icon) {
    // A leg at exactly 14500 stays dark here and shows only red.
    return warning_lamp_icon(icon->source_var.var_value > gear_leg_locked_above);
}

// A leg between locked and stopped shows green and red together.
double GAUGE_CALLBACK gear_lights_transit_cb(ELEMENT_ICON_REC* icon) {
    // Both ends are exclusive. A leg at 15000 lights red here and green in gear_lights_down_cb; at
    // 16000 red goes out and green remains; at 80 both are dark.
    const double leg = icon->source_var.var_value;
    return warning_lamp_icon(leg > gear_leg_moving_above && leg < gear_leg_stopped_from);
}

// The icon's own variable carries only the gate, so the legs are read separately.
double GAUGE_CALLBACK gear_warning_light_cb(ELEMENT_ICON_REC* icon) {
    const double left = read_module_var(module_var::gear_left_extension);
    const double right = read_module_var(module_var::gear_right_extension);
    const double nose = read_module_var(module_var::gear_nose_extension);
    if (icon->source_var.var_value > gear_warning_gate_max) return warning_lamp_dark;
    // One leg short of 16000 is enough. With the gate at 30 and legs at 16384, 16384 and 15000 the
    // warning is lit, although the third leg already shows green; with the gate at 31 it is dark
    // whatever the legs read.
    return warning_lamp_icon(left < gear_leg_stopped_from || right < gear_leg_stopped_from ||
                             nose < gear_leg_stopped_from);
}

// The result doubles as the picture index, 0 or 1, so unlike a lamp the handle never asks for no
// icon.
double GAUGE_CALLBACK parking_brake_icon_cb(ELEMENT_ICON_REC* icon) {
    parking_brake_set = icon->source_var.var_value > parking_brake_set_above ? 1.0 : 0.0;
    return parking_brake_set;
}

// Comparing a double exactly is sound here because only 0.0 and 1.0 are ever stored. Before the
// first icon update it reports off. The returned literals have static lifetime, so the pointer
// outlives the call.
const char* GAUGE_CALLBACK parking_brake_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*) {
    return parking_brake_set == 1.0 ? "on" : "off";
}

// The picture follows on a later update, once the host's brake has moved.
int32_t GAUGE_CALLBACK parking_brake_mouse(CLICK_RECORD*, uint32_t) {
    // The event is a toggle, and parking_brake_set is deliberately not touched: the next icon
    // update derives it from the host's variable, which keeps picture and tooltip in step with the
    // brake itself.
    trigger_key_event(key_event::toggle_parking_brake, 0);
    sound_play(&parking_brake_state.sound_buffer, 0);
    return 0;
}

// A sound failure only leaves the handle silent.
void GAUGE_CALLBACK parking_brake_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    // The braces are matched by position, and the first two addresses have the same type, so
    // swapping them would still compile. The sound buffer passed here is the one the click
    // callback plays.
    sound_gauge_service({&parking_brake_state.resource_module, &parking_brake_state.host_window,
                         &parking_brake_state.sound_device, &parking_brake_state.sound_buffer},
                        service_id, extra_data, WAVE_PARKING_BRAKE);
}
