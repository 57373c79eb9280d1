// IFF transponder: Radio_IFF_XPDR, four code drums with their digit arrows, main switch and lamp.
#include "gauges/radios/iff_transponder.h"

#include <cmath>

#include "gauges/radios/radio_set.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

// Shows a four-digit transponder code on drums and steps its digits by event. The code is held by
// the simulator: each drum callback reads it again, turns its binary-coded digits into a decimal
// number and returns one digit of that. The arrow handlers only send an event, and the change
// appears with a later reading. The drums' light, the lamp and the main switch go by g_iff_power,
// which the main switch handler hands to the shared radio helpers. The state object carries the
// last code read together with the sound data passed to those helpers.
double GAUGE_CALLBACK radio_iff_xpdr_units_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK radio_iff_xpdr_tens_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK radio_iff_xpdr_hundreds_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK radio_iff_xpdr_thousands_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK radio_iff_xpdr_lamp_cb(ELEMENT_ICON_REC* lamp);
double GAUGE_CALLBACK radio_iff_xpdr_main_switch_cb(ELEMENT_ICON_REC* main_switch);
int32_t GAUGE_CALLBACK radio_iff_xpdr_main_switch_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_thousands_down_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_thousands_up_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_hundreds_down_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_hundreds_up_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_tens_down_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_tens_up_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_units_down_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_units_up_mouse(CLICK_RECORD* click, uint32_t flags);
int32_t GAUGE_CALLBACK radio_iff_xpdr_ident_mouse(CLICK_RECORD* click, uint32_t flags);
const char* GAUGE_CALLBACK radio_iff_xpdr_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*);
void GAUGE_CALLBACK radio_iff_xpdr_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                            uintptr_t extra_data);

namespace {

// The code as the simulator holds it, read again at every update.
struct RADIO_IFF_XPDR_STATE : RADIO_SET_SOUND {
    // Written at the pre-update and by each drum callback. The drums use the value they have just
    // read, so none of them depends on the pre-update having run.
    double code;  // 0 to 7777, each decimal digit 0 to 7
};

RADIO_IFF_XPDR_STATE radio_iff_xpdr_state = {};

// The gauge header and the element records point at lists that are defined later, so the names
// have to exist here first. The chain runs face, units, tens, hundreds, thousands, ident button,
// lamp, main switch; an element taken out must have its own child list linked to the one before
// it, or those after it are no longer reached.
extern ELEMENT_HEADER* radio_iff_xpdr_list_0[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_1[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_2[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_3[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_4[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_5[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_6[];
extern ELEMENT_HEADER* radio_iff_xpdr_list_7[];
extern MOUSERECT radio_iff_xpdr_mouse[];

}  // namespace

// ---- Radio_IFF_XPDR -------------------------------------------------------------------------

constinit GAUGEHDR Radio_IFF_XPDR = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Radio_IFF_XPDR",
    .elements_list = radio_iff_xpdr_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = radio_iff_xpdr_mouse,
    .gauge_callback = radio_iff_xpdr_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// Shared by the four drums, the ident button and the lamp, so a change here touches all six; the
// face and the main switch name no failures. The all-zero record has to stay last, as the list is
// passed without a length.
FAILURE_RECORD radio_iff_xpdr_failures[] = {{20, FAIL_ACTION_NO_DRAW, 0},
                                            {21, FAIL_ACTION_NO_DRAW, 0},
                                            {17, FAIL_ACTION_NONE, 0},
                                            {0, 0, 0}};

constexpr uint32_t radio_iff_xpdr_drum_flags =
    IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t radio_iff_xpdr_plain_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

ELEMENT_STATIC_IMAGE_REC radio_iff_xpdr_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1270,
               .position = {0, 0},
               .gauge = &Radio_IFF_XPDR,
               .children = radio_iff_xpdr_list_1,
               .image_flags = radio_iff_xpdr_plain_flags},
};
ELEMENT_HEADER* radio_iff_xpdr_list_0[] = {&radio_iff_xpdr_face.header, nullptr};

// A code drum: strip 1280 (0..9, 0) behind window 1281; its callback reads the code.
constexpr ELEMENT_MOVING_IMAGE_REC radio_iff_xpdr_drum(int32_t x, int32_t variable,
                                                       ELEMENT_HEADER** next,
                                                       MOVING_IMAGE_CALLBACK callback) {
    // The vertical range 0 to 10 matches the eleven digits of the strip, so a callback can return
    // the digit itself as the position: 5 brings the 5 to the window. Horizontally both ends are 0
    // and there is no callback, so the strip moves only up and down.
    return {
        .header = {.kind = ELEMENT_MOVING_IMAGE,
                   .resource_id = 1280,
                   .position = {x, 57},
                   .gauge = &Radio_IFF_XPDR,
                   .children = next,
                   .failures = radio_iff_xpdr_failures,
                   .image_flags = radio_iff_xpdr_drum_flags},
        .source_var_x = {.id = module_var::none},
        .min_x = 0,
        .max_x = 0,
        .source_var_y = {.id = variable},
        .min_y = 0,
        .max_y = 10,
        .callback_x = nullptr,
        .callback_y = callback,
    };
}

// constinit makes the compiler reject the record if it cannot be built as a constant, so its
// pointers are in place before any dynamic initialisation runs. The drums stand 23 pixels apart
// with the units at the right: 184, 161, 138, 115.
constinit ELEMENT_MOVING_IMAGE_REC radio_iff_xpdr_units_drum = radio_iff_xpdr_drum(
    184, module_var::transponder_code_bcd, radio_iff_xpdr_list_2, radio_iff_xpdr_units_drum_cb);
ELEMENT_HEADER* radio_iff_xpdr_list_1[] = {&radio_iff_xpdr_units_drum.header, nullptr};

// Naming no source variable makes no difference to the digit: the callback reads the code itself
// and uses only the header of the record.
constinit ELEMENT_MOVING_IMAGE_REC radio_iff_xpdr_tens_drum =
    radio_iff_xpdr_drum(161, module_var::none, radio_iff_xpdr_list_3, radio_iff_xpdr_tens_drum_cb);
ELEMENT_HEADER* radio_iff_xpdr_list_2[] = {&radio_iff_xpdr_tens_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_iff_xpdr_hundreds_drum = radio_iff_xpdr_drum(
    138, module_var::transponder_code_bcd, radio_iff_xpdr_list_4, radio_iff_xpdr_hundreds_drum_cb);
ELEMENT_HEADER* radio_iff_xpdr_list_3[] = {&radio_iff_xpdr_hundreds_drum.header, nullptr};

constinit ELEMENT_MOVING_IMAGE_REC radio_iff_xpdr_thousands_drum = radio_iff_xpdr_drum(
    115, module_var::transponder_code_bcd, radio_iff_xpdr_list_5, radio_iff_xpdr_thousands_drum_cb);
ELEMENT_HEADER* radio_iff_xpdr_list_4[] = {&radio_iff_xpdr_thousands_drum.header, nullptr};

// Drawn, and pressed by nobody: the button has no effect.
ELEMENT_ICON_REC radio_iff_xpdr_ident_button = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1310,
               .position = {208, 31},
               .gauge = &Radio_IFF_XPDR,
               .children = radio_iff_xpdr_list_6,
               .failures = radio_iff_xpdr_failures,
               .image_flags = radio_iff_xpdr_plain_flags},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = nullptr,
};
ELEMENT_HEADER* radio_iff_xpdr_list_5[] = {&radio_iff_xpdr_ident_button.header, nullptr};

ELEMENT_ICON_REC radio_iff_xpdr_lamp = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1300,
               .position = {53, 79},
               .gauge = &Radio_IFF_XPDR,
               .children = radio_iff_xpdr_list_7,
               .failures = radio_iff_xpdr_failures,
               .image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = radio_iff_xpdr_lamp_cb,
};
ELEMENT_HEADER* radio_iff_xpdr_list_6[] = {&radio_iff_xpdr_lamp.header, nullptr};

ELEMENT_ICON_REC radio_iff_xpdr_main_switch = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 1290,
               .position = {27, 8},
               .gauge = &Radio_IFF_XPDR,
               .image_flags = radio_iff_xpdr_plain_flags},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = radio_iff_xpdr_main_switch_cb,
};
ELEMENT_HEADER* radio_iff_xpdr_list_7[] = {&radio_iff_xpdr_main_switch.header, nullptr};

// Serves as %1 in the main switch text; the tooltip over the rest of the set comes from the host
// and takes no arguments.
TOOLTIP_ARG radio_iff_xpdr_tooltip_args[] = {
    TOOLTIP_ARG_STRING(radio_iff_xpdr_tooltip_power),
};

constexpr uint32_t radio_iff_xpdr_arrow_flags = MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

// Each arrow area is 23 pixels wide, like the spacing of the drums, and starts 4 pixels left of
// its drum: 180 for the units drum at 184. Moving a drum therefore means moving its down area at y
// 76 and its up area at y 44 too. The main switch asks for MOUSE_LEFT_SINGLE alone, since its
// handler ignores the flags and a release would run it again.
MOUSERECT radio_iff_xpdr_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(61, 0, 200, 99, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3180),
    MOUSE_PARENT_END,
    MOUSE_PARENT(29, 12, 24, 60, 0),
    MOUSE_TOOLTIP_TEXT("Transponder (IFF) main switch (%1!s!)", 1, radio_iff_xpdr_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(29, 12, 24, 60, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_iff_xpdr_main_switch_mouse),
    MOUSE_CHILD_CALLBACK(111, 76, 23, 15, CURSOR_DOWNARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_thousands_down_mouse),
    MOUSE_CHILD_CALLBACK(111, 44, 23, 15, CURSOR_UPARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_thousands_up_mouse),
    MOUSE_CHILD_CALLBACK(134, 76, 23, 15, CURSOR_DOWNARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_hundreds_down_mouse),
    MOUSE_CHILD_CALLBACK(134, 44, 23, 15, CURSOR_UPARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_hundreds_up_mouse),
    MOUSE_CHILD_CALLBACK(157, 76, 23, 15, CURSOR_DOWNARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_tens_down_mouse),
    MOUSE_CHILD_CALLBACK(157, 44, 23, 15, CURSOR_UPARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_tens_up_mouse),
    MOUSE_CHILD_CALLBACK(180, 76, 23, 15, CURSOR_DOWNARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_units_down_mouse),
    MOUSE_CHILD_CALLBACK(180, 44, 23, 15, CURSOR_UPARROW, radio_iff_xpdr_arrow_flags,
                         radio_iff_xpdr_units_up_mouse),
    MOUSE_CHILD_CALLBACK(208, 31, 24, 32, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         radio_iff_xpdr_ident_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// Each drum reads the code itself and glows while the set has power.
double drum_code(ELEMENT_MOVING_IMAGE_REC* drum) {
    // Each drum has its own header, so a call lights only the drum it was made for, and a change
    // of power shows at that drum's next call.
    radio_iff_xpdr_state.code = read_transponder_code(module_var::transponder_code_bcd);
    radio_set_light(&drum->header, g_iff_power);
    return radio_iff_xpdr_state.code;
}

// The digit of the code in the place of place_value (1000, 100, 10 or 1).
double code_digit(double code, double place_value) {
    // Takes off the digits above the wanted place, then divides. For 2345 and 100, above is 1000 *
    // floor(2.345) = 2000, and 345 / 100 gives 3; for 10, above is 2300 and 45 / 10 gives 4. The
    // code has to be zero or more, because floor rounds a negative quotient down.
    const double above = 10.0 * place_value * std::floor(code / (10.0 * place_value));
    return std::floor((code - above) / place_value);
}

// The digit arrows step as the simulator wraps; press and release each send.
int32_t step_digit(uint32_t event_id) {
    // Leaves the stored code alone: the drums move when they next read the variable.
    radio_set_send(g_iff_power, event_id);
    return 0;
}

}  // namespace

// ---- callbacks ------------------------------------------------------------------------------

double read_transponder_code(int32_t variable) {
    // Splits off one hexadecimal digit at a time from the top and weighs it in tens. 0x2345 is
    // 9029: dividing by 4096 gives 2 and leaves 837, by 256 gives 3 and leaves 69, by 16 gives 4
    // and leaves 5, so the result is 2345. Each step needs the remainder of the one before, so the
    // order is fixed. The thousands take whatever lies above the low twelve bits, so the variable
    // must hold no more than four digits.
    const double v = radio_set_read(variable);
    const double thousands = std::floor(v / 4096.0);
    double rest = v - 4096.0 * thousands;
    const double hundreds = std::floor(rest / 256.0);
    rest -= 256.0 * hundreds;
    const double tens = std::floor(rest / 16.0);
    const double units = rest - 16.0 * tens;
    return 1000.0 * thousands + 100.0 * hundreds + 10.0 * tens + units;
}

// For 2345 this takes off 10 * 234 and returns 5, as code_digit would with a place of 1.
double GAUGE_CALLBACK radio_iff_xpdr_units_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    const double code = drum_code(drum);
    return code - 10.0 * std::floor(code / 10.0);
}
double GAUGE_CALLBACK radio_iff_xpdr_tens_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return code_digit(drum_code(drum), 10.0);
}
double GAUGE_CALLBACK radio_iff_xpdr_hundreds_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return code_digit(drum_code(drum), 100.0);
}
// The thousands are the top digit of a four-digit code, so there is nothing above to take off:
// 2345 / 1000 gives 2.
double GAUGE_CALLBACK radio_iff_xpdr_thousands_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    return std::floor(drum_code(drum) / 1000.0);
}

double GAUGE_CALLBACK radio_iff_xpdr_lamp_cb(ELEMENT_ICON_REC*) {
    return radio_set_lamp_icon(g_iff_power);
}

// Reads the power variable itself, so the drawn position also follows a change made elsewhere.
double GAUGE_CALLBACK radio_iff_xpdr_main_switch_cb(ELEMENT_ICON_REC*) {
    return radio_set_switch_icon(g_iff_power);
}

int32_t GAUGE_CALLBACK radio_iff_xpdr_main_switch_mouse(CLICK_RECORD*, uint32_t) {
    radio_set_switch(&g_iff_power, &radio_iff_xpdr_state);
    return 0;
}

// Like the seven handlers after it, this names one event and no more: the new digit is not
// computed here, so keeping it within 0 to 7 is left to the simulator's wrap.
int32_t GAUGE_CALLBACK radio_iff_xpdr_thousands_down_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_thousands_down);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_thousands_up_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_thousands_up);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_hundreds_down_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_hundreds_down);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_hundreds_up_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_hundreds_up);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_tens_down_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_tens_down);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_tens_up_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_tens_up);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_units_down_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_units_down);
}
int32_t GAUGE_CALLBACK radio_iff_xpdr_units_up_mouse(CLICK_RECORD*, uint32_t) {
    return step_digit(key_event::transponder_units_up);
}

int32_t GAUGE_CALLBACK radio_iff_xpdr_ident_mouse(CLICK_RECORD*, uint32_t) { return 0; }

const char* GAUGE_CALLBACK radio_iff_xpdr_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*) {
    return radio_set_on_off(g_iff_power);
}

void GAUGE_CALLBACK radio_iff_xpdr_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    if (service_id == PANEL_SERVICE_PRE_UPDATE) {
        radio_iff_xpdr_state.code = read_transponder_code(module_var::transponder_code_bcd);
        return;
    }
    // Every service but the pre-update lands here with its id and data unchanged.
    radio_set_sound_service(&radio_iff_xpdr_state, service_id, extra_data, WAVE_RADIO_SELECTOR);
}
