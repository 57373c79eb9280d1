// NAV radios: Radio_NAV1 and Radio_NAV2, one panel built twice from two parameter sets.
#include "gauges/radios/nav_radios.h"

#include <cmath>

#include "gauges/radios/radio_set.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

namespace {

// What a set reads back: the active frequency, split as the drums and knobs show it.
struct RADIO_NAV_STATE : RADIO_SET_SOUND {
    double whole_mhz;   // 108 to 117
    double hundredths;  // 0 to 99
};

// Stays zero until the first PRE_UPDATE or arrow click reads a frequency. There is one static
// record per radio, so the drums, knobs, tooltips and click handlers of NAV1 all work on this
// copy.
RADIO_NAV_STATE radio_nav1_state = {};
RADIO_NAV_STATE radio_nav2_state = {};

// Everything in which the two sets differ.
struct NAV_RADIO_SET {
    // Writable although the sets themselves are const: handlers take a const NAV_RADIO_SET& and
    // still store readings through this pointer. Because the state derives from RADIO_SET_SOUND,
    // the same pointer also goes straight to the shared sound functions.
    RADIO_NAV_STATE* state;
    // Points at a global flag, not at a member of the state. Zero means off and any other value
    // on; it gates the frequency events, the tone switch, the glow of the digits and the lamp.
    int32_t* power;
    // Holds what this panel last asked for, since the panel reads no identification state back
    // from the simulator. nav_tone_switch relies on it to pick the next event.
    int32_t* tone;
    // One variable supplies both halves of the frequency: read_nav_whole_mhz uses the digits above
    // the low byte, read_radio_hundredths the low byte. For 0x1095 they give 110 and 95.
    int32_t frequency_var;
    uint32_t whole_down_event;
    uint32_t whole_up_event;
    uint32_t fraction_down_event;
    uint32_t fraction_up_event;
    // Off and on are separate events, not one toggle, so asking for off twice still ends at off.
    // Installation and the main switch depend on this: both send it without looking at the tone
    // flag.
    uint32_t tone_off_event;
    uint32_t tone_on_event;
};

// A new difference between the radios needs a field in NAV_RADIO_SET and a value both here and in
// radio_nav2_set. A field left out of a designated initialiser is zeroed without an error, so a
// forgotten pointer would show up only when a handler follows it.
const NAV_RADIO_SET radio_nav1_set = {
    .state = &radio_nav1_state,
    .power = &g_nav1_power,
    .tone = &g_nav1_tone,
    .frequency_var = module_var::nav1_active_frequency_bcd,
    .whole_down_event = key_event::nav1_whole_mhz_down,
    .whole_up_event = key_event::nav1_whole_mhz_up,
    .fraction_down_event = key_event::nav1_fraction_down,
    .fraction_up_event = key_event::nav1_fraction_up,
    .tone_off_event = key_event::nav1_identification_audio_off,
    .tone_on_event = key_event::nav1_identification_audio_on,
};
// Designated initialisers must keep the order in which the struct declares its fields, so moving a
// field there means moving it in both sets.
const NAV_RADIO_SET radio_nav2_set = {
    .state = &radio_nav2_state,
    .power = &g_nav2_power,
    .tone = &g_nav2_tone,
    .frequency_var = module_var::nav2_active_frequency_bcd,
    .whole_down_event = key_event::nav2_whole_mhz_down,
    .whole_up_event = key_event::nav2_whole_mhz_up,
    .fraction_down_event = key_event::nav2_fraction_down,
    .fraction_up_event = key_event::nav2_fraction_up,
    .tone_off_event = key_event::nav2_identification_audio_off,
    .tone_on_event = key_event::nav2_identification_audio_on,
};

// Both bounds are inclusive and concern the whole part alone. At 117 the up arrow sends nothing,
// while the fraction arrows still work.
constexpr double lowest_whole_mhz = 108.0;
constexpr double highest_whole_mhz = 117.0;

}  // namespace

double read_nav_whole_mhz(int32_t variable) {
    const uint32_t v = radio_set_read(variable);
    // A word of 0x1000 or more has a 1 in the tens place. 0x1795 less 0x1000 is 0x795, and the
    // shift drops the two fraction digits to leave 7, so the result is 117. Shifting without this
    // branch would read 0x17 as 23 and give 123.
    if (v >= 0x1000) return 110.0 + static_cast<double>((v - 0x1000) >> 8);
    // Below 0x1000 only the units remain: 0x0895 shifts to 8 and gives 108. A reading of 0 gives
    // 100, which is under the band, so nav_whole_down sends nothing for it.
    return 100.0 + static_cast<double>(v >> 8);
}

// ---- the panel's behaviour, for either set --------------------------------------------

namespace {

// The drums and the fixed "1" glow while the set has power.
double nav_tens_drum(const NAV_RADIO_SET& set, ELEMENT_MOVING_IMAGE_REC* drum) {
    // Lighting happens while the host asks for the position, because that is when the element's
    // record is at hand. Each glowing element has to make this call itself; without it the glow
    // would not follow the power flag.
    radio_set_light(&drum->header, *set.power);
    const double mhz = set.state->whole_mhz;
    // Removes the hundreds and keeps the tens: 117 becomes 17, then 1.7, then 1, while 108 gives
    // 0. The strip behind this window holds just 0 and 1, which covers the whole band.
    return std::floor((mhz - 100.0 * std::floor(mhz / 100.0)) / 10.0);
}

double nav_units_drum(const NAV_RADIO_SET& set, ELEMENT_MOVING_IMAGE_REC* drum) {
    radio_set_light(&drum->header, *set.power);
    const double mhz = set.state->whole_mhz;
    // Takes the remainder after full tens, so 117 less 110 leaves 7. As whole_mhz carries no
    // fraction, the drum lands on a digit and not between two.
    return mhz - 10.0 * std::floor(mhz / 10.0);
}

double nav_tenths_drum(const NAV_RADIO_SET& set, ELEMENT_MOVING_IMAGE_REC* drum) {
    radio_set_light(&drum->header, *set.power);
    // 95 gives 9.5 and then 9. A value below 10, such as 5, gives 0, so the drums keep the leading
    // zero of 108.05.
    return std::floor(set.state->hundredths / 10.0);
}

double nav_hundredths_drum(const NAV_RADIO_SET& set, ELEMENT_MOVING_IMAGE_REC* drum) {
    radio_set_light(&drum->header, *set.power);
    const double hundredths = set.state->hundredths;
    // The digit left over by nav_tenths_drum: 95 less 90 is 5.
    return hundredths - 10.0 * std::floor(hundredths / 10.0);
}

double nav_hundreds_digit(const NAV_RADIO_SET& set, ELEMENT_ICON_REC* digit) {
    // The digit itself is constant, so this callback earns its place by the lighting call, which
    // makes the 1 glow and dim together with the drums.
    radio_set_light(&digit->header, *set.power);
    return 0.0;
}

// The knobs show the frequency without the lit rule.
double nav_whole_mhz_knob(const NAV_RADIO_SET& set) { return set.state->whole_mhz; }
// The unit is hundredths, not a part of a megahertz, to match the 50 and 0 in the fraction knob's
// table.
double nav_fraction_knob(const NAV_RADIO_SET& set) { return set.state->hundredths; }

double nav_main_switch_icon(const NAV_RADIO_SET& set) { return radio_set_switch_icon(*set.power); }
double nav_tone_switch_icon(const NAV_RADIO_SET& set) { return radio_set_switch_icon(*set.tone); }
// The lamp has a single icon: with power the index is 0 and selects it, without power it is -1 and
// selects none.
double nav_lamp_icon(const NAV_RADIO_SET& set) { return radio_set_lamp_icon(*set.power); }

double nav_frequency_mhz(const NAV_RADIO_SET& set) {
    // 110 and 95 give 110.95, which the tooltip prints as 110.950. Power is not consulted, so the
    // tooltip names the frequency even while the set is off.
    return set.state->whole_mhz + set.state->hundredths / 100.0;
}
const char* nav_tone_text(const NAV_RADIO_SET& set) { return radio_set_on_off(*set.tone); }
const char* nav_power_text(const NAV_RADIO_SET& set) { return radio_set_on_off(*set.power); }

// Each arrow call re-reads the frequency, so a press and its release are checked apart.
int32_t nav_whole_up(const NAV_RADIO_SET& set) {
    set.state->whole_mhz = read_nav_whole_mhz(set.frequency_var);
    // The limit is tested on the value just read, not on the one left by the last PRE_UPDATE. At
    // 116 the event goes out; at 117 it is held back, so this arrow does not ask for a step above
    // the band.
    if (set.state->whole_mhz < highest_whole_mhz) {
        // Power is checked inside radio_set_send. With the set off the stored reading is still
        // refreshed, but no event leaves.
        radio_set_send(*set.power, set.whole_up_event);
    }
    return 0;
}

int32_t nav_whole_down(const NAV_RADIO_SET& set) {
    set.state->whole_mhz = read_nav_whole_mhz(set.frequency_var);
    // The same limit from the other side: 109 may step down to 108, and at 108 nothing is sent.
    if (set.state->whole_mhz > lowest_whole_mhz) {
        radio_set_send(*set.power, set.whole_down_event);
    }
    return 0;
}

// The fraction steps and wraps as the simulator decides: no limit here.
int32_t nav_fraction_step(const NAV_RADIO_SET& set, uint32_t event) {
    // Refreshes what the drums and the knob show and has no say in the event. It is the value
    // before the step, so the new fraction appears only with a later reading.
    set.state->hundredths = read_radio_hundredths(set.frequency_var);
    radio_set_send(*set.power, event);
    return 0;
}

int32_t nav_fraction_up(const NAV_RADIO_SET& set) {
    return nav_fraction_step(set, set.fraction_up_event);
}

int32_t nav_fraction_down(const NAV_RADIO_SET& set) {
    return nav_fraction_step(set, set.fraction_down_event);
}

// Switching off also silences the station's identification; switching on leaves it off.
int32_t nav_main_switch(const NAV_RADIO_SET& set) {
    // The test has to come before radio_set_switch flips the flag: a nonzero value here means the
    // set is about to go off. After the flip, the same test would silence the station on switching
    // on.
    if (*set.power != 0) {
        // Sent whatever the tone flag says, so that simulator and flag both end at off. The flag
        // has to be cleared here because nav_tone_switch ignores clicks without power: a leftover
        // 1 would show the switch as on, and no click could change it until power came back.
        trigger_key_event(set.tone_off_event, 0);
        *set.tone = 0;
    }
    radio_set_switch(set.power, set.state);
    return 0;
}

int32_t nav_tone_switch(const NAV_RADIO_SET& set) {
    // Without power the click has no effect at all: no event, no change of flag and no sound.
    if (*set.power == 0) return 0;
    // The event is chosen from the flag's old value, so it must go out before the flip below. With
    // the tone at 1 the off event is sent and the flag then becomes 0; in the reverse order each
    // click would send the opposite event.
    trigger_key_event(*set.tone != 0 ? set.tone_off_event : set.tone_on_event, 0);
    radio_set_switch(set.tone, set.state);
    return 0;
}

void nav_gauge_service(const NAV_RADIO_SET& set, int32_t service_id, uintptr_t extra_data) {
    switch (service_id) {
        case PANEL_SERVICE_PRE_INSTALL:
            // Brings the simulator's identification audio to off when the panel is installed,
            // whatever it was before. This case ends in its own break, so it has to pass the
            // service id on to the sound code itself.
            trigger_key_event(set.tone_off_event, 0);
            radio_set_sound_service(set.state, service_id, extra_data, WAVE_SWITCH_CLICK);
            break;
        case PANEL_SERVICE_PRE_UPDATE:
            // Both halves are read here so that the drum, knob and tooltip callbacks can work from
            // stored values and agree with each other. PRE_UPDATE is the one service id that is
            // not passed on to the sound code.
            set.state->whole_mhz = read_nav_whole_mhz(set.frequency_var);
            set.state->hundredths = read_radio_hundredths(set.frequency_var);
            break;
        default:
            radio_set_sound_service(set.state, service_id, extra_data, WAVE_SWITCH_CLICK);
            break;
    }
}

}  // namespace

// ---- callbacks of Radio_NAV1 ----------------------------------------------------------

double GAUGE_CALLBACK radio_nav1_tens_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    // The host hands a callback its element or gauge record, and neither is used to find the set.
    // So every control has one small function per radio, which names the set and leaves the work
    // to the shared function.
    return nav_tens_drum(radio_nav1_set, drum);
}
double GAUGE_CALLBACK radio_nav1_units_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return nav_units_drum(radio_nav1_set, drum);
}
double GAUGE_CALLBACK radio_nav1_tenths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return nav_tenths_drum(radio_nav1_set, drum);
}
double GAUGE_CALLBACK radio_nav1_hundredths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return nav_hundredths_drum(radio_nav1_set, drum);
}
double GAUGE_CALLBACK radio_nav1_hundreds_digit_cb(ELEMENT_ICON_REC* digit) {
    return nav_hundreds_digit(radio_nav1_set, digit);
}
// The needle record stays unnamed because knobs are not lit, so nothing in it needs changing.
double GAUGE_CALLBACK radio_nav1_whole_mhz_cb(ELEMENT_NEEDLE_REC*) {
    return nav_whole_mhz_knob(radio_nav1_set);
}
double GAUGE_CALLBACK radio_nav1_fraction_cb(ELEMENT_NEEDLE_REC*) {
    return nav_fraction_knob(radio_nav1_set);
}
double GAUGE_CALLBACK radio_nav1_main_switch_cb(ELEMENT_ICON_REC*) {
    return nav_main_switch_icon(radio_nav1_set);
}
double GAUGE_CALLBACK radio_nav1_tone_switch_cb(ELEMENT_ICON_REC*) {
    return nav_tone_switch_icon(radio_nav1_set);
}
double GAUGE_CALLBACK radio_nav1_lamp_cb(ELEMENT_ICON_REC*) {
    return nav_lamp_icon(radio_nav1_set);
}
// The click record and the mouse flags are ignored. An arrow handler therefore runs the same code
// for press and release and depends on the fresh reading to respect the limits.
int32_t GAUGE_CALLBACK radio_nav1_whole_up_mouse(CLICK_RECORD*, uint32_t) {
    return nav_whole_up(radio_nav1_set);
}
int32_t GAUGE_CALLBACK radio_nav1_whole_down_mouse(CLICK_RECORD*, uint32_t) {
    return nav_whole_down(radio_nav1_set);
}
int32_t GAUGE_CALLBACK radio_nav1_fraction_up_mouse(CLICK_RECORD*, uint32_t) {
    return nav_fraction_up(radio_nav1_set);
}
int32_t GAUGE_CALLBACK radio_nav1_fraction_down_mouse(CLICK_RECORD*, uint32_t) {
    return nav_fraction_down(radio_nav1_set);
}
int32_t GAUGE_CALLBACK radio_nav1_main_switch_mouse(CLICK_RECORD*, uint32_t) {
    return nav_main_switch(radio_nav1_set);
}
int32_t GAUGE_CALLBACK radio_nav1_tone_switch_mouse(CLICK_RECORD*, uint32_t) {
    return nav_tone_switch(radio_nav1_set);
}
// None of the host's arguments are used; the number comes from the state that also feeds the
// drums, so both show the same frequency.
double GAUGE_CALLBACK radio_nav1_tooltip_frequency(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return nav_frequency_mhz(radio_nav1_set);
}
const char* GAUGE_CALLBACK radio_nav1_tooltip_tone(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return nav_tone_text(radio_nav1_set);
}
const char* GAUGE_CALLBACK radio_nav1_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*) {
    return nav_power_text(radio_nav1_set);
}
// This is how the panel gets its regular readings and its sound service. If the header did not
// name it, the frequency would change on screen only after an arrow click, and the click sound
// would never be set up.
void GAUGE_CALLBACK radio_nav1_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    nav_gauge_service(radio_nav1_set, service_id, extra_data);
}

// ---- callbacks of Radio_NAV2 ----------------------------------------------------------

double GAUGE_CALLBACK radio_nav2_tens_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    // This group differs from NAV1's only in the set it names. A function copied with the wrong
    // set would still compile, and would then show or tune the other radio.
    return nav_tens_drum(radio_nav2_set, drum);
}
double GAUGE_CALLBACK radio_nav2_units_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return nav_units_drum(radio_nav2_set, drum);
}
double GAUGE_CALLBACK radio_nav2_tenths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return nav_tenths_drum(radio_nav2_set, drum);
}
double GAUGE_CALLBACK radio_nav2_hundredths_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return nav_hundredths_drum(radio_nav2_set, drum);
}
double GAUGE_CALLBACK radio_nav2_hundreds_digit_cb(ELEMENT_ICON_REC* digit) {
    return nav_hundreds_digit(radio_nav2_set, digit);
}
double GAUGE_CALLBACK radio_nav2_whole_mhz_cb(ELEMENT_NEEDLE_REC*) {
    return nav_whole_mhz_knob(radio_nav2_set);
}
double GAUGE_CALLBACK radio_nav2_fraction_cb(ELEMENT_NEEDLE_REC*) {
    return nav_fraction_knob(radio_nav2_set);
}
double GAUGE_CALLBACK radio_nav2_main_switch_cb(ELEMENT_ICON_REC*) {
    return nav_main_switch_icon(radio_nav2_set);
}
double GAUGE_CALLBACK radio_nav2_tone_switch_cb(ELEMENT_ICON_REC*) {
    return nav_tone_switch_icon(radio_nav2_set);
}
double GAUGE_CALLBACK radio_nav2_lamp_cb(ELEMENT_ICON_REC*) {
    return nav_lamp_icon(radio_nav2_set);
}
// Power, limits and events all come from radio_nav2_set, so NAV2 can be tuned while NAV1 is off,
// and the other way round.
int32_t GAUGE_CALLBACK radio_nav2_whole_up_mouse(CLICK_RECORD*, uint32_t) {
    return nav_whole_up(radio_nav2_set);
}
int32_t GAUGE_CALLBACK radio_nav2_whole_down_mouse(CLICK_RECORD*, uint32_t) {
    return nav_whole_down(radio_nav2_set);
}
int32_t GAUGE_CALLBACK radio_nav2_fraction_up_mouse(CLICK_RECORD*, uint32_t) {
    return nav_fraction_up(radio_nav2_set);
}
int32_t GAUGE_CALLBACK radio_nav2_fraction_down_mouse(CLICK_RECORD*, uint32_t) {
    return nav_fraction_down(radio_nav2_set);
}
int32_t GAUGE_CALLBACK radio_nav2_main_switch_mouse(CLICK_RECORD*, uint32_t) {
    return nav_main_switch(radio_nav2_set);
}
int32_t GAUGE_CALLBACK radio_nav2_tone_switch_mouse(CLICK_RECORD*, uint32_t) {
    return nav_tone_switch(radio_nav2_set);
}
double GAUGE_CALLBACK radio_nav2_tooltip_frequency(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return nav_frequency_mhz(radio_nav2_set);
}
const char* GAUGE_CALLBACK radio_nav2_tooltip_tone(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return nav_tone_text(radio_nav2_set);
}
const char* GAUGE_CALLBACK radio_nav2_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*) {
    return nav_power_text(radio_nav2_set);
}
void GAUGE_CALLBACK radio_nav2_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    nav_gauge_service(radio_nav2_set, service_id, extra_data);
}

// ---- the records both sets are built from ---------------------------------------------

namespace {

// The knobs of both sets: whole megahertz straight up at 108 and down at 112; the
// fraction knob, with the same two points, at 50 and 0 hundredths.
NONLINEARITY radio_nav_whole_mhz_nonlinearity[2] = {{79, 11, 108, 0}, {79, 79, 112, 0}};
// NAV1 and NAV2 point at the same tables, so an edit moves the knobs of both. Each table must keep
// two entries, because radio_nav_knob sets the count to 2 and receives only a pointer, which
// carries no length.
NONLINEARITY radio_nav_fraction_nonlinearity[2] = {{79, 11, 50, 0}, {79, 79, 0, 0}};

// Drums, the fixed "1", the tone switch and the lamp go dark with the avionics bus.
FAILURE_RECORD radio_nav_display_failures[] = {
    {21, FAIL_ACTION_NO_DRAW, 0}, {14, FAIL_ACTION_NONE, 0}, {0, 0, 0}};

// Shared by the drums, the hundreds digit and the knobs. IMAGE_USE_LUMINOUS is absent on purpose
// of use: radio_set_light adds and removes it at run time for the drums and the digit, according
// to power.
constexpr uint32_t radio_nav_drum_flags =
    IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t radio_nav_switch_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
// The lamp does not pass through radio_set_light. It goes out by selecting no icon, so its
// brightness flag can stay fixed.
constexpr uint32_t radio_nav_lamp_flags =
    IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Being constexpr, this and the builders below can fill static records at compile time. They may
// take addresses of objects defined further down, since the address of a static object is a
// constant even before its definition.
constexpr GAUGEHDR radio_nav_header(const char* name, ELEMENT_HEADER** elements, MOUSERECT* mouse,
                                    GAUGE_SERVICE_CALLBACK callback) {
    return {
        .gauge_header_version = GAUGE_HEADER_VERSION,
        .gauge_name = name,
        .elements_list = elements,
        .size_x_mm = 100,
        .size_y_mm = 0,
        .mouse_rect = mouse,
        .gauge_callback = callback,
        .user_data = 0,
        .parameters = nullptr,
    };
}

constexpr ELEMENT_STATIC_IMAGE_REC radio_nav_face(GAUGEHDR* gauge, int32_t bitmap,
                                                  ELEMENT_HEADER** next) {
    // No failures list is given, so the face stays visible when the drums go dark.
    return {
        .header = {.kind = ELEMENT_STATIC_IMAGE,
                   .resource_id = bitmap,
                   .position = {0, 0},
                   .gauge = gauge,
                   .children = next,
                   .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    };
}

// A digit drum: strip 1020 (0..9, 0) or 1030 (0, 1) behind its window, driven by its y
// callback over 0..range_top; the x axis never moves.
constexpr ELEMENT_MOVING_IMAGE_REC radio_nav_drum(GAUGEHDR* gauge, int32_t bitmap, int32_t x,
                                                  double range_top, ELEMENT_HEADER** next,
                                                  MOVING_IMAGE_CALLBACK callback) {
    // All drums share the height 36 and differ in x, strip and range. On a range of 10 the digit 7
    // moves the strip seven tenths of its travel. The strip's closing 0 corresponds to 10, which
    // the digit callbacks do not return for decimal digits. A range that does not match its strip
    // would show wrong digits.
    return {
        .header = {.kind = ELEMENT_MOVING_IMAGE,
                   .resource_id = bitmap,
                   .position = {x, 36},
                   .gauge = gauge,
                   .children = next,
                   .failures = radio_nav_display_failures,
                   .image_flags = radio_nav_drum_flags},
        .min_x = 0,
        .max_x = 0,
        .min_y = 0,
        .max_y = range_top,
        .callback_x = nullptr,
        .callback_y = callback,
    };
}

// The fixed hundreds digit; scale 0, since its callback alone selects the icon.
constexpr ELEMENT_ICON_REC radio_nav_hundreds_digit(GAUGEHDR* gauge, ELEMENT_HEADER** next,
                                                    ICON_CALLBACK callback) {
    // It shares the height and the failure list of the drums, so the five digits line up and go
    // dark together.
    return {
        .header = {.kind = ELEMENT_ICON,
                   .resource_id = 1040,
                   .position = {102, 36},
                   .gauge = gauge,
                   .children = next,
                   .failures = radio_nav_display_failures,
                   .image_flags = radio_nav_drum_flags},
        .switch_type = 0,
        .scale = 0.0,
        .offset = 0,
        .num_icons = 1,
        .callback = callback,
    };
}

// A knob image turned by its callback through its table, pivot at (pivot_x, 45).
constexpr ELEMENT_NEEDLE_REC radio_nav_knob(GAUGEHDR* gauge, int32_t pivot_x, NONLINEARITY* table,
                                            ELEMENT_HEADER** next, NEEDLE_CALLBACK callback) {
    // Both knobs use the same image and differ in pivot, table and callback. They have no failures
    // list, so they stay visible when the bus fails.
    return {
        .header = {.kind = ELEMENT_NEEDLE,
                   .resource_id = 1010,
                   .position = {pivot_x, 45},
                   .second_point = {17, 17},
                   .gauge = gauge,
                   .children = next,
                   .image_flags = radio_nav_drum_flags},
        .nonlinearity = table,
        .nonlinearity_count = 2,
        .max_degrees_per_tick = 0,
        .callback = callback,
    };
}

constexpr ELEMENT_ICON_REC radio_nav_tone_switch(GAUGEHDR* gauge, ELEMENT_HEADER** next,
                                                 ICON_CALLBACK callback) {
    // Position (225, 47) is repeated in the mouse tables as the tooltip and click area of this
    // switch. Moving the image means changing those entries for both radios.
    return {
        .header = {.kind = ELEMENT_ICON,
                   .resource_id = 1060,
                   .position = {225, 47},
                   .gauge = gauge,
                   .children = next,
                   .failures = radio_nav_display_failures,
                   .image_flags = radio_nav_switch_flags},
        .switch_type = 0,
        .scale = 1.0,
        .offset = 0,
        .num_icons = 2,
        .callback = callback,
    };
}

constexpr ELEMENT_ICON_REC radio_nav_main_switch(GAUGEHDR* gauge, ELEMENT_HEADER** next,
                                                 ICON_CALLBACK callback) {
    // Unlike the tone switch it has no failures list, so it stays visible without the avionics
    // bus. Its corner (25, 32) also appears in both mouse tables and has to move with them.
    return {
        .header = {.kind = ELEMENT_ICON,
                   .resource_id = 1050,
                   .position = {25, 32},
                   .gauge = gauge,
                   .children = next,
                   .image_flags = radio_nav_switch_flags},
        .switch_type = 0,
        .scale = 1.0,
        .offset = 0,
        .num_icons = 2,
        .callback = callback,
    };
}

constexpr ELEMENT_ICON_REC radio_nav_lamp(GAUGEHDR* gauge, ICON_CALLBACK callback) {
    // No children are set, which leaves that pointer null and ends the chain of elements here.
    return {
        .header = {.kind = ELEMENT_ICON,
                   .resource_id = 1070,
                   .position = {272, 44},
                   .gauge = gauge,
                   .failures = radio_nav_display_failures,
                   .image_flags = radio_nav_lamp_flags},
        .switch_type = 0,
        .scale = 1.0,
        .offset = 0,
        .num_icons = 1,
        .callback = callback,
    };
}

// An arrow handler runs on the press and again on the release, so one click can ask for two steps.
// From 116, the release sends nothing once the reading shows 117. The two switches use the press
// alone; with the release added, a click would flip them and flip them straight back.
constexpr uint32_t radio_nav_arrow_flags = MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

}  // namespace

// ---- Radio_NAV1 -----------------------------------------------------------------------

// The panel: face, four drums, the fixed "1", both knobs, tone switch, main switch and
// lamp, each the only child of the one before.
namespace {
// The elements and their lists refer to each other in a circle: the header needs list 0, the face
// in it needs list 1, and so on. These declarations let each record name a list that is defined
// after it. The unnamed namespace keeps them private to this source despite the extern.
extern ELEMENT_HEADER* radio_nav1_list_0[];
extern ELEMENT_HEADER* radio_nav1_list_1[];
extern ELEMENT_HEADER* radio_nav1_list_2[];
extern ELEMENT_HEADER* radio_nav1_list_3[];
extern ELEMENT_HEADER* radio_nav1_list_4[];
extern ELEMENT_HEADER* radio_nav1_list_5[];
extern ELEMENT_HEADER* radio_nav1_list_6[];
extern ELEMENT_HEADER* radio_nav1_list_7[];
extern ELEMENT_HEADER* radio_nav1_list_8[];
extern ELEMENT_HEADER* radio_nav1_list_9[];
extern ELEMENT_HEADER* radio_nav1_list_10[];
extern MOUSERECT radio_nav1_mouse[];
}  // namespace

// Defined outside the unnamed namespace, so other sources can link to it. constinit makes the
// build fail if the record would need code at start-up, so it is complete before any dynamic
// initialiser runs.
constinit GAUGEHDR Radio_NAV1 =
    radio_nav_header("Radio_NAV1", radio_nav1_list_0, radio_nav1_mouse, radio_nav1_gauge_cb);

namespace {

// The face is the root of the chain. Every element points back to the gauge and forward to the
// numbered list that holds its one child.
constinit ELEMENT_STATIC_IMAGE_REC radio_nav1_face =
    radio_nav_face(&Radio_NAV1, 1000, radio_nav1_list_1);
// A list ends with a null pointer, and that is the only mark of its length.
ELEMENT_HEADER* radio_nav1_list_0[] = {&radio_nav1_face.header, nullptr};

// The digit windows run from right to left along the chain: 159, 146, 128, 115 and then 102 for
// the fixed digit. The step is 13 except between 146 and 128, where 18 separates the fraction from
// the megahertz.
constinit ELEMENT_MOVING_IMAGE_REC radio_nav1_hundredths_drum =
    radio_nav_drum(&Radio_NAV1, 1020, 159, 10, radio_nav1_list_2, radio_nav1_hundredths_drum_cb);
ELEMENT_HEADER* radio_nav1_list_1[] = {&radio_nav1_hundredths_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_nav1_tenths_drum =
    radio_nav_drum(&Radio_NAV1, 1020, 146, 10, radio_nav1_list_3, radio_nav1_tenths_drum_cb);
ELEMENT_HEADER* radio_nav1_list_2[] = {&radio_nav1_tenths_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_nav1_units_drum =
    radio_nav_drum(&Radio_NAV1, 1020, 128, 10, radio_nav1_list_4, radio_nav1_units_drum_cb);
ELEMENT_HEADER* radio_nav1_list_3[] = {&radio_nav1_units_drum.header, nullptr};

// The one drum with strip 1030 and a range of 1. The two belong together: with a range of 10, a
// tens digit of 1 would move the strip just a tenth of its travel.
constinit ELEMENT_MOVING_IMAGE_REC radio_nav1_tens_drum =
    radio_nav_drum(&Radio_NAV1, 1030, 115, 1, radio_nav1_list_5, radio_nav1_tens_drum_cb);
ELEMENT_HEADER* radio_nav1_list_4[] = {&radio_nav1_tens_drum.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav1_hundreds_digit =
    radio_nav_hundreds_digit(&Radio_NAV1, radio_nav1_list_6, radio_nav1_hundreds_digit_cb);
ELEMENT_HEADER* radio_nav1_list_5[] = {&radio_nav1_hundreds_digit.header, nullptr};

// The pivot 195 is also the border between the fraction's down and up areas in the mouse table, as
// 79 is for the megahertz knob.
constinit ELEMENT_NEEDLE_REC radio_nav1_fraction_knob = radio_nav_knob(
    &Radio_NAV1, 195, radio_nav_fraction_nonlinearity, radio_nav1_list_7, radio_nav1_fraction_cb);
ELEMENT_HEADER* radio_nav1_list_6[] = {&radio_nav1_fraction_knob.header, nullptr};

constinit ELEMENT_NEEDLE_REC radio_nav1_whole_mhz_knob = radio_nav_knob(
    &Radio_NAV1, 79, radio_nav_whole_mhz_nonlinearity, radio_nav1_list_8, radio_nav1_whole_mhz_cb);
ELEMENT_HEADER* radio_nav1_list_7[] = {&radio_nav1_whole_mhz_knob.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav1_tone_switch =
    radio_nav_tone_switch(&Radio_NAV1, radio_nav1_list_9, radio_nav1_tone_switch_cb);
ELEMENT_HEADER* radio_nav1_list_8[] = {&radio_nav1_tone_switch.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav1_main_switch =
    radio_nav_main_switch(&Radio_NAV1, radio_nav1_list_10, radio_nav1_main_switch_cb);
ELEMENT_HEADER* radio_nav1_list_9[] = {&radio_nav1_main_switch.header, nullptr};

// The last link of the chain, built without a list of children.
constinit ELEMENT_ICON_REC radio_nav1_lamp = radio_nav_lamp(&Radio_NAV1, radio_nav1_lamp_cb);
ELEMENT_HEADER* radio_nav1_list_10[] = {&radio_nav1_lamp.header, nullptr};

// The order matters: the texts below refer to these entries by position, with %1 the frequency, %2
// the tone and %3 the power. The count 3 given with each text has to match the length of this
// table.
TOOLTIP_ARG radio_nav1_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(radio_nav1_tooltip_frequency),
    TOOLTIP_ARG_STRING(radio_nav1_tooltip_tone),
    TOOLTIP_ARG_STRING(radio_nav1_tooltip_power),
};

// Each MOUSE_PARENT needs its MOUSE_PARENT_END; the first one encloses all the others and closes
// just before MOUSE_END. Each knob is split at its pivot into a down half and an up half: 62 to 79
// and 79 to 96 for the megahertz, 178 to 195 and 195 to 212 for the fraction. All four run from 28
// to 62, centred on the pivot height 45.
MOUSERECT radio_nav1_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(55, 0, 167, 95, 0),
    MOUSE_TOOLTIP_TEXT("Navigation Radio NAV1 - %1!07.3f! MHz", 3, radio_nav1_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(225, 47, 34, 34, 0),
    MOUSE_TOOLTIP_TEXT("Tone switch (%2!s!)", 3, radio_nav1_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(25, 32, 28, 53, 0),
    MOUSE_TOOLTIP_TEXT("NAV1 main switch (%3!s!)", 3, radio_nav1_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(62, 28, 17, 34, CURSOR_DOWNARROW, radio_nav_arrow_flags,
                         radio_nav1_whole_down_mouse),
    MOUSE_CHILD_CALLBACK(79, 28, 17, 34, CURSOR_UPARROW, radio_nav_arrow_flags,
                         radio_nav1_whole_up_mouse),
    MOUSE_CHILD_CALLBACK(178, 28, 17, 34, CURSOR_DOWNARROW, radio_nav_arrow_flags,
                         radio_nav1_fraction_down_mouse),
    MOUSE_CHILD_CALLBACK(195, 28, 17, 34, CURSOR_UPARROW, radio_nav_arrow_flags,
                         radio_nav1_fraction_up_mouse),
    MOUSE_CHILD_CALLBACK(25, 32, 28, 53, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_nav1_main_switch_mouse),
    MOUSE_CHILD_CALLBACK(225, 47, 34, 34, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_nav1_tone_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Radio_NAV2: NAV1's panel with its own face, callbacks and texts ------------------

namespace {
// NAV2 needs lists of its own, because a list holds pointers to elements and each element belongs
// to one gauge and names that radio's callbacks.
extern ELEMENT_HEADER* radio_nav2_list_0[];
extern ELEMENT_HEADER* radio_nav2_list_1[];
extern ELEMENT_HEADER* radio_nav2_list_2[];
extern ELEMENT_HEADER* radio_nav2_list_3[];
extern ELEMENT_HEADER* radio_nav2_list_4[];
extern ELEMENT_HEADER* radio_nav2_list_5[];
extern ELEMENT_HEADER* radio_nav2_list_6[];
extern ELEMENT_HEADER* radio_nav2_list_7[];
extern ELEMENT_HEADER* radio_nav2_list_8[];
extern ELEMENT_HEADER* radio_nav2_list_9[];
extern ELEMENT_HEADER* radio_nav2_list_10[];
extern MOUSERECT radio_nav2_mouse[];
}  // namespace

// The header ties NAV2 together: its list, mouse table and service callback must all be NAV2's
// own, or parts of the panel would act on the other radio.
constinit GAUGEHDR Radio_NAV2 =
    radio_nav_header("Radio_NAV2", radio_nav2_list_0, radio_nav2_mouse, radio_nav2_gauge_cb);

namespace {

// Bitmap 1100 takes the place of NAV1's 1000. The other elements use the same images as NAV1.
constinit ELEMENT_STATIC_IMAGE_REC radio_nav2_face =
    radio_nav_face(&Radio_NAV2, 1100, radio_nav2_list_1);
ELEMENT_HEADER* radio_nav2_list_0[] = {&radio_nav2_face.header, nullptr};

// Positions and ranges repeat those of NAV1, since they are arguments here and not part of the
// builders. A change of layout has to be made in both chains.
constinit ELEMENT_MOVING_IMAGE_REC radio_nav2_hundredths_drum =
    radio_nav_drum(&Radio_NAV2, 1020, 159, 10, radio_nav2_list_2, radio_nav2_hundredths_drum_cb);
ELEMENT_HEADER* radio_nav2_list_1[] = {&radio_nav2_hundredths_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_nav2_tenths_drum =
    radio_nav_drum(&Radio_NAV2, 1020, 146, 10, radio_nav2_list_3, radio_nav2_tenths_drum_cb);
ELEMENT_HEADER* radio_nav2_list_2[] = {&radio_nav2_tenths_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_nav2_units_drum =
    radio_nav_drum(&Radio_NAV2, 1020, 128, 10, radio_nav2_list_4, radio_nav2_units_drum_cb);
ELEMENT_HEADER* radio_nav2_list_3[] = {&radio_nav2_units_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_nav2_tens_drum =
    radio_nav_drum(&Radio_NAV2, 1030, 115, 1, radio_nav2_list_5, radio_nav2_tens_drum_cb);
ELEMENT_HEADER* radio_nav2_list_4[] = {&radio_nav2_tens_drum.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav2_hundreds_digit =
    radio_nav_hundreds_digit(&Radio_NAV2, radio_nav2_list_6, radio_nav2_hundreds_digit_cb);
ELEMENT_HEADER* radio_nav2_list_5[] = {&radio_nav2_hundreds_digit.header, nullptr};

constinit ELEMENT_NEEDLE_REC radio_nav2_fraction_knob = radio_nav_knob(
    &Radio_NAV2, 195, radio_nav_fraction_nonlinearity, radio_nav2_list_7, radio_nav2_fraction_cb);
ELEMENT_HEADER* radio_nav2_list_6[] = {&radio_nav2_fraction_knob.header, nullptr};

constinit ELEMENT_NEEDLE_REC radio_nav2_whole_mhz_knob = radio_nav_knob(
    &Radio_NAV2, 79, radio_nav_whole_mhz_nonlinearity, radio_nav2_list_8, radio_nav2_whole_mhz_cb);
ELEMENT_HEADER* radio_nav2_list_7[] = {&radio_nav2_whole_mhz_knob.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav2_tone_switch =
    radio_nav_tone_switch(&Radio_NAV2, radio_nav2_list_9, radio_nav2_tone_switch_cb);
ELEMENT_HEADER* radio_nav2_list_8[] = {&radio_nav2_tone_switch.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav2_main_switch =
    radio_nav_main_switch(&Radio_NAV2, radio_nav2_list_10, radio_nav2_main_switch_cb);
ELEMENT_HEADER* radio_nav2_list_9[] = {&radio_nav2_main_switch.header, nullptr};

constinit ELEMENT_ICON_REC radio_nav2_lamp = radio_nav_lamp(&Radio_NAV2, radio_nav2_lamp_cb);
ELEMENT_HEADER* radio_nav2_list_10[] = {&radio_nav2_lamp.header, nullptr};

// Same order as NAV1's table, so the placeholder numbers mean the same in both sets of texts.
TOOLTIP_ARG radio_nav2_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(radio_nav2_tooltip_frequency),
    TOOLTIP_ARG_STRING(radio_nav2_tooltip_tone),
    TOOLTIP_ARG_STRING(radio_nav2_tooltip_power),
};

// Areas match NAV1's one for one; the texts, argument table and handlers differ. The switch areas
// repeat the corners set in radio_nav_main_switch and radio_nav_tone_switch, so image and click
// area must be changed together.
MOUSERECT radio_nav2_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(55, 0, 167, 95, 0),
    MOUSE_TOOLTIP_TEXT("Navigation Radio NAV2 - %1!07.3f! MHz", 3, radio_nav2_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(225, 47, 34, 34, 0),
    MOUSE_TOOLTIP_TEXT("Tone switch (%2!s!)", 3, radio_nav2_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(25, 32, 28, 53, 0),
    MOUSE_TOOLTIP_TEXT("NAV2 main switch (%3!s!)", 3, radio_nav2_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(62, 28, 17, 34, CURSOR_DOWNARROW, radio_nav_arrow_flags,
                         radio_nav2_whole_down_mouse),
    MOUSE_CHILD_CALLBACK(79, 28, 17, 34, CURSOR_UPARROW, radio_nav_arrow_flags,
                         radio_nav2_whole_up_mouse),
    MOUSE_CHILD_CALLBACK(178, 28, 17, 34, CURSOR_DOWNARROW, radio_nav_arrow_flags,
                         radio_nav2_fraction_down_mouse),
    MOUSE_CHILD_CALLBACK(195, 28, 17, 34, CURSOR_UPARROW, radio_nav_arrow_flags,
                         radio_nav2_fraction_up_mouse),
    MOUSE_CHILD_CALLBACK(25, 32, 28, 53, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_nav2_main_switch_mouse),
    MOUSE_CHILD_CALLBACK(225, 47, 34, 34, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_nav2_tone_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace
