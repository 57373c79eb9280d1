// NAV radios: Radio_NAV1 and Radio_NAV2, one panel built twice from two parameter sets.
#include "gauges/radios/nav_radios.h"

#include <cmath>

#include "gauges/radios/radio_set.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sound.h"

// What a set reads back: the active frequency, split as the drums and knobs show it.
struct RADIO_NAV_STATE : RADIO_SET_SOUND {
    double whole_mhz;   // 108 to 117
    double hundredths;  // 0 to 99
};

RADIO_NAV_STATE radio_nav1_state = {};
RADIO_NAV_STATE radio_nav2_state = {};

namespace {

// Everything in which the two sets differ.
struct NAV_RADIO_SET {
    RADIO_NAV_STATE* state;
    int32_t* power;
    int32_t* tone;
    int32_t frequency_var;
    uint32_t whole_down_event;
    uint32_t whole_up_event;
    uint32_t fraction_down_event;
    uint32_t fraction_up_event;
    uint32_t tone_off_event;
    uint32_t tone_on_event;
};

const NAV_RADIO_SET radio_nav1_set = {&radio_nav1_state, &g_nav1_power, &g_nav1_tone, 24,
                                      0x10068, 0x10069, 0x1006a, 0x1006b, 0x10128, 0x1012d};
const NAV_RADIO_SET radio_nav2_set = {&radio_nav2_state, &g_nav2_power, &g_nav2_tone, 27,
                                      0x1006c, 0x1006d, 0x1006e, 0x1006f, 0x10129, 0x1012e};

constexpr double lowest_whole_mhz = 108.0;
constexpr double highest_whole_mhz = 117.0;

}  // namespace

NONLINEARITY radio_nav_whole_mhz_nonlinearity[2] = {{79, 11, 108, 0}, {79, 79, 112, 0}};
NONLINEARITY radio_nav_fraction_nonlinearity[2] = {{79, 11, 50, 0}, {79, 79, 0, 0}};

// ---- callbacks of each set, by name -------------------------------------------------

#define RADIO_NAV_CALLBACK_DECLARATIONS(nav)                                                   \
    double GAUGE_CALLBACK radio_##nav##_hundredths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);   \
    double GAUGE_CALLBACK radio_##nav##_tenths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);       \
    double GAUGE_CALLBACK radio_##nav##_units_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);        \
    double GAUGE_CALLBACK radio_##nav##_tens_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);         \
    double GAUGE_CALLBACK radio_##nav##_hundreds_digit_cb(ELEMENT_ICON_REC* digit);           \
    double GAUGE_CALLBACK radio_##nav##_fraction_cb(ELEMENT_NEEDLE_REC* knob);                \
    double GAUGE_CALLBACK radio_##nav##_whole_mhz_cb(ELEMENT_NEEDLE_REC* knob);               \
    double GAUGE_CALLBACK radio_##nav##_tone_switch_cb(ELEMENT_ICON_REC* tone_switch);        \
    double GAUGE_CALLBACK radio_##nav##_main_switch_cb(ELEMENT_ICON_REC* main_switch);        \
    double GAUGE_CALLBACK radio_##nav##_lamp_cb(ELEMENT_ICON_REC* lamp);                      \
    int32_t GAUGE_CALLBACK radio_##nav##_whole_down_mouse(CLICK_RECORD*, uint32_t);           \
    int32_t GAUGE_CALLBACK radio_##nav##_whole_up_mouse(CLICK_RECORD*, uint32_t);             \
    int32_t GAUGE_CALLBACK radio_##nav##_fraction_down_mouse(CLICK_RECORD*, uint32_t);        \
    int32_t GAUGE_CALLBACK radio_##nav##_fraction_up_mouse(CLICK_RECORD*, uint32_t);          \
    int32_t GAUGE_CALLBACK radio_##nav##_main_switch_mouse(CLICK_RECORD*, uint32_t);          \
    int32_t GAUGE_CALLBACK radio_##nav##_tone_switch_mouse(CLICK_RECORD*, uint32_t);          \
    double GAUGE_CALLBACK radio_##nav##_tooltip_frequency(double, uint32_t, const char*,      \
                                                          MODULE_VAR*, GAUGEHDR*);            \
    const char* GAUGE_CALLBACK radio_##nav##_tooltip_tone(double, uint32_t, const char*,      \
                                                          MODULE_VAR*, GAUGEHDR*);            \
    const char* GAUGE_CALLBACK radio_##nav##_tooltip_power(double, uint32_t, const char*,     \
                                                           MODULE_VAR*, GAUGEHDR*);           \
    void GAUGE_CALLBACK radio_##nav##_gauge_cb(GAUGEHDR*, int32_t service_id,                 \
                                               uintptr_t extra_data);

RADIO_NAV_CALLBACK_DECLARATIONS(nav1)
RADIO_NAV_CALLBACK_DECLARATIONS(nav2)

// ---- declarations ----------------------------------------------------------------------

namespace {

// Drums, the fixed "1", the tone switch and the lamp go dark with the avionics bus.
FAILURE_RECORD radio_nav_display_failures[] = {{21, FAIL_ACTION_NO_DRAW, 0},
                                               {14, FAIL_ACTION_NONE, 0},
                                               {0, 0, 0}};

}  // namespace

constexpr uint32_t radio_nav_drum_flags =
    IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t radio_nav_switch_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t radio_nav_lamp_flags =
    IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// A digit drum: strip 1020 (0..9, 0) or 1030 (0, 1) behind its window, driven by its y
// callback over 0..max_y; the x axis never moves.
#define RADIO_NAV_DRUM(Gauge, bitmap, x, range_top, next, function)                               \
    {                                                                                          \
        .header = {.kind = ELEMENT_MOVING_IMAGE, .resource_id = bitmap, .position = {x, 36},  \
                   .gauge = &Gauge, .children = next, .failures = radio_nav_display_failures, \
                   .image_flags = radio_nav_drum_flags},                                       \
        .min_x = 0, .max_x = 0, .min_y = 0, .max_y = range_top, .callback_x = nullptr,            \
        .callback_y = function,                                                                \
    }

// The whole panel of one set: face, four drums, the fixed "1", both knobs, tone switch,
// main switch and lamp, with its mouse list and tooltips.
#define RADIO_NAV_DECLARATION(nav, Gauge, face_bitmap, frequency_tooltip, main_tooltip)        \
    namespace {                                                                                \
    extern ELEMENT_HEADER* radio_##nav##_list_0[];                                             \
    extern MOUSERECT radio_##nav##_mouse[];                                                    \
    }                                                                                          \
    GAUGEHDR Gauge = {                                                                         \
        .gauge_header_version = GAUGE_HEADER_VERSION,                                          \
        .gauge_name = #Gauge,                                                                  \
        .elements_list = radio_##nav##_list_0,                                                 \
        .size_x_mm = 100,                                                                      \
        .size_y_mm = 0,                                                                        \
        .mouse_rect = radio_##nav##_mouse,                                                     \
        .gauge_callback = radio_##nav##_gauge_cb,                                              \
        .user_data = 0,                                                                        \
        .parameters = nullptr,                                                                 \
        .host_context = nullptr,                                                               \
        .host_flags = 0,                                                                       \
    };                                                                                         \
    namespace {                                                                                \
    extern ELEMENT_HEADER* radio_##nav##_list_1[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_2[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_3[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_4[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_5[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_6[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_7[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_8[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_9[];                                             \
    extern ELEMENT_HEADER* radio_##nav##_list_10[];                                            \
                                                                                               \
    ELEMENT_STATIC_IMAGE_REC radio_##nav##_face = {                                            \
        .header = {.kind = ELEMENT_STATIC_IMAGE, .resource_id = face_bitmap,                   \
                   .position = {0, 0}, .gauge = &Gauge, .children = radio_##nav##_list_1,      \
                   .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},                   \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_0[] = {&radio_##nav##_face.header, nullptr};            \
                                                                                               \
    ELEMENT_MOVING_IMAGE_REC radio_##nav##_hundredths_drum = RADIO_NAV_DRUM(                   \
        Gauge, 1020, 159, 10, radio_##nav##_list_2, radio_##nav##_hundredths_drum_cb);         \
    ELEMENT_HEADER* radio_##nav##_list_1[] = {&radio_##nav##_hundredths_drum.header, nullptr}; \
                                                                                               \
    ELEMENT_MOVING_IMAGE_REC radio_##nav##_tenths_drum = RADIO_NAV_DRUM(                       \
        Gauge, 1020, 146, 10, radio_##nav##_list_3, radio_##nav##_tenths_drum_cb);             \
    ELEMENT_HEADER* radio_##nav##_list_2[] = {&radio_##nav##_tenths_drum.header, nullptr};     \
                                                                                               \
    ELEMENT_MOVING_IMAGE_REC radio_##nav##_units_drum = RADIO_NAV_DRUM(                        \
        Gauge, 1020, 128, 10, radio_##nav##_list_4, radio_##nav##_units_drum_cb);              \
    ELEMENT_HEADER* radio_##nav##_list_3[] = {&radio_##nav##_units_drum.header, nullptr};      \
                                                                                               \
    ELEMENT_MOVING_IMAGE_REC radio_##nav##_tens_drum = RADIO_NAV_DRUM(                         \
        Gauge, 1030, 115, 1, radio_##nav##_list_5, radio_##nav##_tens_drum_cb);                \
    ELEMENT_HEADER* radio_##nav##_list_4[] = {&radio_##nav##_tens_drum.header, nullptr};       \
                                                                                               \
    /* The fixed hundreds digit; scale 0, since its callback alone selects the icon. */        \
    ELEMENT_ICON_REC radio_##nav##_hundreds_digit = {                                          \
        .header = {.kind = ELEMENT_ICON, .resource_id = 1040, .position = {102, 36},           \
                   .gauge = &Gauge, .children = radio_##nav##_list_6,                          \
                   .failures = radio_nav_display_failures,                                     \
                   .image_flags = radio_nav_drum_flags},                                       \
        .scale = 0.0, .switch_type = 0, .switch_count = 1, .offset = 0,                        \
        .callback = radio_##nav##_hundreds_digit_cb,                                           \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_5[] = {&radio_##nav##_hundreds_digit.header, nullptr};  \
                                                                                               \
    ELEMENT_NEEDLE_REC radio_##nav##_fraction_knob = {                                         \
        .header = {.kind = ELEMENT_NEEDLE, .resource_id = 1010, .position = {195, 45},         \
                   .second_point = {17, 17}, .gauge = &Gauge,                                  \
                   .children = radio_##nav##_list_7, .image_flags = radio_nav_drum_flags},     \
        .nonlinearity = radio_nav_fraction_nonlinearity, .nonlinearity_count = 2,              \
        .max_degrees_per_tick = 0, .callback = radio_##nav##_fraction_cb,                      \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_6[] = {&radio_##nav##_fraction_knob.header, nullptr};   \
                                                                                               \
    ELEMENT_NEEDLE_REC radio_##nav##_whole_mhz_knob = {                                        \
        .header = {.kind = ELEMENT_NEEDLE, .resource_id = 1010, .position = {79, 45},          \
                   .second_point = {17, 17}, .gauge = &Gauge,                                  \
                   .children = radio_##nav##_list_8, .image_flags = radio_nav_drum_flags},     \
        .nonlinearity = radio_nav_whole_mhz_nonlinearity, .nonlinearity_count = 2,             \
        .max_degrees_per_tick = 0, .callback = radio_##nav##_whole_mhz_cb,                     \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_7[] = {&radio_##nav##_whole_mhz_knob.header, nullptr};  \
                                                                                               \
    ELEMENT_ICON_REC radio_##nav##_tone_switch = {                                             \
        .header = {.kind = ELEMENT_ICON, .resource_id = 1060, .position = {225, 47},           \
                   .gauge = &Gauge, .children = radio_##nav##_list_9,                          \
                   .failures = radio_nav_display_failures,                                     \
                   .image_flags = radio_nav_switch_flags},                                     \
        .scale = 1.0, .switch_type = 0, .switch_count = 2, .offset = 0,                        \
        .callback = radio_##nav##_tone_switch_cb,                                              \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_8[] = {&radio_##nav##_tone_switch.header, nullptr};     \
                                                                                               \
    ELEMENT_ICON_REC radio_##nav##_main_switch = {                                             \
        .header = {.kind = ELEMENT_ICON, .resource_id = 1050, .position = {25, 32},            \
                   .gauge = &Gauge, .children = radio_##nav##_list_10,                         \
                   .image_flags = radio_nav_switch_flags},                                     \
        .scale = 1.0, .switch_type = 0, .switch_count = 2, .offset = 0,                        \
        .callback = radio_##nav##_main_switch_cb,                                              \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_9[] = {&radio_##nav##_main_switch.header, nullptr};     \
                                                                                               \
    ELEMENT_ICON_REC radio_##nav##_lamp = {                                                    \
        .header = {.kind = ELEMENT_ICON, .resource_id = 1070, .position = {272, 44},           \
                   .gauge = &Gauge, .failures = radio_nav_display_failures,                    \
                   .image_flags = radio_nav_lamp_flags},                                       \
        .scale = 1.0, .switch_type = 0, .switch_count = 1, .offset = 0,                        \
        .callback = radio_##nav##_lamp_cb,                                                     \
    };                                                                                         \
    ELEMENT_HEADER* radio_##nav##_list_10[] = {&radio_##nav##_lamp.header, nullptr};           \
                                                                                               \
    TOOLTIP_ARG radio_##nav##_tooltip_args[] = {                                               \
        TOOLTIP_ARG_NUMERIC(radio_##nav##_tooltip_frequency),                                  \
        TOOLTIP_ARG_STRING(radio_##nav##_tooltip_tone),                                        \
        TOOLTIP_ARG_STRING(radio_##nav##_tooltip_power),                                       \
    };                                                                                         \
                                                                                               \
    MOUSERECT radio_##nav##_mouse[] = {                                                        \
        MOUSE_PARENT(0, 0, 0, 0, 0),                                                           \
        MOUSE_PARENT(55, 0, 167, 95, 0),                                                       \
        MOUSE_TOOLTIP_TEXT(frequency_tooltip, 3, radio_##nav##_tooltip_args),                  \
        MOUSE_PARENT_END,                                                                      \
        MOUSE_PARENT(225, 47, 34, 34, 0),                                                      \
        MOUSE_TOOLTIP_TEXT("Tone switch (%2!s!)", 3, radio_##nav##_tooltip_args),              \
        MOUSE_PARENT_END,                                                                      \
        MOUSE_PARENT(25, 32, 28, 53, 0),                                                       \
        MOUSE_TOOLTIP_TEXT(main_tooltip, 3, radio_##nav##_tooltip_args),                       \
        MOUSE_PARENT_END,                                                                      \
        MOUSE_CHILD_CALLBACK(62, 28, 17, 34, CURSOR_DOWNARROW,                                 \
                             MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,                           \
                             radio_##nav##_whole_down_mouse),                                  \
        MOUSE_CHILD_CALLBACK(79, 28, 17, 34, CURSOR_UPARROW,                                   \
                             MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,                           \
                             radio_##nav##_whole_up_mouse),                                    \
        MOUSE_CHILD_CALLBACK(178, 28, 17, 34, CURSOR_DOWNARROW,                                \
                             MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,                           \
                             radio_##nav##_fraction_down_mouse),                               \
        MOUSE_CHILD_CALLBACK(195, 28, 17, 34, CURSOR_UPARROW,                                  \
                             MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,                           \
                             radio_##nav##_fraction_up_mouse),                                 \
        MOUSE_CHILD_CALLBACK(25, 32, 28, 53, CURSOR_HAND, MOUSE_LEFT_SINGLE,                   \
                             radio_##nav##_main_switch_mouse),                                 \
        MOUSE_CHILD_CALLBACK(225, 47, 34, 34, CURSOR_HAND, MOUSE_LEFT_SINGLE,                  \
                             radio_##nav##_tone_switch_mouse),                                 \
        MOUSE_PARENT_END,                                                                      \
        MOUSE_END,                                                                             \
    };                                                                                         \
    }

RADIO_NAV_DECLARATION(nav1, Radio_NAV1, 1000, "Navigation Radio NAV1 - %1!07.3f! MHz",
                      "NAV1 main switch (%3!s!)")
RADIO_NAV_DECLARATION(nav2, Radio_NAV2, 1100, "Navigation Radio NAV2 - %1!07.3f! MHz",
                      "NAV2 main switch (%3!s!)")

// ---- the panel's behaviour, for either set ---------------------------------------------

double read_nav_whole_mhz(int32_t variable) {
    const uint32_t v = radio_set_read(variable);
    if (v >= 0x1000) return 110.0 + static_cast<double>((v - 0x1000) >> 8);
    return 100.0 + static_cast<double>(v >> 8);
}

namespace {

double nav_tens_digit(const NAV_RADIO_SET& set) {
    const double mhz = set.state->whole_mhz;
    return std::floor((mhz - 100.0 * std::floor(mhz / 100.0)) / 10.0);
}

double nav_units_digit(const NAV_RADIO_SET& set) {
    const double mhz = set.state->whole_mhz;
    return mhz - 10.0 * std::floor(mhz / 10.0);
}

double nav_tenths_digit(const NAV_RADIO_SET& set) {
    return std::floor(set.state->hundredths / 10.0);
}

double nav_hundredths_digit(const NAV_RADIO_SET& set) {
    const double hundredths = set.state->hundredths;
    return hundredths - 10.0 * std::floor(hundredths / 10.0);
}

// Each arrow call re-reads the frequency, so a press and its release are checked apart.
void nav_whole_up(const NAV_RADIO_SET& set) {
    set.state->whole_mhz = read_nav_whole_mhz(set.frequency_var);
    if (set.state->whole_mhz < highest_whole_mhz) {
        radio_set_send(*set.power, set.whole_up_event);
    }
}

void nav_whole_down(const NAV_RADIO_SET& set) {
    set.state->whole_mhz = read_nav_whole_mhz(set.frequency_var);
    if (set.state->whole_mhz > lowest_whole_mhz) {
        radio_set_send(*set.power, set.whole_down_event);
    }
}

// The fraction steps and wraps as the simulator decides: no limit here.
void nav_fraction_step(const NAV_RADIO_SET& set, uint32_t event) {
    set.state->hundredths = read_radio_hundredths(set.frequency_var);
    radio_set_send(*set.power, event);
}

// Switching off also silences the station's identification; switching on leaves it off.
void nav_main_switch(const NAV_RADIO_SET& set) {
    if (*set.power != 0) {
        trigger_key_event(set.tone_off_event, 0);
        *set.tone = 0;
    }
    radio_set_toggle(set.power);
    radio_set_play(set.state);
}

void nav_tone_switch(const NAV_RADIO_SET& set) {
    if (*set.power == 0) return;
    trigger_key_event(*set.tone != 0 ? set.tone_off_event : set.tone_on_event, 0);
    radio_set_toggle(set.tone);
    radio_set_play(set.state);
}

void nav_gauge_service(const NAV_RADIO_SET& set, int32_t service_id, uintptr_t extra_data) {
    switch (service_id) {
    case PANEL_SERVICE_PRE_INSTALL:
        trigger_key_event(set.tone_off_event, 0);
        radio_set_sound_service(set.state, service_id, extra_data, WAVE_SWITCH_CLICK);
        break;
    case PANEL_SERVICE_PRE_UPDATE:
        set.state->whole_mhz = read_nav_whole_mhz(set.frequency_var);
        set.state->hundredths = read_radio_hundredths(set.frequency_var);
        break;
    default:
        radio_set_sound_service(set.state, service_id, extra_data, WAVE_SWITCH_CLICK);
        break;
    }
}

}  // namespace

// ---- callbacks -------------------------------------------------------------------------

#define RADIO_NAV_CALLBACKS(nav)                                                               \
    double GAUGE_CALLBACK radio_##nav##_hundredths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {  \
        radio_set_light(&drum->header, *radio_##nav##_set.power);                             \
        return nav_hundredths_digit(radio_##nav##_set);                                       \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_tenths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {      \
        radio_set_light(&drum->header, *radio_##nav##_set.power);                             \
        return nav_tenths_digit(radio_##nav##_set);                                           \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_units_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {       \
        radio_set_light(&drum->header, *radio_##nav##_set.power);                             \
        return nav_units_digit(radio_##nav##_set);                                            \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_tens_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {        \
        radio_set_light(&drum->header, *radio_##nav##_set.power);                             \
        return nav_tens_digit(radio_##nav##_set);                                             \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_hundreds_digit_cb(ELEMENT_ICON_REC* digit) {          \
        radio_set_light(&digit->header, *radio_##nav##_set.power);                            \
        return 0.0;                                                                            \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_fraction_cb(ELEMENT_NEEDLE_REC*) {                    \
        return radio_##nav##_state.hundredths;                                                 \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_whole_mhz_cb(ELEMENT_NEEDLE_REC*) {                   \
        return radio_##nav##_state.whole_mhz;                                                  \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_tone_switch_cb(ELEMENT_ICON_REC*) {                   \
        return radio_set_switch_icon(*radio_##nav##_set.tone);                                \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_main_switch_cb(ELEMENT_ICON_REC*) {                   \
        return radio_set_switch_icon(*radio_##nav##_set.power);                               \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_lamp_cb(ELEMENT_ICON_REC*) {                          \
        return radio_set_lamp_icon(*radio_##nav##_set.power);                                 \
    }                                                                                          \
    int32_t GAUGE_CALLBACK radio_##nav##_whole_down_mouse(CLICK_RECORD*, uint32_t) {          \
        nav_whole_down(radio_##nav##_set);                                                     \
        return 0;                                                                              \
    }                                                                                          \
    int32_t GAUGE_CALLBACK radio_##nav##_whole_up_mouse(CLICK_RECORD*, uint32_t) {            \
        nav_whole_up(radio_##nav##_set);                                                       \
        return 0;                                                                              \
    }                                                                                          \
    int32_t GAUGE_CALLBACK radio_##nav##_fraction_down_mouse(CLICK_RECORD*, uint32_t) {       \
        nav_fraction_step(radio_##nav##_set, radio_##nav##_set.fraction_down_event);           \
        return 0;                                                                              \
    }                                                                                          \
    int32_t GAUGE_CALLBACK radio_##nav##_fraction_up_mouse(CLICK_RECORD*, uint32_t) {         \
        nav_fraction_step(radio_##nav##_set, radio_##nav##_set.fraction_up_event);             \
        return 0;                                                                              \
    }                                                                                          \
    int32_t GAUGE_CALLBACK radio_##nav##_main_switch_mouse(CLICK_RECORD*, uint32_t) {         \
        nav_main_switch(radio_##nav##_set);                                                    \
        return 0;                                                                              \
    }                                                                                          \
    int32_t GAUGE_CALLBACK radio_##nav##_tone_switch_mouse(CLICK_RECORD*, uint32_t) {         \
        nav_tone_switch(radio_##nav##_set);                                                    \
        return 0;                                                                              \
    }                                                                                          \
    double GAUGE_CALLBACK radio_##nav##_tooltip_frequency(double, uint32_t, const char*,      \
                                                          MODULE_VAR*, GAUGEHDR*) {           \
        return radio_##nav##_state.whole_mhz + radio_##nav##_state.hundredths / 100.0;        \
    }                                                                                          \
    const char* GAUGE_CALLBACK radio_##nav##_tooltip_tone(double, uint32_t, const char*,      \
                                                          MODULE_VAR*, GAUGEHDR*) {           \
        return radio_set_on_off(*radio_##nav##_set.tone);                                     \
    }                                                                                          \
    const char* GAUGE_CALLBACK radio_##nav##_tooltip_power(double, uint32_t, const char*,     \
                                                           MODULE_VAR*, GAUGEHDR*) {          \
        return radio_set_on_off(*radio_##nav##_set.power);                                    \
    }                                                                                          \
    void GAUGE_CALLBACK radio_##nav##_gauge_cb(GAUGEHDR*, int32_t service_id,                 \
                                               uintptr_t extra_data) {                        \
        nav_gauge_service(radio_##nav##_set, service_id, extra_data);                         \
    }

RADIO_NAV_CALLBACKS(nav1)
RADIO_NAV_CALLBACKS(nav2)
