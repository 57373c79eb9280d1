// Clocks: Breguet_Timer, the chronograph with its timer and clock setting, and Breguet_Timer_Small.
#include <cmath>

#include "gauges/clocks/breguet_timers.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/whole_numbers.h"

// Declared ahead because the element records, the mouse table and the tooltip arguments store
// these addresses before the functions are defined.
double GAUGE_CALLBACK breguet_timer_ring_cb(ELEMENT_SPRITE_REC* ring);
double GAUGE_CALLBACK breguet_timer_mode_icon_cb(ELEMENT_ICON_REC* knob);
double GAUGE_CALLBACK breguet_timer_clock_hands_cb(ELEMENT_NEEDLE_REC* hand);
double GAUGE_CALLBACK breguet_timer_subdial_cb(ELEMENT_NEEDLE_REC* hand);
double GAUGE_CALLBACK breguet_timer_seconds_cb(ELEMENT_NEEDLE_REC* hand);
int32_t GAUGE_CALLBACK breguet_timer_setting_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK breguet_timer_button_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK breguet_timer_plus_minute_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK breguet_timer_minus_minute_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK breguet_timer_ring_ccw_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK breguet_timer_ring_cw_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK breguet_timer_tooltip_minutes(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*);
const char* GAUGE_CALLBACK breguet_timer_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*);
// Declared here because the setting knob's handler calls it before its definition. It is an
// ordinary function, not a host callback.
void breguet_timer_send_time(int32_t seconds_since_midnight);

// The small face has its own set of callbacks: they do not use the large timer's running state,
// ring or setting mode.
double GAUGE_CALLBACK breguet_timer_small_ring_cb(ELEMENT_SPRITE_REC* ring);
double GAUGE_CALLBACK breguet_timer_small_clock_hands_cb(ELEMENT_NEEDLE_REC* hand);
double GAUGE_CALLBACK breguet_timer_small_subdial_cb(ELEMENT_NEEDLE_REC* hand);
double GAUGE_CALLBACK breguet_timer_small_seconds_cb(ELEMENT_NEEDLE_REC* hand);
double GAUGE_CALLBACK breguet_timer_small_mode_icon_cb(ELEMENT_ICON_REC* knob);

namespace {
extern ELEMENT_HEADER* breguet_timer_list_0[];
extern MOUSERECT breguet_timer_mouse[];
extern ELEMENT_HEADER* breguet_timer_small_list_0[];
extern MOUSERECT breguet_timer_small_mouse[];

// Every hand points up at 0 and down at its second value: half a turn. The hour hand
// turns once in 12 h, the minute hand once an hour, the sub-dial hand once in 15 min and
// the centre hand once a minute; the host carries them on beyond the second value.
constexpr int32_t hour_half_turn_s = 21600;
// At 09:20 the time of day is 33600 s, or 18 and two thirds half turns. The whole turns drop out
// and 120 degrees remain, the 20-minute mark.
constexpr int32_t minute_half_turn_s = 1800;
// After 600 s the hand stands at 240 degrees, ten fifteenths of a turn. After 15 minutes it passes
// the top and starts again.
constexpr int32_t subdial_half_turn_s = 450;
// The large face feeds this scale with elapsed time and the small face with the time of day; 45 s
// past a full minute stands at 270 degrees on both.
constexpr int32_t seconds_half_turn_s = 30;

// The large face's dial centre and sub-dial pivot.
NONLINEARITY breguet_timer_hour_nonlinearity[2] = {{138, 39, 0, 0},
                                                   {138, 239, hour_half_turn_s, 0}};
// Differs from the hour scale only in its second value, so both hands can be given the same time
// in seconds and still turn at their own rates.
NONLINEARITY breguet_timer_minute_nonlinearity[2] = {{138, 39, 0, 0},
                                                     {138, 239, minute_half_turn_s, 0}};
// The points lie 30 pixels above and below the sub-dial's pivot at (138, 183), which must match
// the position of the sub-dial hand.
NONLINEARITY breguet_timer_subdial_nonlinearity[2] = {{138, 153, 0, 0},
                                                      {138, 213, subdial_half_turn_s, 0}};
NONLINEARITY breguet_timer_seconds_nonlinearity[2] = {{138, 39, 0, 0},
                                                      {138, 239, seconds_half_turn_s, 0}};

// The small face shows the same dial with its centre near the top edge.
NONLINEARITY breguet_timer_small_hour_nonlinearity[2] = {{138, -68, 0, 0},
                                                         {138, 132, hour_half_turn_s, 0}};
// The centre is at y 32, midway between -68 and 132. The first point lies above the gauge's top
// edge, which does no harm because it only defines an angle.
NONLINEARITY breguet_timer_small_minute_nonlinearity[2] = {{138, -68, 0, 0},
                                                           {138, 132, minute_half_turn_s, 0}};
// The pivot is at y 76. Both the centre and the sub-dial sit 107 pixels higher than on the large
// face, so the distance between them is unchanged.
NONLINEARITY breguet_timer_small_subdial_nonlinearity[2] = {{138, 46, 0, 0},
                                                            {138, 106, subdial_half_turn_s, 0}};
NONLINEARITY breguet_timer_small_seconds_nonlinearity[2] = {{138, -68, 0, 0},
                                                            {138, 132, seconds_half_turn_s, 0}};

constexpr uint32_t hand_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t plain_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_face_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
// Three events reach the handlers of these boxes. The minute steppers sort out the left press
// themselves, while the ring handlers act on each call.
constexpr uint32_t stepper_flags = MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

}  // namespace

// ---- Breguet_Timer -------------------------------------------------------------------

GAUGEHDR Breguet_Timer = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Breguet_Timer",
    .elements_list = breguet_timer_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = breguet_timer_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The chain runs dial, ring, setting knob, hour, minute, sub-dial, seconds, glass. The order
// carries data as well as layers: the sub-dial hand advances the elapsed time that the seconds
// hand then reads. Swapping those two would leave the seconds hand one update behind.
extern ELEMENT_HEADER* breguet_timer_list_1[];
extern ELEMENT_HEADER* breguet_timer_list_2[];
extern ELEMENT_HEADER* breguet_timer_list_3[];
extern ELEMENT_HEADER* breguet_timer_list_4[];
extern ELEMENT_HEADER* breguet_timer_list_5[];
extern ELEMENT_HEADER* breguet_timer_list_6[];
extern ELEMENT_HEADER* breguet_timer_list_7[];

// The root of the large face's chain; the ring, knob, hands and glass are drawn over it.
ELEMENT_STATIC_IMAGE_REC breguet_timer_dial = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 400,
               .position = {0, 0},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_1,
               .image_flags = lit_face_flags},
};
ELEMENT_HEADER* breguet_timer_list_0[] = {&breguet_timer_dial.header, nullptr};

// The image point (138, 139) of the dial centre serves as the ring's pivot. No variable drives the
// ring: its rotation comes from callback_0 and so from the ring's step count.
ELEMENT_SPRITE_REC breguet_timer_minutes_ring = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 460,
               .position = {21, 22},
               .second_point = {138, 139},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_2,
               .image_flags = hand_flags},
    .source_var_x = {.id = module_var::none},
    .scale_x = 0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 0,
    .source_var_0 = {.id = module_var::none},
    .scale_0 = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = breguet_timer_ring_cb,
};
ELEMENT_HEADER* breguet_timer_list_1[] = {&breguet_timer_minutes_ring.header, nullptr};

// Three icons are declared; bitmap 472 does not exist and is never selected.
ELEMENT_ICON_REC breguet_timer_setting_knob = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 470,
               .position = {194, 272},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_3,
               .image_flags = plain_flags},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 0.0,
    .offset = 0,
    .num_icons = 3,
    .callback = breguet_timer_mode_icon_cb,
};
ELEMENT_HEADER* breguet_timer_list_2[] = {&breguet_timer_setting_knob.header, nullptr};

// Shares its callback with the minute hand. Both return seconds since midnight, and the
// nonlinearity turns them into an angle: 15:00 is 54000 s, or 2.5 half turns, which leaves the
// hand at 90 degrees, on the 3.
ELEMENT_NEEDLE_REC breguet_timer_hour_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 440,
               .position = {138, 139},
               .second_point = {6, 6},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_4,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::time_of_day_s},
    .nonlinearity = breguet_timer_hour_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_clock_hands_cb,
};
ELEMENT_HEADER* breguet_timer_list_3[] = {&breguet_timer_hour_hand.header, nullptr};

// Receives the same seconds as the hour hand, including the time being set while the setting mode
// is on, so the two hands agree.
ELEMENT_NEEDLE_REC breguet_timer_minute_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 430,
               .position = {138, 139},
               .second_point = {7, 7},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_5,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::time_of_day_s},
    .nonlinearity = breguet_timer_minute_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_clock_hands_cb,
};
ELEMENT_HEADER* breguet_timer_list_4[] = {&breguet_timer_minute_hand.header, nullptr};

// This hand does more than show the minutes: its callback is where the timer runs. Without this
// element in the chain the elapsed time would stand still.
ELEMENT_NEEDLE_REC breguet_timer_subdial_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 420,
               .position = {138, 183},
               .second_point = {6, 6},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_6,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::simulation_time_s},
    .nonlinearity = breguet_timer_subdial_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_subdial_cb,
};
ELEMENT_HEADER* breguet_timer_list_5[] = {&breguet_timer_subdial_hand.header, nullptr};

// The simulation time is named as the source, but the callback ignores it and returns the elapsed
// time that the sub-dial hand has just brought up to date.
ELEMENT_NEEDLE_REC breguet_timer_seconds_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 410,
               .position = {138, 139},
               .second_point = {8, 8},
               .gauge = &Breguet_Timer,
               .children = breguet_timer_list_7,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::simulation_time_s},
    .nonlinearity = breguet_timer_seconds_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_seconds_cb,
};
ELEMENT_HEADER* breguet_timer_list_6[] = {&breguet_timer_seconds_hand.header, nullptr};

// Drawn last so that it lies over the hands, which is why it names no children.
ELEMENT_STATIC_IMAGE_REC breguet_timer_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 450,
               .position = {0, 0},
               .gauge = &Breguet_Timer,
               .image_flags = plain_flags},
};
ELEMENT_HEADER* breguet_timer_list_7[] = {&breguet_timer_glass.header, nullptr};

// Numbered from 1 in the tooltip texts: %1 is the timer's minutes and %2 its state. The order here
// must match those numbers.
TOOLTIP_ARG breguet_timer_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(breguet_timer_tooltip_minutes),
    TOOLTIP_ARG_STRING(breguet_timer_tooltip_state),
};

// The number of a text the host supplies itself, so no wording is kept here. Both faces use it.
constexpr uint32_t clock_tooltip = 0x3018;

// The time setting button is one tooltip box, 102 to 162, split at 132 into two click halves: the
// left takes a minute off and the right adds one. The clock's tooltip areas are laid around the
// sub-dial box at (108, 153), so that the timer minutes can have a text of their own there.
MOUSERECT breguet_timer_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 280, 83, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT(63, 83, 148, 70, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT(63, 153, 45, 109, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT(168, 153, 45, 109, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT(17, 83, 46, 111, 0),
    MOUSE_TOOLTIP_TEXT("Turns minutes ring counterclockwise", 0, nullptr),
    MOUSE_PARENT_END,
    MOUSE_PARENT(211, 83, 46, 111, 0),
    MOUSE_TOOLTIP_TEXT("Turns minutes ring clockwise", 0, nullptr),
    MOUSE_PARENT_END,
    MOUSE_PARENT(108, 153, 60, 60, 0),
    MOUSE_TOOLTIP_TEXT("Timer minutes (%1!d!)", 2, breguet_timer_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(193, 270, 44, 41, 0),
    MOUSE_TOOLTIP_TEXT("Right click: Enter/Exit the clock setting mode and validate new time", 2,
                       breguet_timer_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(102, 262, 60, 43, 0),
    MOUSE_TOOLTIP_TEXT("Time setting button", 2, breguet_timer_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(112, 321, 43, 43, 0),
    MOUSE_TOOLTIP_TEXT("Timer button (%2!s!)", 2, breguet_timer_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(193, 270, 44, 41, CURSOR_HAND, MOUSE_RIGHT_SINGLE,
                         breguet_timer_setting_mouse),
    MOUSE_CHILD_CALLBACK(112, 321, 43, 43, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         breguet_timer_button_mouse),
    MOUSE_CHILD_CALLBACK(132, 262, 30, 43, CURSOR_UPARROW, stepper_flags,
                         breguet_timer_plus_minute_mouse),
    MOUSE_CHILD_CALLBACK(102, 262, 30, 43, CURSOR_DOWNARROW, stepper_flags,
                         breguet_timer_minus_minute_mouse),
    MOUSE_CHILD_CALLBACK(17, 83, 46, 111, CURSOR_UPARROW, stepper_flags,
                         breguet_timer_ring_ccw_mouse),
    MOUSE_CHILD_CALLBACK(211, 83, 46, 111, CURSOR_DOWNARROW, stepper_flags,
                         breguet_timer_ring_cw_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Breguet_Timer_Small ---------------------------------------------------------------

GAUGEHDR Breguet_Timer_Small = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Breguet_Timer_Small",
    .elements_list = breguet_timer_small_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = breguet_timer_small_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The chain runs face, ring, hour, minute, sub-dial, seconds, glass, knob. The seconds hand must
// stay behind the clock hands, since it reads the time they store, and the knob lies over the
// glass here instead of under it.
extern ELEMENT_HEADER* breguet_timer_small_list_1[];
extern ELEMENT_HEADER* breguet_timer_small_list_2[];
extern ELEMENT_HEADER* breguet_timer_small_list_3[];
extern ELEMENT_HEADER* breguet_timer_small_list_4[];
extern ELEMENT_HEADER* breguet_timer_small_list_5[];
extern ELEMENT_HEADER* breguet_timer_small_list_6[];
extern ELEMENT_HEADER* breguet_timer_small_list_7[];

ELEMENT_STATIC_IMAGE_REC breguet_timer_small_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2300,
               .position = {0, 0},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_1,
               .image_flags = lit_face_flags},
};
ELEMENT_HEADER* breguet_timer_small_list_0[] = {&breguet_timer_small_face.header, nullptr};

// Set up like the large ring but with its own bitmap and a callback that returns a fixed angle, so
// it does not follow the large face's ring.
ELEMENT_SPRITE_REC breguet_timer_small_minutes_ring = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 2320,
               .position = {21, 0},
               .second_point = {138, 32},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_2,
               .image_flags = hand_flags},
    .source_var_x = {.id = module_var::none},
    .scale_x = 0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 0,
    .source_var_0 = {.id = module_var::none},
    .scale_0 = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = breguet_timer_small_ring_cb,
};
ELEMENT_HEADER* breguet_timer_small_list_1[] = {&breguet_timer_small_minutes_ring.header, nullptr};

// Uses the large face's hour hand bitmap with the pivot moved to (138, 32). Its callback stores
// the time of day for the seconds hand.
ELEMENT_NEEDLE_REC breguet_timer_small_hour_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 440,
               .position = {138, 32},
               .second_point = {6, 6},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_3,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::time_of_day_s},
    .nonlinearity = breguet_timer_small_hour_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_small_clock_hands_cb,
};
ELEMENT_HEADER* breguet_timer_small_list_2[] = {&breguet_timer_small_hour_hand.header, nullptr};

ELEMENT_NEEDLE_REC breguet_timer_small_minute_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 430,
               .position = {138, 32},
               .second_point = {7, 7},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_4,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::time_of_day_s},
    .nonlinearity = breguet_timer_small_minute_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_small_clock_hands_cb,
};
ELEMENT_HEADER* breguet_timer_small_list_3[] = {&breguet_timer_small_minute_hand.header, nullptr};

// Names variable 604, which its callback does not use: the sub-dial rests at zero.
ELEMENT_NEEDLE_REC breguet_timer_small_subdial_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 420,
               .position = {138, 76},
               .second_point = {6, 6},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_5,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::simulation_time_s},
    .nonlinearity = breguet_timer_small_subdial_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_small_subdial_cb,
};
ELEMENT_HEADER* breguet_timer_small_list_4[] = {&breguet_timer_small_subdial_hand.header, nullptr};

// No source variable is named because the callback takes the time kept by the small clock hands.
// Without them in the chain this hand would stay where it started.
ELEMENT_NEEDLE_REC breguet_timer_small_seconds_hand = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 410,
               .position = {138, 32},
               .second_point = {8, 8},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_6,
               .image_flags = hand_flags},
    .source_var = {.id = module_var::none},
    .nonlinearity = breguet_timer_small_seconds_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = breguet_timer_small_seconds_cb,
};
ELEMENT_HEADER* breguet_timer_small_list_5[] = {&breguet_timer_small_seconds_hand.header, nullptr};

ELEMENT_STATIC_IMAGE_REC breguet_timer_small_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2310,
               .position = {0, 0},
               .gauge = &Breguet_Timer_Small,
               .children = breguet_timer_small_list_7,
               .image_flags = plain_flags},
};
ELEMENT_HEADER* breguet_timer_small_list_6[] = {&breguet_timer_small_glass.header, nullptr};

// Drawn with the large face's knob bitmaps, but its callback keeps it on the first, so it does not
// show the large timer's setting mode.
ELEMENT_ICON_REC breguet_timer_small_knob = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 470,
               .position = {87, 55},
               .gauge = &Breguet_Timer_Small,
               .image_flags = plain_flags},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 0.0,
    .offset = 0,
    .num_icons = 3,
    .callback = breguet_timer_small_mode_icon_cb,
};
ELEMENT_HEADER* breguet_timer_small_list_7[] = {&breguet_timer_small_knob.header, nullptr};

// Only tooltips are listed, with no click areas, so the small face cannot start the timer, turn
// the ring or set the clock.
MOUSERECT breguet_timer_small_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(63, 83, 148, 43, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT(0, 87, 103, 59, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT(177, 87, 103, 59, 0),
    MOUSE_TOOLTIP_HOST_TEXT(clock_tooltip),
    MOUSE_PARENT_END,
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Module-wide: every placed copy of a timer shares one timer, ring and setting mode.
int32_t breguet_timer_state = breguet_timer_reset;
// Advanced by the sub-dial callback and cleared by the timer button. It keeps its fraction; the
// callbacks round it down only for display.
double breguet_timer_elapsed_s = 0;
// The simulation time seen at the last update, whether or not the timer was running then.
double breguet_timer_sim_time_s = 0;
// Either 0 or 1, changed only by the setting knob. It selects the knob's icon, the time the clock
// hands show and whether the minute steppers respond.
int32_t breguet_timer_setting_mode = 0;
// The simulator's time of day as the clock hands last received it, kept because the setting knob's
// handler has no hand to read it from.
double breguet_timer_clock_s = 0;
// Meaningful only in setting mode. It is filled on entry, so a value left over from an earlier
// setting is never shown.
double breguet_timer_set_time_s = 0;
// Counts steps, not degrees; breguet_timer_ring_rotation_deg turns it into the angle to draw.
int32_t breguet_timer_ring = 0;

// Separate from the large face's copy, so the small clock works when the large one is not on the
// panel.
double breguet_timer_small_clock_s = 0;

// A clock hand keeps the time of day it was given, for the hands drawn after it.
double keep_time_of_day(const ELEMENT_NEEDLE_REC* hand, double* kept_s) {
    *kept_s = hand->source_var.var_value;
    // Returned as well as stored, so a callback can hand it to the host directly or, as the large
    // face does, choose another time instead.
    return *kept_s;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK breguet_timer_ring_cb(ELEMENT_SPRITE_REC*) {
    // The ring handlers change only the step count, so a click shows on the next drawing of the
    // ring.
    return breguet_timer_ring_rotation_deg(breguet_timer_ring);
}

double GAUGE_CALLBACK breguet_timer_mode_icon_cb(ELEMENT_ICON_REC*) {
    // Selects icon 1 in setting mode and icon 0 otherwise, so the third declared icon is out of
    // reach.
    return breguet_timer_setting_mode != 0 ? 1.0 : 0.0;
}

// In setting mode the hands stand at the time being set.
double GAUGE_CALLBACK breguet_timer_clock_hands_cb(ELEMENT_NEEDLE_REC* hand) {
    // Stored even in setting mode, so the kept clock goes on following the simulator while the
    // hands stand still.
    keep_time_of_day(hand, &breguet_timer_clock_s);
    return breguet_timer_setting_mode != 0 ? breguet_timer_set_time_s : breguet_timer_clock_s;
}

// The elapsed time advances here alone, by the simulation time since the last update; a
// backward jump while running takes it back by as much.
double GAUGE_CALLBACK breguet_timer_subdial_cb(ELEMENT_NEEDLE_REC* hand) {
    const double now_s = hand->source_var.var_value;
    if (breguet_timer_state == breguet_timer_running) {
        // Adding differences gives the same total however the updates are spaced. Several placed
        // copies do not count double either: after the first has added its share, the next finds
        // the stored time already at now and adds nothing.
        breguet_timer_elapsed_s += now_s - breguet_timer_sim_time_s;
    }
    // Stored outside the test on purpose. If it were kept only while running, a timer started
    // after 60 s at rest would jump ahead by those 60 s on its first update.
    breguet_timer_sim_time_s = now_s;
    // Rounded down so the hand moves in whole seconds: 12.9 is shown as 12, while the fraction
    // stays in the total and is not lost.
    return std::floor(breguet_timer_elapsed_s);
}

double GAUGE_CALLBACK breguet_timer_seconds_cb(ELEMENT_NEEDLE_REC*) {
    // Rounds the shared total in the same way as the sub-dial, so the two hands step together.
    return std::floor(breguet_timer_elapsed_s);
}

// The first right click enters setting mode and the next one leaves it and sends the time. There
// is no way out that discards the setting.
int32_t GAUGE_CALLBACK breguet_timer_setting_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    if ((mouse_flags & MOUSE_RIGHT_SINGLE) == 0) return 0;
    if (breguet_timer_setting_mode == 0) {
        breguet_timer_setting_mode = 1;
        // Setting starts from the time the hands were showing, cut to whole seconds: 45296.7
        // becomes 45296. The seconds hand is not involved, since it shows the timer.
        breguet_timer_set_time_s = std::trunc(breguet_timer_clock_s);
    } else {
        // From here the hands follow the simulator's clock again, so they show the new time once
        // the host has taken the events.
        breguet_timer_setting_mode = 0;
        breguet_timer_send_time(truncate_to_int(breguet_timer_set_time_s));
    }
    return 0;
}

int32_t GAUGE_CALLBACK breguet_timer_button_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    if ((mouse_flags & MOUSE_LEFT_SINGLE) == 0) return 0;
    // The order of the states lives in breguet_timer_next_state; this handler only reacts to the
    // state it arrives in.
    breguet_timer_state = breguet_timer_next_state(breguet_timer_state);
    // Only arriving in the reset state clears the total. Stopping therefore leaves the reading on
    // the dial.
    if (breguet_timer_state == breguet_timer_reset) breguet_timer_elapsed_s = 0;
    return 0;
}

int32_t GAUGE_CALLBACK breguet_timer_plus_minute_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    // Outside setting mode the button does nothing. The box also reports right clicks and
    // releases, so testing for the left press makes one click worth one minute rather than two.
    if (breguet_timer_setting_mode != 0 && (mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        breguet_timer_set_time_s = breguet_timer_minute_later(breguet_timer_set_time_s);
    }
    return 0;
}

int32_t GAUGE_CALLBACK breguet_timer_minus_minute_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    // The same two conditions as for adding a minute, so both halves of the button behave alike.
    if (breguet_timer_setting_mode != 0 && (mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        breguet_timer_set_time_s = breguet_timer_minute_earlier(breguet_timer_set_time_s);
    }
    return 0;
}

// The ring steps on every call its box declares: a left click (press and release) moves
// it two steps, a right click one.
int32_t GAUGE_CALLBACK breguet_timer_ring_ccw_mouse(CLICK_RECORD*, uint32_t) {
    // A positive step here and a negative one in the handler below, so equal clicks on the two
    // sides work against each other. The result replaces the count, which leaves its limits to
    // breguet_timer_ring_step.
    breguet_timer_ring = breguet_timer_ring_step(breguet_timer_ring, 1);
    return 0;
}

int32_t GAUGE_CALLBACK breguet_timer_ring_cw_mouse(CLICK_RECORD*, uint32_t) {
    breguet_timer_ring = breguet_timer_ring_step(breguet_timer_ring, -1);
    return 0;
}

// Hours and minutes go to the simulator clock; the seconds are not sent.
void breguet_timer_send_time(int32_t seconds_since_midnight) {
    // A set time of 45296 s is 12:34:56, so 12 and 34 are sent.
    const breguet_clock_time time = breguet_timer_hours_minutes(seconds_since_midnight);
    // Hours and minutes travel as two separate events, hours first, each as an unsigned number, so
    // neither may be negative.
    trigger_key_event(key_event::set_clock_hours, static_cast<uint32_t>(time.hours));
    trigger_key_event(key_event::set_clock_minutes, static_cast<uint32_t>(time.minutes));
}

double GAUGE_CALLBACK breguet_timer_tooltip_minutes(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*) {
    // Whole minutes elapsed: 754 s gives 12. Unlike the sub-dial, this does not start again after
    // 15 minutes: at 1000 s it gives 16, while the hand is 100 s into its second turn.
    return std::floor(breguet_timer_elapsed_s / 60.0);
}

const char* GAUGE_CALLBACK breguet_timer_tooltip_state(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*) {
    // The default branch covers the reset state and also guarantees a text for a value outside the
    // three.
    switch (breguet_timer_state) {
        case breguet_timer_running: return "Timer running";
        case breguet_timer_stopped: return "Timer stopped";
        default: return "Timer resetted";
    }
}

// A constant angle: clicks on the large face's ring are not reflected here.
double GAUGE_CALLBACK breguet_timer_small_ring_cb(ELEMENT_SPRITE_REC*) { return 0.0; }

// Runs for both the hour and the minute hand, so the time is stored twice per update and is in
// place before the seconds hand asks for it.
double GAUGE_CALLBACK breguet_timer_small_clock_hands_cb(ELEMENT_NEEDLE_REC* hand) {
    return keep_time_of_day(hand, &breguet_timer_small_clock_s);
}

// Always zero, so the timer's elapsed time does not appear on the small face.
double GAUGE_CALLBACK breguet_timer_small_subdial_cb(ELEMENT_NEEDLE_REC*) { return 0.0; }

// Drawn after the clock hands, so it sweeps with this update's time of day, unrounded.
double GAUGE_CALLBACK breguet_timer_small_seconds_cb(ELEMENT_NEEDLE_REC*) {
    // The seconds since midnight go out whole, and the scale drops the full minutes: 45296.5 s
    // leaves 56.5 s, or 339 degrees.
    return breguet_timer_small_clock_s;
}

// Always the first icon, whatever the large face's setting mode is.
double GAUGE_CALLBACK breguet_timer_small_mode_icon_cb(ELEMENT_ICON_REC*) { return 0.0; }
