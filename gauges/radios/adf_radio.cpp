// ADF receiver: Radio_ADF, its bands, scale disc and card, kilohertz readout, tuning and audio.
#include "gauges/radios/adf_radio.h"

#include <cmath>

#include "gauges/common/bounded_text.h"
#include "gauges/radios/radio_set.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

// Runs an ADF receiver whose frequency lives in the simulator: clicks send key events, and the
// disc's callback reads the result back at each update. radio_adf_state ties the parts together,
// holding the band, the last frequency read, the disc's angle and the tuning knob's position. The
// band is derived from the frequency once, at pre-install, and after that moves with the band
// arrows, which also retune to an edge. Tuning clicks are checked against the band's edges using
// the stored frequency. The two switch icons also send the identification audio events as they
// draw.
double GAUGE_CALLBACK radio_adf_scale_cb(ELEMENT_NEEDLE_REC* disc);
double GAUGE_CALLBACK radio_adf_readout_cb(ELEMENT_STRING_REC* readout);
double GAUGE_CALLBACK radio_adf_knob_cb(ELEMENT_NEEDLE_REC* knob);
double GAUGE_CALLBACK radio_adf_band_knob_cb(ELEMENT_NEEDLE_REC* knob);
double GAUGE_CALLBACK radio_adf_band_card_cb(ELEMENT_SPRITE_REC* card);
double GAUGE_CALLBACK radio_adf_tone_switch_cb(ELEMENT_ICON_REC* tone_switch);
double GAUGE_CALLBACK radio_adf_lamp_cb(ELEMENT_ICON_REC* lamp);
double GAUGE_CALLBACK radio_adf_main_switch_cb(ELEMENT_ICON_REC* main_switch);
int32_t GAUGE_CALLBACK radio_adf_main_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_adf_tone_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_adf_band_down_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_adf_band_up_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_adf_tune_down_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK radio_adf_tune_up_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
const char* GAUGE_CALLBACK radio_adf_tooltip_band(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*);
const char* GAUGE_CALLBACK radio_adf_tooltip_tone(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*);
const char* GAUGE_CALLBACK radio_adf_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*);
void GAUGE_CALLBACK radio_adf_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);

namespace {

// What the set reads back, the band it keeps, and where its disc and knob stand.
struct RADIO_ADF_STATE : RADIO_SET_SOUND {
    // Held as a double because it goes out unchanged as the band knob's needle value. It moves in
    // whole steps of 1.0, so the exact comparisons with 1.0, 2.0 and 3.0 hold.
    double band;  // 1, 2 or 3
    double whole_khz;
    double tenths;         // 0 to 9
    double frequency_khz;  // whole_khz + tenths / 10
    double scale_angle;    // degrees within the band
    double knob_angle;     // the tuning knob's position value, never wrapped
};

// The values follow the order of the fields after the empty base. Pre-install replaces the band,
// the frequency and the disc's angle; the knob's 60 stays and points it straight down, since 60
// units at 3 degrees make half a turn.
RADIO_ADF_STATE radio_adf_state = {{}, 1.0, 0.0, 0.0, 0.0, 0.0, 60.0};

// The bands' edges in kilohertz; neighbouring bands share their edge.
constexpr double band_1_lowest_khz = 200.0;
// Serves as the top of band 1 and the bottom of band 2, so changing it moves both bands and the
// disc's zero for band 2.
constexpr double band_2_lowest_khz = 410.0;
constexpr double band_3_lowest_khz = 850.0;
constexpr double band_3_highest_khz = 1750.0;
// The disc's angle at the top edge of bands 1 and 2, preset when stepping down into them.
constexpr double band_1_top_angle_deg = 105.0;
// Both presets equal what band_scale_angle gives at the top edge: (410 - 200) * 5 / 10 = 105 and
// (850 - 410) * 4 / 10 = 176. They have to change together with the edges and the slopes, or the
// disc would jump at the next update.
constexpr double band_2_top_angle_deg = 176.0;
constexpr double coarse_step_khz = 5.0;  // a right click: five events of 1 kHz
constexpr double fine_step_khz = 0.5;    // a left click: five events of 0.1 kHz
// Ties the two step sizes to the events sent: 5 times 1 kHz is the coarse step, 5 times 0.1 kHz
// the fine one. A different count needs both step constants changed, because the edge checks use
// them.
constexpr int steps_per_click = 5;

// The lists link the elements into one chain, each element naming the list that holds the next:
// base, disc, face, readout, tuning knob, band knob, band card, tone switch, lamp, main switch.
extern ELEMENT_HEADER* radio_adf_list_0[];
extern ELEMENT_HEADER* radio_adf_list_1[];
extern ELEMENT_HEADER* radio_adf_list_2[];
extern ELEMENT_HEADER* radio_adf_list_3[];
extern ELEMENT_HEADER* radio_adf_list_4[];
extern ELEMENT_HEADER* radio_adf_list_5[];
extern ELEMENT_HEADER* radio_adf_list_6[];
extern ELEMENT_HEADER* radio_adf_list_7[];
extern ELEMENT_HEADER* radio_adf_list_8[];
extern ELEMENT_HEADER* radio_adf_list_9[];
extern MOUSERECT radio_adf_mouse[];

}  // namespace

// ---- Radio_ADF ----------------------------------------------------------------------------

constinit GAUGEHDR Radio_ADF = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Radio_ADF",
    .elements_list = radio_adf_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = radio_adf_mouse,
    .gauge_callback = radio_adf_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// A failure of 20 or 21 removes the text from the panel, while the entry for 5 has no effect on
// the drawing. The entry of zeros ends the table.
FAILURE_RECORD radio_adf_readout_failures[] = {{20, FAIL_ACTION_NO_DRAW, 0},
                                               {21, FAIL_ACTION_NO_DRAW, 0},
                                               {5, FAIL_ACTION_NONE, 0},
                                               {0, 0, 0}};
FAILURE_RECORD radio_adf_lamp_failures[] = {
    {20, FAIL_ACTION_NO_DRAW, 0}, {21, FAIL_ACTION_NO_DRAW, 0}, {0, 0, 0}};

// Each table's points lie straight above and below its pivot: the disc's value is its
// turn in degrees, the tuning knob turns 3 degrees per unit, the band knob half a turn.
NONLINEARITY radio_adf_scale_nonlinearity[] = {{168, 52, 0, 0}, {168, 248, 180, 0}};
// One unit is 3 degrees, so a coarse click, worth 5 units, turns the knob 15 degrees and a fine
// click, worth 1 unit, turns it 3.
NONLINEARITY radio_adf_knob_nonlinearity[] = {{166, 222, 0, 0}, {166, 282, 60, 0}};
// Bands 2 and 3 lie beyond the table's last value and rely on its half turn per unit being carried
// on: the knob points down for band 1, up for band 2 and down again for band 3.
NONLINEARITY radio_adf_band_knob_nonlinearity[] = {{164, 123, 0, 0}, {164, 199, 1, 0}};

constexpr uint32_t radio_adf_lit_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t radio_adf_knob_flags =
    IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t radio_adf_plain_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

ELEMENT_STATIC_IMAGE_REC radio_adf_base = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1170,
               .position = {0, 0},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_1,
               .image_flags = radio_adf_plain_flags},
};
ELEMENT_HEADER* radio_adf_list_0[] = {&radio_adf_base.header, nullptr};

// The callback supplies the angle, so no source variable is named. The face is this element's
// child and is drawn over the disc.
ELEMENT_NEEDLE_REC radio_adf_scale = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1250,
               .position = {168, 150},
               .second_point = {98, 98},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_2,
               .image_flags = radio_adf_lit_flags},
    .nonlinearity = radio_adf_scale_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = radio_adf_scale_cb,
};
ELEMENT_HEADER* radio_adf_list_1[] = {&radio_adf_scale.header, nullptr};

ELEMENT_STATIC_IMAGE_REC radio_adf_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1260,
               .position = {0, 0},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_3,
               .image_flags = radio_adf_plain_flags},
};
ELEMENT_HEADER* radio_adf_list_2[] = {&radio_adf_face.header, nullptr};

// Six characters hold the longest texts the callback writes, such as 1750.0 or 0410.0, and also
// its blank of six spaces. The text is built from two variables, so the callback reads them itself
// and does not rely on the one named here.
ELEMENT_STRING_REC radio_adf_readout = {
    .header = {.kind = ELEMENT_STRING,
               .resource_id = -1,
               .position = {190, 14},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_4,
               .failures = radio_adf_readout_failures,
               .image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {{.id = module_var::adf_frequency_bcd},
                   {.id = module_var::none},
                   {.id = module_var::none}},
    .string = nullptr,
    .box_width = 60,
    .box_height = 20,
    .fg_color = 0x00868686,
    .bg_color = 0x00000000,
    .hilite_color = 0x0000ffff,
    .font_name = "Quartz",
    .font_weight = 400,
    .font_charset = STRING_CHARSET_DEFAULT,
    .draw_text_format = STRING_FORMAT_CENTRED_SINGLE_LINE,
    .max_chars = 6,
    .callback = radio_adf_readout_cb,
};
ELEMENT_HEADER* radio_adf_list_3[] = {&radio_adf_readout.header, nullptr};

// The position is kept in radio_adf_state and not taken from the simulator, so the knob shows how
// far it has been clicked, not the frequency.
ELEMENT_NEEDLE_REC radio_adf_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1190,
               .position = {166, 252},
               .second_point = {24, 21},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_5,
               .image_flags = radio_adf_knob_flags},
    .nonlinearity = radio_adf_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = radio_adf_knob_cb,
};
ELEMENT_HEADER* radio_adf_list_4[] = {&radio_adf_knob.header, nullptr};

ELEMENT_NEEDLE_REC radio_adf_band_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1180,
               .position = {164, 161},
               .second_point = {38, 38},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_6,
               .image_flags = radio_adf_knob_flags},
    .nonlinearity = radio_adf_band_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = radio_adf_band_knob_cb,
};
ELEMENT_HEADER* radio_adf_list_5[] = {&radio_adf_band_knob.header, nullptr};

// The band card turns a quarter per band behind its window over the disc.
ELEMENT_SPRITE_REC radio_adf_band_card = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 1240,
               .position = {91, 54},
               .second_point = {168, 150},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_7,
               .image_flags = radio_adf_lit_flags},
    .source_var_x = {.id = module_var::none},
    .scale_x = 1.0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 1.0,
    .source_var_0 = {.id = module_var::none},
    .scale_0 = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = radio_adf_band_card_cb,
};
ELEMENT_HEADER* radio_adf_list_6[] = {&radio_adf_band_card.header, nullptr};

ELEMENT_ICON_REC radio_adf_tone_switch = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1220,
               .position = {25, 183},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_8,
               .image_flags = radio_adf_plain_flags},
    .source_var = {.id = module_var::adf_tone_switch_source},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = radio_adf_tone_switch_cb,
};
ELEMENT_HEADER* radio_adf_list_7[] = {&radio_adf_tone_switch.header, nullptr};

// The lamp has a single icon, and its failure table takes it off the panel under the same two
// failures that blank the readout.
ELEMENT_ICON_REC radio_adf_lamp = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1210,
               .position = {290, 6},
               .gauge = &Radio_ADF,
               .children = radio_adf_list_9,
               .failures = radio_adf_lamp_failures,
               .image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = radio_adf_lamp_cb,
};
ELEMENT_HEADER* radio_adf_list_8[] = {&radio_adf_lamp.header, nullptr};

ELEMENT_ICON_REC radio_adf_main_switch = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1200,
               .position = {237, 215},
               .gauge = &Radio_ADF,
               .image_flags = radio_adf_plain_flags},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = radio_adf_main_switch_cb,
};
ELEMENT_HEADER* radio_adf_list_9[] = {&radio_adf_main_switch.header, nullptr};

// The texts pick their word by position: %1 the band, %2 the tone switch, %3 the main switch. All
// three texts receive the full table, so the order here must match the formats below.
TOOLTIP_ARG radio_adf_tooltip_args[] = {
    TOOLTIP_ARG_STRING(radio_adf_tooltip_band),
    TOOLTIP_ARG_STRING(radio_adf_tooltip_tone),
    TOOLTIP_ARG_STRING(radio_adf_tooltip_power),
};

// The band arrows get both the press and the release, and their handlers do not look at the flags,
// so both events count as a step.
constexpr uint32_t radio_adf_arrow_flags = MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;
// The tuning handlers test for the two press flags, so the release they also receive falls through
// and does nothing.
constexpr uint32_t radio_adf_tune_flags =
    MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

// The tuning knob's area is split at x 167: the left 45 pixels tune down and the right 45 up. The
// tooltip areas are closed first, and the clickable areas follow as children of the outer parent.
MOUSERECT radio_adf_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 360, 122, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3170),
    MOUSE_PARENT_END,
    MOUSE_PARENT(122, 209, 90, 90, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3170),
    MOUSE_PARENT_END,
    MOUSE_PARENT(126, 123, 90, 90, 0),
    MOUSE_TOOLTIP_TEXT("Band selector (%1!s! KHz)", 3, radio_adf_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(25, 183, 74, 74, 0),
    MOUSE_TOOLTIP_TEXT("Tone switch (%2!s!)", 3, radio_adf_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(237, 215, 78, 78, 0),
    MOUSE_TOOLTIP_TEXT("ADF main switch (%3!s!)", 3, radio_adf_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(237, 215, 78, 78, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_adf_main_switch_mouse),
    MOUSE_CHILD_CALLBACK(25, 183, 74, 74, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_adf_tone_switch_mouse),
    MOUSE_CHILD_CALLBACK(126, 123, 76, 76, CURSOR_DOWNARROW, radio_adf_arrow_flags,
                         radio_adf_band_down_mouse),
    MOUSE_CHILD_CALLBACK(164, 123, 76, 76, CURSOR_UPARROW, radio_adf_arrow_flags,
                         radio_adf_band_up_mouse),
    MOUSE_CHILD_CALLBACK(122, 209, 45, 90, CURSOR_DOWNARROW, radio_adf_tune_flags,
                         radio_adf_tune_down_mouse),
    MOUSE_CHILD_CALLBACK(167, 209, 45, 90, CURSOR_UPARROW, radio_adf_tune_flags,
                         radio_adf_tune_up_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// The disc's angle for a frequency on the band's own arc (multiplied first, then divided).
double band_scale_angle(double band, double frequency_khz) {
    // Half a degree per kilohertz: 300 kHz stands at 50 degrees, and the band's top edge, 410, at
    // 105.
    if (band == 1.0) return (frequency_khz - band_1_lowest_khz) * 5.0 / 10.0;
    // 0.4 degrees per kilohertz: 630 kHz stands at 88 degrees.
    if (band == 2.0) return (frequency_khz - band_2_lowest_khz) * 4.0 / 10.0;
    // 0.3 degrees per kilohertz: 1000 kHz stands at 45 degrees and the top edge, 1750, at 270, so
    // even the widest band stays within one turn. Nothing is clamped, and a frequency below the
    // band's bottom edge gives a negative angle.
    return (frequency_khz - band_3_lowest_khz) * 3.0 / 10.0;
}

// Refreshes the stored frequency that the tuning handlers check. The disc's callback calls it at
// each update, and pre-install calls it once before choosing the band.
void read_frequency() {
    radio_adf_state.whole_khz = read_adf_whole_khz();
    radio_adf_state.tenths = read_adf_tenths();
    radio_adf_state.frequency_khz = radio_adf_state.whole_khz + radio_adf_state.tenths / 10.0;
}

// Tunes a band's edge with the set-frequency event.
void tune_edge(double frequency_khz) {
    // The event takes tenths of a kilohertz with one decimal digit in each hexadecimal digit:
    // 410.0 becomes 4100 and goes out as 0x4100. The edges are whole numbers, so the cast cuts
    // nothing off.
    const auto tenths_khz = static_cast<uint32_t>(frequency_khz * 10.0);
    trigger_key_event(key_event::set_adf_frequency, rebase_digits(tenths_khz, 10, 16));
}

// The step events carry no amount, so a larger step is made by repeating them. The stored
// frequency is left alone and catches up when the disc's callback next reads it.
void send_steps(uint32_t event_id) {
    for (int i = 0; i < steps_per_click; ++i) trigger_key_event(event_id, 0);
}

// Where a tuning step may still go: the band's edges less the step.
bool may_step_up(double band, double frequency_khz, double step_khz) {
    // The last branch also catches values that are no band, which is why the return below tests
    // the band again.
    const double top = band == 1.0   ? band_2_lowest_khz
                       : band == 2.0 ? band_3_lowest_khz
                                     : band_3_highest_khz;
    // A step may land exactly on the edge but is refused, not shortened, if it would pass it. In
    // band 1 a coarse step is allowed up to 405 and a fine one up to 409.5; at 407 a right click
    // does nothing.
    return (band == 1.0 || band == 2.0 || band == 3.0) && frequency_khz <= top - step_khz;
}

// The mirror of may_step_up: in band 2 a coarse step is allowed from 415, landing on 410, and
// refused from 414.5. Reaching the shared edge does not change the band.
bool may_step_down(double band, double frequency_khz, double step_khz) {
    const double bottom = band == 1.0   ? band_1_lowest_khz
                          : band == 2.0 ? band_2_lowest_khz
                                        : band_3_lowest_khz;
    return (band == 1.0 || band == 2.0 || band == 3.0) && frequency_khz >= bottom + step_khz;
}

}  // namespace

// ---- callbacks ----------------------------------------------------------------------------

double read_adf_whole_khz() {
    // The hundreds, tens and units come packed as hexadecimal digits in one variable, and the
    // thousands digit is held in the other. For 1750 kHz the first reads 0x750, or 1872, and the
    // second is 0x100 or more.
    const double p = radio_set_read(module_var::adf_frequency_bcd);
    const uint32_t q = radio_set_read(module_var::adf_thousands_and_tenths);
    const double thousands = q >= 0x100 ? 1.0 : 0.0;
    // The digits are peeled off by division: 1872 / 256 gives 7 and leaves 80, then 80 / 16 gives
    // 5 and leaves 0, so the sum is 1000 + 700 + 50 + 0.
    const double hundreds = std::floor(p / 256.0);
    const double rest = p - 256.0 * hundreds;
    const double tens = std::floor(rest / 16.0);
    const double units = rest - 16.0 * tens;
    return 1000.0 * thousands + 100.0 * hundreds + 10.0 * tens + units;
}

double read_adf_tenths() {
    const uint32_t q = radio_set_read(module_var::adf_thousands_and_tenths);
    // Takes off the 256 that marks the thousands, leaving the tenths digit: 0x105 gives 5, and so
    // does a plain 5.
    return static_cast<double>(q >= 256 ? q - 256 : q);
}

// Reads the digits of n in one base and writes the same digits in another. From 10 to 16, 4100
// becomes 1 * 256 + 4 * 4096 = 16640, which is 0x4100; swapping the bases turns it back.
uint32_t rebase_digits(uint32_t n, uint32_t from, uint32_t to) {
    // Digit by digit from the lowest, so no recursion and no overflow check beyond the
    // word's own wrap: the event values are four digits.
    uint32_t result = 0;
    uint32_t place = 1;
    // A base of 0 would divide by zero and a base of 1 would leave n unchanged for ever, so both
    // skip the loop and return 0, as does an n of 0.
    while (n != 0 && from > 1) {
        result += (n % from) * place;
        n /= from;
        place *= to;
    }
    return result;
}

// Turns with the frequency while the set is on; stands still while it is off.
double GAUGE_CALLBACK radio_adf_scale_cb(ELEMENT_NEEDLE_REC* disc) {
    // The read comes before the power test so that the stored frequency stays current while the
    // set is off.
    read_frequency();
    // With the power off the old angle is kept; when it returns, the next update puts the disc
    // straight at the present frequency. An angle preset by the band arrows is likewise replaced
    // here.
    if (g_adf_power != 0) {
        radio_adf_state.scale_angle =
            band_scale_angle(radio_adf_state.band, radio_adf_state.frequency_khz);
    }
    radio_set_light(&disc->header, g_adf_power);
    return radio_adf_state.scale_angle;
}

// Kilohertz with one decimal and a leading zero below 1000; blank while the set is off.
double GAUGE_CALLBACK radio_adf_readout_cb(ELEMENT_STRING_REC* readout) {
    radio_adf_state.whole_khz = read_adf_whole_khz();
    radio_adf_state.tenths = read_adf_tenths();
    const double khz = radio_adf_state.whole_khz + radio_adf_state.tenths / 10.0;
    if (g_adf_power == 0) {
        // Six spaces fill the same width as a full reading.
        bounded_copy(readout->string, radio_set_text_room(readout), "      ");
    } else {
        // The copy starts the text afresh at each update, even when it copies an empty string;
        // without it the append below would add to the previous reading. 410.5 comes out as 0410.5
        // and 1750 as 1750.0.
        bounded_copy(readout->string, radio_set_text_room(readout), khz < 1000.0 ? "0" : "");
        bounded_append_fixed(readout->string, radio_set_text_room(readout), khz, 4, 1);
    }
    // The result is the text written above, so the returned number carries no reading.
    return 0.0;
}

double GAUGE_CALLBACK radio_adf_knob_cb(ELEMENT_NEEDLE_REC*) { return radio_adf_state.knob_angle; }

double GAUGE_CALLBACK radio_adf_band_knob_cb(ELEMENT_NEEDLE_REC*) { return radio_adf_state.band; }

// 0 for band 1, a quarter turn clockwise per band above it.
double GAUGE_CALLBACK radio_adf_band_card_cb(ELEMENT_SPRITE_REC* card) {
    radio_set_light(&card->header, g_adf_power);
    // Bands 1, 2 and 3 give 0, -90 and -180 degrees.
    return (1.0 - radio_adf_state.band) * 90.0;
}

// The two switch icons hold the station's identification audio at every update: on
// exactly while power and tone are both on.
double GAUGE_CALLBACK radio_adf_tone_switch_cb(ELEMENT_ICON_REC*) {
    // Tone on with the power off sends nothing from here, because the main switch's callback
    // already sends the off event in that case. Between them the two callbacks never send opposite
    // events in the same state.
    if (g_adf_tone != 0) {
        if (g_adf_power != 0) trigger_key_event(key_event::adf_identification_audio_on, 0);
        return 1.0;
    }
    trigger_key_event(key_event::adf_identification_audio_off, 0);
    return 0.0;
}

double GAUGE_CALLBACK radio_adf_lamp_cb(ELEMENT_ICON_REC*) {
    return radio_set_lamp_icon(g_adf_power);
}

double GAUGE_CALLBACK radio_adf_main_switch_cb(ELEMENT_ICON_REC*) {
    // Power off silences the audio whatever the tone switch says. With the power on and the tone
    // off nothing is sent here, as the tone switch's callback sends the off event.
    if (g_adf_power == 0) {
        trigger_key_event(key_event::adf_identification_audio_off, 0);
        return 0.0;
    }
    if (g_adf_tone != 0) trigger_key_event(key_event::adf_identification_audio_on, 0);
    return 1.0;
}

int32_t GAUGE_CALLBACK radio_adf_main_switch_mouse(CLICK_RECORD*, uint32_t) {
    // No audio event is sent from the click; the icons' callbacks send the right one at the next
    // update from the two flags.
    radio_set_switch(&g_adf_power, &radio_adf_state);
    return 0;
}

// Works, and clicks, whether or not the set is on.
int32_t GAUGE_CALLBACK radio_adf_tone_switch_mouse(CLICK_RECORD*, uint32_t) {
    radio_set_switch(&g_adf_tone, &radio_adf_state);
    return 0;
}

// Stepping down tunes the new band's upper edge and presets the disc to it; press and
// release each step while their checks pass.
int32_t GAUGE_CALLBACK radio_adf_band_down_mouse(CLICK_RECORD*, uint32_t) {
    // Band 1 or a set that is off ends here, before the sound, so a refused step is silent. One
    // full click from band 3 steps twice, to band 2 on the press and band 1 on the release.
    if (g_adf_power == 0 || !(radio_adf_state.band > 1.0)) return 0;
    // The band has to change before the tests below, since they choose the edge by the new band.
    radio_adf_state.band -= 1.0;
    radio_set_play(&radio_adf_state);
    if (radio_adf_state.band == 1.0) {
        // From band 2 to band 1: the disc goes to 105 degrees and the set tunes 410 kHz, whatever
        // frequency it had before.
        radio_adf_state.scale_angle = band_1_top_angle_deg;
        tune_edge(band_2_lowest_khz);
    } else if (radio_adf_state.band == 2.0) {
        radio_adf_state.scale_angle = band_2_top_angle_deg;
        tune_edge(band_3_lowest_khz);
    }
    return 0;
}

// Stepping up tunes the new band's lower edge, where its disc reads 0.
int32_t GAUGE_CALLBACK radio_adf_band_up_mouse(CLICK_RECORD*, uint32_t) {
    // Refuses band 3 and a set that is off. A full click from band 1 ends in band 3, by the same
    // press and release as in the down handler.
    if (g_adf_power == 0 || !(radio_adf_state.band < 3.0)) return 0;
    radio_adf_state.band += 1.0;
    radio_set_play(&radio_adf_state);
    // Both possible new bands start at their lower edge, where band_scale_angle gives 0, so the
    // preset needs no test of the band.
    radio_adf_state.scale_angle = 0.0;
    if (radio_adf_state.band == 2.0) {
        tune_edge(band_2_lowest_khz);
    } else if (radio_adf_state.band == 3.0) {
        tune_edge(band_3_lowest_khz);
    }
    return 0;
}

// Right click 5 kHz, left click 0.5 kHz, within the band; the frequency is the one the
// last update read.
int32_t GAUGE_CALLBACK radio_adf_tune_down_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    // With the set off neither the frequency nor the knob moves.
    if (g_adf_power == 0) return 0;
    const double band = radio_adf_state.band;
    const double khz = radio_adf_state.frequency_khz;
    if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        // The events and the knob's turn sit under the same check, so at a band's edge the knob
        // stops along with the frequency.
        if (may_step_down(band, khz, coarse_step_khz)) {
            send_steps(key_event::adf_whole_khz_down);
            radio_adf_state.knob_angle -= coarse_step_khz;
        }
    } else if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        if (may_step_down(band, khz, fine_step_khz)) {
            send_steps(key_event::adf_tenth_khz_down);
            // A fine click moves the knob 1 unit for 0.5 kHz, while a coarse one moves it 5 units
            // for 5 kHz. The knob's position therefore cannot be turned back into a frequency.
            radio_adf_state.knob_angle -= 1.0;
        }
    }
    return 0;
}

int32_t GAUGE_CALLBACK radio_adf_tune_up_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    if (g_adf_power == 0) return 0;
    const double band = radio_adf_state.band;
    const double khz = radio_adf_state.frequency_khz;
    if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        // In band 3 a coarse step is allowed up to 1745 kHz and a fine one up to 1749.5, so both
        // can reach 1750 but not pass it.
        if (may_step_up(band, khz, coarse_step_khz)) {
            send_steps(key_event::adf_whole_khz_up);
            radio_adf_state.knob_angle += coarse_step_khz;
        }
    } else if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) {
        if (may_step_up(band, khz, fine_step_khz)) {
            send_steps(key_event::adf_tenth_khz_up);
            radio_adf_state.knob_angle += 1.0;
        }
    }
    return 0;
}

const char* GAUGE_CALLBACK radio_adf_tooltip_band(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*) {
    if (radio_adf_state.band == 1.0) return "200-410";
    if (radio_adf_state.band == 2.0) return "410-850";
    // Serves band 3 and, like band_scale_angle, whatever is neither 1 nor 2.
    return "850-1750";
}

const char* GAUGE_CALLBACK radio_adf_tooltip_tone(double, uint32_t, const char*, MODULE_VAR*,
                                                  GAUGEHDR*) {
    return radio_set_on_off(g_adf_tone);
}

const char* GAUGE_CALLBACK radio_adf_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return radio_set_on_off(g_adf_power);
}

// Service 2 picks the band from the simulator's frequency once; afterwards only the band
// arrows change it. There is no per-update step: the disc reads the frequency itself.
void GAUGE_CALLBACK radio_adf_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    if (service_id == PANEL_SERVICE_PRE_INSTALL) {
        // The frequency must be read first, as the band and the disc's angle are both worked out
        // from it.
        read_frequency();
        const double khz = radio_adf_state.frequency_khz;
        // A frequency on a shared edge goes to the lower band: 410 starts in band 1 with the disc
        // at 105 degrees, although the up arrow reaches the same 410 in band 2 at 0. Anything
        // above 850 falls in band 3.
        radio_adf_state.band = khz <= band_2_lowest_khz   ? 1.0
                               : khz <= band_3_lowest_khz ? 2.0
                                                          : 3.0;
        // Set here because the disc's callback does not compute the angle while the power is off,
        // so a set that starts switched off still shows the right place.
        radio_adf_state.scale_angle = band_scale_angle(radio_adf_state.band, khz);
    }
    // Stands outside the test so that the sound code sees each service, pre-install included.
    radio_set_sound_service(&radio_adf_state, service_id, extra_data, WAVE_RADIO_SELECTOR);
}
