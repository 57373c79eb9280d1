// COM radio: Radio_COM, the channel selector, the timed frequency readout, main switch and lamp.
#include "gauges/radios/com_radio.h"

#include <cmath>

#include "gauges/common/bounded_text.h"
#include "gauges/radios/radio_set.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

// Draws a COM radio and turns clicks on it into simulator events. The gauge callback reads the
// active frequency into one state object at the pre-update service, and the element callbacks draw
// from that object and from g_com1_power. The knob handlers test their limits against the same
// object, send an event and turn the knob but leave the stored frequency alone, so a new one shows
// only once a later update reads it back. A click on the frequency window starts a countdown that
// the readout callback runs down. Other services go to the shared sound helper.
double GAUGE_CALLBACK radio_com_knob_cb(ELEMENT_SPRITE_REC* knob);
double GAUGE_CALLBACK radio_com_main_switch_cb(ELEMENT_ICON_REC* main_switch);
double GAUGE_CALLBACK radio_com_readout_cb(ELEMENT_STRING_REC* readout);
double GAUGE_CALLBACK radio_com_lamp_cb(ELEMENT_ICON_REC* lamp);
int32_t GAUGE_CALLBACK radio_com_knob_down_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_com_knob_up_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_com_readout_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_com_main_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK radio_com_tooltip_frequency(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*);
const char* GAUGE_CALLBACK radio_com_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*);
void GAUGE_CALLBACK radio_com_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);

namespace {

// What the set reads back and what it shows.
struct RADIO_COM_STATE : RADIO_SET_SOUND {
    double whole_mhz;           // 118 to 136
    double hundredths;          // 0 to 99
    // Held in two forms: the pre-update stores 135.97, and the readout and tooltip callbacks
    // overwrite it with 135.975. A change to the knob's limits has to suit both.
    double frequency_mhz;       // as last computed for display
    double knob_angle;          // degrees, never wrapped
    int32_t readout_countdown;  // updates left with the readout shown
};

// The count starts at zero, so the readout stays hidden until its window is first clicked.
RADIO_COM_STATE radio_com_state = {};

constexpr double lowest_frequency_mhz = 118.0;
// The highest channel, 135.975, is stored as 135.97.
constexpr double highest_frequency_mhz = 135.97;
constexpr double lowest_whole_mhz = 118.0;
// A step from 134 lands on 135, the last whole megahertz with channels under the limit above; from
// 135 no step is sent.
constexpr double highest_whole_mhz_to_step_up = 134.0;
constexpr double channel_knob_step_deg = 30.0;  // one letter of twelve
// Three letters of the knob, so one right click turns it as far as three left clicks.
constexpr double whole_mhz_knob_step_deg = 90.0;
constexpr int32_t readout_shown_updates = 90;

// Each element record names the list of the elements below it, and those lists are defined after
// the record that needs them, so they are declared here first. The chain runs face, knob, main
// switch, readout, lamp.
extern ELEMENT_HEADER* radio_com_list_0[];
extern ELEMENT_HEADER* radio_com_list_1[];
extern ELEMENT_HEADER* radio_com_list_2[];
extern ELEMENT_HEADER* radio_com_list_3[];
extern ELEMENT_HEADER* radio_com_list_4[];
extern MOUSERECT radio_com_mouse[];

}  // namespace

// ---- Radio_COM --------------------------------------------------------------------------

constinit GAUGEHDR Radio_COM = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Radio_COM",
    .elements_list = radio_com_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = radio_com_mouse,
    .gauge_callback = radio_com_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The list is handed over without a length, so the all-zero record has to stay last.
FAILURE_RECORD radio_com_lamp_failures[] = {
    {21, FAIL_ACTION_NO_DRAW, 0}, {9, FAIL_ACTION_NONE, 0}, {0, 0, 0}};

ELEMENT_STATIC_IMAGE_REC radio_com_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1110,
               .position = {0, 0},
               .gauge = &Radio_COM,
               .children = radio_com_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* radio_com_list_0[] = {&radio_com_face.header, nullptr};

// The channel selector: the lettered knob turns inside its round mask.
ELEMENT_SPRITE_REC radio_com_knob = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 1140,
               .position = {132, 14},
               .second_point = {181, 63},
               .gauge = &Radio_COM,
               .children = radio_com_list_2,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .scale_x = 1.0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 1.0,
    .source_var_0 = {.id = module_var::none},
    .scale_0 = -1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = radio_com_knob_cb,
};
ELEMENT_HEADER* radio_com_list_1[] = {&radio_com_knob.header, nullptr};

ELEMENT_ICON_REC radio_com_main_switch = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1130,
               .position = {46, 58},
               .gauge = &Radio_COM,
               .children = radio_com_list_3,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = radio_com_main_switch_cb,
};
ELEMENT_HEADER* radio_com_list_2[] = {&radio_com_main_switch.header, nullptr};

// The callback writes the text from the shared state and does not use source_var. A frequency such
// as 118.025 takes seven characters, the number in max_chars, so a longer format would need that
// raised as well.
ELEMENT_STRING_REC radio_com_readout = {
    .header = {.kind = ELEMENT_STRING,
               .resource_id = -1,
               .position = {240, 12},
               .gauge = &Radio_COM,
               .children = radio_com_list_4,
               .image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {{.id = module_var::com1_active_frequency_bcd},
                   {.id = module_var::none},
                   {.id = module_var::none}},
    .string = nullptr,
    .box_width = 84,
    .box_height = 25,
    .fg_color = 0x0000f0f0,
    .bg_color = 0x00000000,
    .hilite_color = 0x0000ffff,
    .font_name = "Arial",
    .font_weight = 700,
    .font_charset = STRING_CHARSET_DEFAULT,
    .draw_text_format = STRING_FORMAT_CENTRED_SINGLE_LINE,
    .max_chars = 7,
    .callback = radio_com_readout_cb,
};
ELEMENT_HEADER* radio_com_list_3[] = {&radio_com_readout.header, nullptr};

ELEMENT_ICON_REC radio_com_lamp = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1120,
               .position = {243, 90},
               .gauge = &Radio_COM,
               .failures = radio_com_lamp_failures,
               .image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = radio_com_lamp_cb,
};
ELEMENT_HEADER* radio_com_list_4[] = {&radio_com_lamp.header, nullptr};

// The order fixes the numbers in the tooltip texts: %1 is the frequency and %2 the power text. The
// main switch text uses only %2, yet is given both arguments so that the numbering stays the same.
TOOLTIP_ARG radio_com_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(radio_com_tooltip_frequency),
    TOOLTIP_ARG_STRING(radio_com_tooltip_power),
};

constexpr uint32_t radio_com_knob_flags =
    MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

// The knob is split at x 181: the 49 pixels left of it step down, the 49 to its right step up. The
// main switch area asks for MOUSE_LEFT_SINGLE alone because its handler does not look at the
// flags, and a release would run it a second time.
MOUSERECT radio_com_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 350, 58, 0),
    MOUSE_TOOLTIP_TEXT("Communications Radio COM1 - %1!07.3f! MHz", 2, radio_com_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(113, 58, 237, 72, 0),
    MOUSE_TOOLTIP_TEXT("Communications Radio COM1 - %1!07.3f! MHz", 2, radio_com_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(46, 58, 67, 58, 0),
    MOUSE_TOOLTIP_TEXT("COM1 main switch (%2!s!)", 2, radio_com_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(132, 14, 49, 98, CURSOR_DOWNARROW, radio_com_knob_flags,
                         radio_com_knob_down_mouse),
    MOUSE_CHILD_CALLBACK(181, 14, 49, 98, CURSOR_UPARROW, radio_com_knob_flags,
                         radio_com_knob_up_mouse),
    MOUSE_CHILD_CALLBACK(256, 0, 44, 44, CURSOR_HAND, MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                         radio_com_readout_mouse),
    MOUSE_CHILD_CALLBACK(46, 58, 67, 58, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_com_main_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// The frequency as shown: channels stored with two decimals get their third back, so
// 118.02 shows 118.025 and 118.07 shows 118.075.
double com_displayed_mhz() {
    // Works on whole hundredths, so the comparisons with 2 and 7 are exact. With 135 and 97 the
    // last digit is 97 - 90 = 7 and the result 135.975; with 118 and 50 the last digit is 0 and
    // 118.5 stays as it is.
    const double hundredths = radio_com_state.hundredths;
    const double last_digit = hundredths - 10.0 * std::floor(hundredths / 10.0);
    double shown = radio_com_state.whole_mhz + hundredths / 100.0;
    if (last_digit == 2.0 || last_digit == 7.0) shown += 0.005;
    return shown;
}

}  // namespace

// ---- callbacks ----------------------------------------------------------------------------

double read_com_whole_mhz(int32_t variable) {
    // The tests must run from the highest down, since a larger value also passes the lower ones.
    // 0x3597 gives 130 + (0x0597 >> 8) = 135; tested against 0x1000 first it would give 110 +
    // 0x25, or 147. The shift drops the two decimals.
    const uint32_t v = radio_set_read(variable);
    if (v >= 0x3000) return 130.0 + static_cast<double>((v - 0x3000) >> 8);
    if (v >= 0x2000) return 120.0 + static_cast<double>((v - 0x2000) >> 8);
    if (v >= 0x1000) return 110.0 + static_cast<double>((v - 0x1000) >> 8);
    // Below 0x1000 (a variable never set) the subtraction would wrap round to some 16
    // million MHz: the digits are read as they stand instead, so 0 reads 100 MHz.
    return 100.0 + static_cast<double>(v >> 8);
}

// The angle counts the steps sent from this gauge and is not derived from the frequency, so a
// change made elsewhere leaves the knob where it is. Twelve channel steps add up to a full turn.
// The sprite's scale_0 of -1.0 reverses the sign.
double GAUGE_CALLBACK radio_com_knob_cb(ELEMENT_SPRITE_REC*) { return radio_com_state.knob_angle; }

double GAUGE_CALLBACK radio_com_main_switch_cb(ELEMENT_ICON_REC*) {
    return radio_set_switch_icon(g_com1_power);
}

// Shown only for a while after its window is clicked, and only while the set is on; the
// count waits while the set is off.
double GAUGE_CALLBACK radio_com_readout_cb(ELEMENT_STRING_REC* readout) {
    radio_com_state.frequency_mhz = com_displayed_mhz();
    bounded_copy(readout->string, radio_set_text_room(readout), "");
    bounded_append_fixed(readout->string, radio_set_text_room(readout),
                         radio_com_state.frequency_mhz, 7, 3);
    // The test comes before the decrement, so a count of 90 gives 90 shown updates: the last takes
    // it from 1 to 0 and still shows the text, and the next call hides it. Both branches set the
    // visibility, so a set switched off loses its text at the next call.
    if (g_com1_power != 0 && radio_com_state.readout_countdown > 0) {
        --radio_com_state.readout_countdown;
        radio_set_show(&readout->header, true);
    } else {
        radio_set_show(&readout->header, false);
    }
    return 0.0;
}

double GAUGE_CALLBACK radio_com_lamp_cb(ELEMENT_ICON_REC*) {
    return radio_set_lamp_icon(g_com1_power);
}

// Left click: one channel; right click: one whole megahertz. The limits use the values the
// last update, readout or tooltip stored; the knob turns only with a step sent.
int32_t GAUGE_CALLBACK radio_com_knob_down_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    // Returns before the angle is changed, so the knob of a set without power stands still.
    if (g_com1_power == 0) return 0;
    if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        if (radio_com_state.frequency_mhz > lowest_frequency_mhz) {
            radio_set_send(g_com1_power, key_event::com1_channel_down);
            radio_com_state.knob_angle -= channel_knob_step_deg;
        }
    } else if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        // Compares the whole part alone, so at 118.50 a right click is refused while left clicks
        // can still go down to 118.00.
        if (radio_com_state.whole_mhz > lowest_whole_mhz) {
            radio_set_send(g_com1_power, key_event::com1_whole_mhz_down);
            radio_com_state.knob_angle -= whole_mhz_knob_step_deg;
        }
    }
    return 0;
}

int32_t GAUGE_CALLBACK radio_com_knob_up_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    if (g_com1_power == 0) return 0;
    if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        // 135.95 passes, while the displayed form 135.975 lies above the limit and is refused.
        if (radio_com_state.frequency_mhz < highest_frequency_mhz) {
            radio_set_send(g_com1_power, key_event::com1_channel_up);
            radio_com_state.knob_angle += channel_knob_step_deg;
        }
    } else if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        if (radio_com_state.whole_mhz <= highest_whole_mhz_to_step_up) {
            radio_set_send(g_com1_power, key_event::com1_whole_mhz_up);
            radio_com_state.knob_angle += whole_mhz_knob_step_deg;
        }
    }
    return 0;
}

// Press and release both call it, so the count and the click start again on the release.
int32_t GAUGE_CALLBACK radio_com_readout_mouse(CLICK_RECORD*, uint32_t) {
    if (g_com1_power == 0) return 0;
    // Set, not added to, so a click while the readout is shown restarts the full count.
    radio_com_state.readout_countdown = readout_shown_updates;
    radio_set_play(&radio_com_state);
    return 0;
}

int32_t GAUGE_CALLBACK radio_com_main_switch_mouse(CLICK_RECORD*, uint32_t) {
    radio_set_switch(&g_com1_power, &radio_com_state);
    return 0;
}

double GAUGE_CALLBACK radio_com_tooltip_frequency(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*) {
    // Computed afresh, because after a pre-update the stored field lacks the third decimal: the
    // tooltip reads 135.975 and not 135.970.
    radio_com_state.frequency_mhz = com_displayed_mhz();
    return radio_com_state.frequency_mhz;
}

const char* GAUGE_CALLBACK radio_com_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return radio_set_on_off(g_com1_power);
}

void GAUGE_CALLBACK radio_com_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    if (service_id == PANEL_SERVICE_PRE_UPDATE) {
        const int32_t frequency = module_var::com1_active_frequency_bcd;
        radio_com_state.whole_mhz = read_com_whole_mhz(frequency);
        radio_com_state.hundredths = read_radio_hundredths(frequency);
        // Without the third decimal: the knob's limits compare with what is stored.
        radio_com_state.frequency_mhz =
            radio_com_state.hundredths / 100.0 + radio_com_state.whole_mhz;
        return;
    }
    // Reached by every service but the pre-update, which has already returned.
    radio_set_sound_service(&radio_com_state, service_id, extra_data, WAVE_RADIO_SELECTOR);
}
