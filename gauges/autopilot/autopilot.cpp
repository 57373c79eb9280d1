// Autopilot: the control box's switches, heading and course knobs and drums, held-altitude display.
#include <cmath>

#include "gauges/common/altitude_readout.h"
#include "gauges/common/drums.h"
#include "gauges/common/selector_knob.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"
#include "module/whole_numbers.h"

// These declarations come first because the element records and the mouse table below store the
// callbacks' addresses long before the functions are defined.
void GAUGE_CALLBACK autopilot_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);
double GAUGE_CALLBACK autopilot_engaged_light_cb(ELEMENT_ICON_REC* light);
double GAUGE_CALLBACK autopilot_main_switch_image_cb(ELEMENT_ICON_REC* image);
double GAUGE_CALLBACK autopilot_switch_image_cb(ELEMENT_ICON_REC* image);
double GAUGE_CALLBACK autopilot_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK autopilot_altitude_text_cb(ELEMENT_STRING_REC* display);
int32_t GAUGE_CALLBACK autopilot_main_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_altitude_hold_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_yaw_damper_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_heading_hold_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_nav_hold_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_heading_down_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_heading_up_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_course_down_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_course_up_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK autopilot_altitude_display_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
const char* GAUGE_CALLBACK autopilot_tooltip_main(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*);
const char* GAUGE_CALLBACK autopilot_tooltip_altitude_hold(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*);
const char* GAUGE_CALLBACK autopilot_tooltip_yaw_damper(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*);
const char* GAUGE_CALLBACK autopilot_tooltip_heading_hold(double, uint32_t, const char*,
                                                          MODULE_VAR*, GAUGEHDR*);
const char* GAUGE_CALLBACK autopilot_tooltip_nav_hold(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*);
double GAUGE_CALLBACK autopilot_tooltip_heading(double, uint32_t, const char*, MODULE_VAR*,
                                                GAUGEHDR*);
double GAUGE_CALLBACK autopilot_tooltip_course(double, uint32_t, const char*, MODULE_VAR*,
                                               GAUGEHDR*);

namespace {
// The gauge header needs both tables before their elements exist, so they are declared here with
// no bound and filled in further down.
extern ELEMENT_HEADER* autopilot_list_0[];
extern MOUSERECT autopilot_mouse[];

// The knob images turn half a turn per 60 degrees of heading or course.
NONLINEARITY autopilot_course_knob_nonlinearity[2] = {{248, 43, 0, 0}, {248, 83, 60, 0}};
// The two points lie 20 pixels above and below the pivot at (143, 63). The image turns 3 degrees
// per degree of heading, so a 10-degree step turns it by 30. A setting of 360 comes to three whole
// turns, so the knob stands the same at 360 as at 0.
NONLINEARITY autopilot_heading_knob_nonlinearity[2] = {{143, 43, 0, 0}, {143, 83, 60, 0}};

constexpr uint32_t plain_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t bright_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t drum_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t knob_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
// The release is declared as well as the two presses, so the host also calls the knob handlers
// when the left button comes up. selector_knob_step_deg decides which of these calls turn the
// knob.
constexpr uint32_t knob_mouse_flags = MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

}  // namespace

// ---- Autopilot -----------------------------------------------------------------------

GAUGEHDR Autopilot = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Autopilot",
    .elements_list = autopilot_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = autopilot_mouse,
    .gauge_callback = autopilot_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// A panel electrical failure hides the engaged light, as it hides every other lamp of the
// module: driving the icon to zero would select icon 0, the lit lamp.
FAILURE_RECORD autopilot_light_failures[] = {{20, FAIL_ACTION_NO_DRAW, 0}, {0, 0, 0}};
// Used by the heading hold switch and the altitude display. Zero suits the switch because its icon
// 0 is the switch-down picture, whereas icon 0 of the engaged light is the lit lamp. The zero
// record ends the list.
FAILURE_RECORD autopilot_panel_failures[] = {{20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

// Each element names its child list before that list can be defined, since the list holds the
// address of the next element. Together they form one chain: panel, light, course drums, heading
// drums, knobs, switches, altitude text. To insert an element, give it the old child list and
// point its predecessor's list at it; a break in the chain loses everything after it.
extern ELEMENT_HEADER* autopilot_list_1[];
extern ELEMENT_HEADER* autopilot_list_2[];
extern ELEMENT_HEADER* autopilot_list_3[];
extern ELEMENT_HEADER* autopilot_list_4[];
extern ELEMENT_HEADER* autopilot_list_5[];
extern ELEMENT_HEADER* autopilot_list_6[];
extern ELEMENT_HEADER* autopilot_list_7[];
extern ELEMENT_HEADER* autopilot_list_8[];
extern ELEMENT_HEADER* autopilot_list_9[];
extern ELEMENT_HEADER* autopilot_list_10[];
extern ELEMENT_HEADER* autopilot_list_11[];
extern ELEMENT_HEADER* autopilot_list_12[];
extern ELEMENT_HEADER* autopilot_list_13[];
extern ELEMENT_HEADER* autopilot_list_14[];
extern ELEMENT_HEADER* autopilot_list_15[];

// The background picture is the root of the chain, so the other elements are drawn over it.
ELEMENT_STATIC_IMAGE_REC autopilot_panel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 4150,
               .position = {0, 0},
               .gauge = &Autopilot,
               .children = autopilot_list_1,
               .image_flags = plain_flags},
};
ELEMENT_HEADER* autopilot_list_0[] = {&autopilot_panel.header, nullptr};

// Only one icon is declared, so 0 is the sole picture the callback can choose, and it signals
// "dark" with a negative value instead of a second bitmap.
ELEMENT_ICON_REC autopilot_engaged_light = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 4190,
               .position = {274, 18},
               .gauge = &Autopilot,
               .children = autopilot_list_2,
               .failures = autopilot_light_failures,
               .image_flags = bright_flags},
    .source_var = {.id = module_var::autopilot_master},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = autopilot_engaged_light_cb,
};
ELEMENT_HEADER* autopilot_list_1[] = {&autopilot_engaged_light.header, nullptr};

// A drum's x axis does not move: its x minimum carries the digit weight and its x maximum
// the roll-over width; the larger y bound is the modulus of its travel.
#define AUTOPILOT_DRUM(name, x, variable, weight, roll_span, child_list) \
    ELEMENT_MOVING_IMAGE_REC name = {                                    \
        .header = {.kind = ELEMENT_MOVING_IMAGE,                         \
                   .resource_id = 4180,                                  \
                   .position = {x, 19},                                  \
                   .gauge = &Autopilot,                                  \
                   .children = child_list,                               \
                   .image_flags = drum_flags},                           \
        .source_var_x = {.id = module_var::none},                        \
        .min_x = weight,                                                 \
        .max_x = roll_span,                                              \
        .source_var_y = {.id = variable},                                \
        .min_y = 0,                                                      \
        .max_y = 10 * (weight),                                          \
        .callback_x = nullptr,                                           \
        .callback_y = autopilot_drum_cb,                                 \
    }

// Weight 1 gives this drum a travel of 0 to 10, and it rolls over within a span of 0.1. The three
// course drums read the same variable and stand 15 pixels apart, at 237, 222 and 207, with the
// lowest digit on the right.
AUTOPILOT_DRUM(autopilot_course_units_drum, 237, module_var::nav1_selected_course_deg, 1, 0.1,
               autopilot_list_3);
ELEMENT_HEADER* autopilot_list_2[] = {&autopilot_course_units_drum.header, nullptr};
// Weight 10 makes the travel 0 to 100, and the roll-over span is a whole degree here instead of a
// tenth.
AUTOPILOT_DRUM(autopilot_course_tens_drum, 222, module_var::nav1_selected_course_deg, 10, 1,
               autopilot_list_4);
ELEMENT_HEADER* autopilot_list_3[] = {&autopilot_course_tens_drum.header, nullptr};
// Weight 100 makes the travel 0 to 1000. The callback keeps readings below 360, so a normal course
// uses only the first part of that travel.
AUTOPILOT_DRUM(autopilot_course_hundreds_drum, 207, module_var::nav1_selected_course_deg, 100, 1,
               autopilot_list_5);
ELEMENT_HEADER* autopilot_list_4[] = {&autopilot_course_hundreds_drum.header, nullptr};
// The heading drums repeat the course drums' weights and spans on the heading marker, 68 pixels
// further left. A change to one set normally has to be made in the other too.
AUTOPILOT_DRUM(autopilot_heading_units_drum, 169, module_var::heading_marker_deg, 1, 0.1,
               autopilot_list_6);
ELEMENT_HEADER* autopilot_list_5[] = {&autopilot_heading_units_drum.header, nullptr};
AUTOPILOT_DRUM(autopilot_heading_tens_drum, 154, module_var::heading_marker_deg, 10, 1,
               autopilot_list_7);
ELEMENT_HEADER* autopilot_list_6[] = {&autopilot_heading_tens_drum.header, nullptr};
AUTOPILOT_DRUM(autopilot_heading_hundreds_drum, 139, module_var::heading_marker_deg, 100, 1,
               autopilot_list_8);
ELEMENT_HEADER* autopilot_list_7[] = {&autopilot_heading_hundreds_drum.header, nullptr};

#undef AUTOPILOT_DRUM

// The image point (16, 16) is laid on the pivot (248, 63), which puts the image's top left corner
// at (232, 47), the corner of the knob's mouse box. The pivot must also stay midway between the
// two nonlinearity points. With no callback, the host takes the angle straight from the source
// variable.
ELEMENT_NEEDLE_REC autopilot_course_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 4170,
               .position = {248, 63},
               .second_point = {16, 16},
               .gauge = &Autopilot,
               .children = autopilot_list_9,
               .image_flags = knob_flags},
    .source_var = {.id = module_var::nav1_selected_course_deg},
    .nonlinearity = autopilot_course_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* autopilot_list_8[] = {&autopilot_course_knob.header, nullptr};

// Built like the course knob and drawn from the same bitmap, 105 pixels to the left. It alone
// carries the heading selector instrument flag.
ELEMENT_NEEDLE_REC autopilot_heading_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 4170,
               .position = {143, 63},
               .second_point = {16, 16},
               .gauge = &Autopilot,
               .children = autopilot_list_10,
               .image_flags = knob_flags,
               .instrument_flags = INSTRUMENT_HEADING_SELECTOR},
    .source_var = {.id = module_var::heading_marker_deg},
    .nonlinearity = autopilot_heading_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* autopilot_list_9[] = {&autopilot_heading_knob.header, nullptr};

// Icon 0 is the switch down (off, bitmap 4160), 1 the switch up (on, 4161).
#define AUTOPILOT_SWITCH(name, x, y, variable, failure_list, image_callback, child_list) \
    ELEMENT_ICON_REC name = {                                                            \
        .header = {.kind = ELEMENT_ICON,                                                 \
                   .resource_id = 4160,                                                  \
                   .position = {x, y},                                                   \
                   .gauge = &Autopilot,                                                  \
                   .children = child_list,                                               \
                   .failures = failure_list,                                             \
                   .image_flags = plain_flags},                                          \
        .source_var = {.id = variable},                                                  \
        .switch_type = 0,                                                                \
        .scale = 1.0,                                                                    \
        .offset = 0,                                                                     \
        .num_icons = 2,                                                                  \
        .callback = image_callback,                                                      \
    }

// The position equals the corner of this switch's tooltip and click boxes in autopilot_mouse, so a
// switch that is moved must be moved there too. The same holds for the other four switches.
AUTOPILOT_SWITCH(autopilot_nav_hold_switch, 157, 118, module_var::autopilot_nav_hold, nullptr,
                 autopilot_switch_image_cb, autopilot_list_11);
ELEMENT_HEADER* autopilot_list_10[] = {&autopilot_nav_hold_switch.header, nullptr};
// This is the one switch given a failure list; the others pass nullptr.
AUTOPILOT_SWITCH(autopilot_heading_hold_switch, 80, 118, module_var::autopilot_heading_hold,
                 autopilot_panel_failures, autopilot_switch_image_cb, autopilot_list_12);
ELEMENT_HEADER* autopilot_list_11[] = {&autopilot_heading_hold_switch.header, nullptr};
AUTOPILOT_SWITCH(autopilot_yaw_damper_switch, 38, 118, module_var::autopilot_yaw_damper, nullptr,
                 autopilot_switch_image_cb, autopilot_list_13);
ELEMENT_HEADER* autopilot_list_12[] = {&autopilot_yaw_damper_switch.header, nullptr};
AUTOPILOT_SWITCH(autopilot_altitude_hold_switch, 196, 118, module_var::autopilot_altitude_hold,
                 nullptr, autopilot_switch_image_cb, autopilot_list_14);
ELEMENT_HEADER* autopilot_list_13[] = {&autopilot_altitude_hold_switch.header, nullptr};
// The main switch has an image callback of its own, because that callback also watches for an
// autopilot that is on with no mode engaged.
AUTOPILOT_SWITCH(autopilot_main_switch, 249, 98, module_var::autopilot_master, nullptr,
                 autopilot_main_switch_image_cb, autopilot_list_15);
ELEMENT_HEADER* autopilot_list_14[] = {&autopilot_main_switch.header, nullptr};

#undef AUTOPILOT_SWITCH

// The last element of the chain, so it names no children. It has no bitmap, hence the resource
// number -1, and its text is written by the callback into the string buffer. Its visibility is
// switched through the hidden bit in image_flags, so those flags change at run time.
ELEMENT_STRING_REC autopilot_altitude_display = {
    .header = {.kind = ELEMENT_STRING,
               .resource_id = -1,
               .position = {104, 84},
               .gauge = &Autopilot,
               .failures = autopilot_panel_failures,
               .image_flags = bright_flags},
    .source_var = {{.id = module_var::autopilot_held_altitude_ft},
                   {.id = module_var::none},
                   {.id = module_var::none}},
    .string = nullptr,
    .box_width = 60,
    .box_height = 20,
    .fg_color = 0x00fafa,
    .bg_color = 0x000000,
    .hilite_color = 0x00ffff,
    .font_name = "Arial",
    .font_weight = 700,
    .font_charset = STRING_CHARSET_DEFAULT,
    .draw_text_format = STRING_FORMAT_CENTRED_SINGLE_LINE,
    .max_chars = 5,
    .callback = autopilot_altitude_text_cb,
};
ELEMENT_HEADER* autopilot_list_15[] = {&autopilot_altitude_display.header, nullptr};

// The tooltip texts pick entries by position, counting from 1: %1 is the main switch and %7 the
// course. Inserting an entry in the middle would shift the numbers in the texts below, and the
// count of 7 passed with each text must follow the length. String entries go with !s! and numeric
// ones with !d!.
TOOLTIP_ARG autopilot_tooltip_args[] = {
    TOOLTIP_ARG_STRING(autopilot_tooltip_main),
    TOOLTIP_ARG_STRING(autopilot_tooltip_altitude_hold),
    TOOLTIP_ARG_STRING(autopilot_tooltip_yaw_damper),
    TOOLTIP_ARG_STRING(autopilot_tooltip_heading_hold),
    TOOLTIP_ARG_STRING(autopilot_tooltip_nav_hold),
    TOOLTIP_ARG_NUMERIC(autopilot_tooltip_heading),
    TOOLTIP_ARG_NUMERIC(autopilot_tooltip_course),
};

// Tooltip areas come first, then the click areas, which repeat the same coordinates. Each 32-pixel
// knob box is split into two click halves: for the heading, 127 to 143 turns down and 143 to 159
// turns up. The box at (266, 10) lies over the engaged light, which therefore serves as the button
// that lights the held altitude.
MOUSERECT autopilot_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 127, 118, 0),
    MOUSE_PARENT_END,
    MOUSE_PARENT(127, 0, 137, 47, 0),
    MOUSE_PARENT_END,
    MOUSE_PARENT(264, 0, 61, 98, 0),
    MOUSE_PARENT_END,
    MOUSE_PARENT(249, 98, 30, 58, 0),
    MOUSE_TOOLTIP_TEXT("Autopilot main switch (%1!s!)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(196, 118, 30, 58, 0),
    MOUSE_TOOLTIP_TEXT("Altitude hold switch (%2!s!)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(38, 118, 30, 58, 0),
    MOUSE_TOOLTIP_TEXT("Yaw damper switch (%3!s!)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(80, 118, 30, 58, 0),
    MOUSE_TOOLTIP_TEXT("Heading hold switch (%4!s!)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(157, 118, 30, 58, 0),
    MOUSE_TOOLTIP_TEXT("Navigation hold switch (%5!s!)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(127, 47, 32, 32, 0),
    MOUSE_TOOLTIP_TEXT("Heading selector knob (%6!d!°)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(232, 47, 32, 32, 0),
    MOUSE_TOOLTIP_TEXT("Course selector knob (%7!d!°)", 7, autopilot_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(249, 98, 30, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         autopilot_main_switch_mouse),
    MOUSE_CHILD_CALLBACK(196, 118, 30, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         autopilot_altitude_hold_mouse),
    MOUSE_CHILD_CALLBACK(38, 118, 30, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         autopilot_yaw_damper_mouse),
    MOUSE_CHILD_CALLBACK(80, 118, 30, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         autopilot_heading_hold_mouse),
    MOUSE_CHILD_CALLBACK(157, 118, 30, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         autopilot_nav_hold_mouse),
    MOUSE_CHILD_CALLBACK(127, 47, 16, 32, CURSOR_DOWNARROW, knob_mouse_flags,
                         autopilot_heading_down_mouse),
    MOUSE_CHILD_CALLBACK(143, 47, 16, 32, CURSOR_UPARROW, knob_mouse_flags,
                         autopilot_heading_up_mouse),
    MOUSE_CHILD_CALLBACK(232, 47, 16, 32, CURSOR_DOWNARROW, knob_mouse_flags,
                         autopilot_course_down_mouse),
    MOUSE_CHILD_CALLBACK(248, 47, 16, 32, CURSOR_UPARROW, knob_mouse_flags,
                         autopilot_course_up_mouse),
    MOUSE_CHILD_CALLBACK(266, 10, 30, 30, CURSOR_HAND, MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                         autopilot_altitude_display_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// One device and click for the module: placed copies share them.
PLATFORM_SOUND_DEVICE* autopilot_sound_device = nullptr;
// Kept as a pointer that the shared sound code reaches by address, both through the slots below
// and from play_click.
PLATFORM_SOUND_BUFFER* autopilot_click_sound = nullptr;
void* autopilot_module_instance = nullptr;
void* autopilot_host_window = nullptr;
// Bundles the addresses of the four variables, not their values, so the sound service works on
// this module's own variables. They must therefore outlive the gauge's service calls, which static
// storage ensures.
const SOUND_SLOTS autopilot_sound_slots = {&autopilot_module_instance, &autopilot_host_window,
                                           &autopilot_sound_device, &autopilot_click_sound};

// The settings last sent with this panel's knobs, for the tooltips.
int32_t autopilot_heading_setting = 0;
// Stays 0 until the course knob is first turned here, and does not follow changes made elsewhere.
// It holds whole degrees although it is a double, since turn_course stores an integer.
double autopilot_course_setting = 0;
// Panel updates the held-altitude display stays lit.
int32_t autopilot_display_ticks = 0;

// Counted in calls of the altitude text callback, not in seconds, so the time lit depends on the
// update rate: at 20 updates a second it would be 3 seconds.
constexpr int32_t display_lit_updates = 60;

// Each mode is read through a record of the callback's own, refreshed as it is read.
bool engaged(int32_t variable) { return read_module_var(variable) > 0.0; }
// Not the exact opposite of engaged: a negative reading is neither engaged nor zero.
bool is_zero(int32_t variable) { return read_module_var(variable) == 0.0; }

// The result points to a string literal, so it stays valid after the tooltip callback returns it.
const char* on_off(int32_t variable) { return engaged(variable) ? "on" : "off"; }

void play_click() { sound_play(&autopilot_click_sound, 0); }

// For events that carry no value. The knobs call trigger_key_event themselves because they must
// pass the new setting.
void send(uint32_t event_id) { trigger_key_event(event_id, 0); }

// Turns a selector knob: reads its variable only when the event turns it, then sends the
// new whole-degree setting. The new setting, or -1 when the event does nothing.
int32_t turn_knob(uint32_t mouse_flags, SELECTOR_KNOB_SIDE side, int32_t variable,
                  uint32_t event_id) {
    // The step is zero for a mouse event that does not turn the knob. Leaving here means that
    // nothing is read or sent and the kept tooltip setting is not touched.
    const int32_t step = selector_knob_step_deg(mouse_flags);
    if (step == 0) return -1;
    // The fraction is dropped before the step is applied, so a heading of 123.7 is turned from 123
    // and the setting sent is a whole degree.
    const int32_t h = truncate_to_int(read_module_var(variable));
    // The result has to be zero or more: the cast below would turn a negative number into a huge
    // one, and the callers take a negative return to mean that nothing was sent.
    const int32_t turned = selector_knob_turned(h, step, side);
    trigger_key_event(event_id, static_cast<uint32_t>(turned));
    return turned;
}

// Sends the new heading through turn_knob and keeps it for the tooltip only if something was sent.
void turn_heading(uint32_t mouse_flags, SELECTOR_KNOB_SIDE side) {
    const int32_t turned =
        turn_knob(mouse_flags, side, module_var::heading_marker_deg, key_event::set_heading_marker);
    // The test includes 0, since a setting of 0 degrees is valid; only the -1 of an event that did
    // nothing is left out.
    if (turned >= 0) autopilot_heading_setting = turned;
}

// Works like turn_heading on the first navigation receiver's selected course, with a setting
// variable of its own.
void turn_course(uint32_t mouse_flags, SELECTOR_KNOB_SIDE side) {
    const int32_t turned = turn_knob(mouse_flags, side, module_var::nav1_selected_course_deg,
                                     key_event::set_nav1_selected_course);
    if (turned >= 0) autopilot_course_setting = turned;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

// A sound failure only leaves the switches silent.
void GAUGE_CALLBACK autopilot_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    // Every service call is passed on unfiltered; sound_gauge_service decides which of them matter
    // and works through the addresses in the slots.
    sound_gauge_service(autopilot_sound_slots, service_id, extra_data, WAVE_SWITCH_CLICK);
}

// Any positive master value selects icon 0, the lit lamp. Otherwise -1 selects no icon, which
// leaves the lamp dark.
double GAUGE_CALLBACK autopilot_engaged_light_cb(ELEMENT_ICON_REC* light) {
    return light->source_var.var_value > 0.0 ? 0.0 : -1.0;
}

// With the autopilot on and no mode engaged, the basic mode is engaged on every update until
// the host reports it.
double GAUGE_CALLBACK autopilot_main_switch_image_cb(ELEMENT_ICON_REC* image) {
    // The four modes are read into locals first, so all of them are refreshed on each update.
    // Written inside the condition, the reads after the first false term would be skipped.
    const bool altitude_off = is_zero(module_var::autopilot_altitude_hold);
    const bool heading_off = is_zero(module_var::autopilot_heading_hold);
    const bool nav_off = is_zero(module_var::autopilot_nav_hold);
    const bool basic_off = is_zero(module_var::autopilot_basic_mode);
    // With the master at 1 and the four modes at 0 the event goes out. Once any of the four reads
    // nonzero, or the master is off, nothing is sent. This is also what brings the basic mode back
    // after a click has released the last hold. The yaw damper is not among the four, so it does
    // not count as a mode here.
    if (image->source_var.var_value > 0.0 && altitude_off && heading_off && nav_off && basic_off) {
        send(key_event::autopilot_basic_mode_on);
    }
    // The picture follows the master variable alone; sending the event does not alter it in this
    // update.
    return image->source_var.var_value;
}

// The variable's value is the icon number: 0 shows the switch down and 1 shows it up. The four
// switches other than the main one share this.
double GAUGE_CALLBACK autopilot_switch_image_cb(ELEMENT_ICON_REC* image) {
    return image->source_var.var_value;
}

// The reading is taken within one turn first, so a heading or course of 360 shows 000.
double GAUGE_CALLBACK autopilot_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    // The fraction survives, so 365.5 becomes 5.5. The remainder takes the sign of the reading, so
    // a negative reading would stay negative.
    const double within_turn = std::fmod(drum->source_var_y.var_value, 360.0);
    // The drum record is handed over as well, because the digit weight and roll-over span are
    // stored in it; that lets one callback serve all six drums.
    return drum_position_of(drum, within_turn);
}

// The held altitude is lit while its button's count runs, the autopilot and the altitude
// hold engaged; it goes dark at once when either disengages, and the count waits.
double GAUGE_CALLBACK autopilot_altitude_text_cb(ELEMENT_STRING_REC* display) {
    const bool master_on = engaged(module_var::autopilot_master);
    const bool altitude_on = engaged(module_var::autopilot_altitude_hold);
    // The host's buffer holds the element's maximum characters and the terminator.
    format_altitude_readout(display->string, static_cast<size_t>(display->max_chars) + 1,
                            display->source_var[0].var_value, "");
    // The text above is rewritten even while hidden, so the display shows the current altitude as
    // soon as it lights. Testing the count for more than zero keeps it from going negative.
    if (master_on && altitude_on && autopilot_display_ticks > 0) {
        // Counts down only on an update that shows the text. A count of 60 therefore gives exactly
        // 60 lit updates, and the next one hides the text.
        --autopilot_display_ticks;
        // Clears the hidden bit alone and leaves the element's drawing flags as they were.
        display->header.image_flags &= ~IMAGE_HIDDEN;
    } else {
        // The count is not touched here: if altitude hold drops out with 40 left, the display
        // resumes with 40 when it is engaged again.
        display->header.image_flags |= IMAGE_HIDDEN;
    }
    // The text leaves through the string buffer and the visibility through the flags, so the
    // return value carries nothing.
    return 0.0;
}

// Both states are read before an event is sent, so the decision rests on how things stood at the
// click.
int32_t GAUGE_CALLBACK autopilot_main_switch_mouse(CLICK_RECORD*, uint32_t) {
    const bool master_on = engaged(module_var::autopilot_master);
    const bool linked_on = engaged(module_var::autopilot_linked_function);
    // The linked function is cancelled only when this click is about to switch a running autopilot
    // off, and the cancel goes out ahead of the toggle.
    if (master_on && linked_on) send(key_event::autopilot_linked_function_cancel);
    send(key_event::autopilot_master_toggle);
    play_click();
    return 0;
}

// The basic mode is taken out whichever way the toggle goes. If the click releases the last hold
// while the autopilot is on, the main switch's image callback engages the basic mode again on a
// later update.
int32_t GAUGE_CALLBACK autopilot_altitude_hold_mouse(CLICK_RECORD*, uint32_t) {
    send(key_event::autopilot_basic_mode_off);
    send(key_event::autopilot_altitude_hold_toggle);
    play_click();
    return 0;
}

// Reads the damper and sends an explicit on or off event rather than a toggle. The basic mode is
// left alone, as the damper is independent of it.
int32_t GAUGE_CALLBACK autopilot_yaw_damper_mouse(CLICK_RECORD*, uint32_t) {
    send(is_zero(module_var::autopilot_yaw_damper) ? key_event::autopilot_yaw_damper_on
                                                   : key_event::autopilot_yaw_damper_off);
    play_click();
    return 0;
}

// Engaging heading or navigation hold first takes the basic mode out.
int32_t GAUGE_CALLBACK autopilot_heading_hold_mouse(CLICK_RECORD*, uint32_t) {
    // Only a reading of exactly zero engages the hold; any other value releases it.
    if (is_zero(module_var::autopilot_heading_hold)) {
        // The hold is requested before the basic mode is released, so the requests never ask for a
        // moment with no mode at all.
        send(key_event::autopilot_heading_hold_on);
        send(key_event::autopilot_basic_mode_off);
    } else {
        // Nothing is sent here for the basic mode. If no other mode remains,
        // autopilot_main_switch_image_cb engages it.
        send(key_event::autopilot_heading_hold_off);
    }
    play_click();
    return 0;
}

// Follows the same pattern as heading hold. Neither handler sends an event to release the other
// hold.
int32_t GAUGE_CALLBACK autopilot_nav_hold_mouse(CLICK_RECORD*, uint32_t) {
    if (is_zero(module_var::autopilot_nav_hold)) {
        send(key_event::autopilot_nav_hold_on);
        send(key_event::autopilot_basic_mode_off);
    } else {
        send(key_event::autopilot_nav_hold_off);
    }
    play_click();
    return 0;
}

// Serves the left half of the heading knob. The mouse flags go through untouched, since they
// decide whether and how far the knob turns; no click is played.
int32_t GAUGE_CALLBACK autopilot_heading_down_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    turn_heading(mouse_flags, selector_knob_down);
    return 0;
}

int32_t GAUGE_CALLBACK autopilot_heading_up_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    turn_heading(mouse_flags, selector_knob_up);
    return 0;
}

// Serves the left half of the course knob, x 232 to 248; the right half calls the handler below.
int32_t GAUGE_CALLBACK autopilot_course_down_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    turn_course(mouse_flags, selector_knob_down);
    return 0;
}

int32_t GAUGE_CALLBACK autopilot_course_up_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    turn_course(mouse_flags, selector_knob_up);
    return 0;
}

// Press and release both renew the count, while the autopilot and altitude hold are engaged.
int32_t GAUGE_CALLBACK autopilot_altitude_display_mouse(CLICK_RECORD*, uint32_t) {
    const bool master_on = engaged(module_var::autopilot_master);
    const bool altitude_on = engaged(module_var::autopilot_altitude_hold);
    if (master_on && altitude_on) {
        // The count is set, not added to, so repeated clicks cannot build up a longer time.
        // Releasing the button 10 updates after the press puts the count back from 50 to 60, for
        // 70 lit updates altogether.
        autopilot_display_ticks = display_lit_updates;
        // The click sounds on the press and again on the release, and stays silent when the
        // display cannot be lit.
        play_click();
    }
    return 0;
}

// Fills %1 in the main switch's tooltip. Like the other four switch tooltips it reads the
// simulator's state when asked, not the last click, so it also shows changes made elsewhere.
const char* GAUGE_CALLBACK autopilot_tooltip_main(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*) {
    return on_off(module_var::autopilot_master);
}

const char* GAUGE_CALLBACK autopilot_tooltip_altitude_hold(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*) {
    return on_off(module_var::autopilot_altitude_hold);
}

const char* GAUGE_CALLBACK autopilot_tooltip_yaw_damper(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*) {
    return on_off(module_var::autopilot_yaw_damper);
}

const char* GAUGE_CALLBACK autopilot_tooltip_heading_hold(double, uint32_t, const char*,
                                                          MODULE_VAR*, GAUGEHDR*) {
    return on_off(module_var::autopilot_heading_hold);
}

const char* GAUGE_CALLBACK autopilot_tooltip_nav_hold(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*) {
    return on_off(module_var::autopilot_nav_hold);
}

// Returns the heading last sent from this panel, not the marker's present value, so it can differ
// from the drums, which read the variable itself.
double GAUGE_CALLBACK autopilot_tooltip_heading(double, uint32_t, const char*, MODULE_VAR*,
                                                GAUGEHDR*) {
    return autopilot_heading_setting;
}

// The same for the course: the tooltip changes only when turn_course has sent a setting.
double GAUGE_CALLBACK autopilot_tooltip_course(double, uint32_t, const char*, MODULE_VAR*,
                                               GAUGEHDR*) {
    return autopilot_course_setting;
}
