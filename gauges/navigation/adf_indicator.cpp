// ADF bearing indicator: the beacon pointer over a rotatable compass card and its knob.
#include "gauges/common/bounded_text.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/whole_numbers.h"

double GAUGE_CALLBACK adf_indicator_needle_cb(ELEMENT_NEEDLE_REC* needle);
const char* GAUGE_CALLBACK adf_indicator_tooltip_text(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*);

namespace {
extern ELEMENT_HEADER* adf_indicator_list_0[];
extern MOUSERECT adf_indicator_mouse[];

// The pointer points up at 0 and down at 180; the knob makes half a turn per 20 units of
// the card setting. Both carry on beyond their second row.
NONLINEARITY adf_indicator_bearing_nonlinearity[2] = {{150, 100, 0, 0}, {150, 200, 180, 0}};
NONLINEARITY adf_indicator_knob_nonlinearity[2] = {{39, 241, 0, 0}, {39, 297, 20, 0}};
}  // namespace

GAUGEHDR ADF_Indicator = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "ADF_Indicator",
    .elements_list = adf_indicator_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = adf_indicator_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

constexpr uint32_t lit_moving_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
FAILURE_RECORD adf_indicator_dial_failures[] = {{5, FAIL_ACTION_NONE, 0}, {0, 0, 0}};
// The pointer drops to 0 with the avionics bus and freezes with the panel's lighting bus.
FAILURE_RECORD adf_indicator_pointer_failures[] = {
    {21, FAIL_ACTION_ZERO, 0}, {20, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* adf_indicator_list_1[];
extern ELEMENT_HEADER* adf_indicator_list_2[];
extern ELEMENT_HEADER* adf_indicator_list_3[];
extern ELEMENT_HEADER* adf_indicator_list_4[];

ELEMENT_STATIC_IMAGE_REC adf_indicator_dial = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1320,
               .position = {0, 0},
               .gauge = &ADF_Indicator,
               .children = adf_indicator_list_1,
               .failures = adf_indicator_dial_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* adf_indicator_list_0[] = {&adf_indicator_dial.header, nullptr};

// The host turns the card by the card setting, counter-clockwise, so that the setting
// stands at the top.
ELEMENT_SPRITE_REC adf_indicator_card = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 1350,
               .position = {0, 0},
               .second_point = {150, 150},
               .gauge = &ADF_Indicator,
               .children = adf_indicator_list_2,
               .image_flags = lit_moving_flags},
    .source_var_x = {.id = module_var::none},
    .scale_x = 0.0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 0.0,
    .source_var_0 = {.id = module_var::adf_card_deg},
    .scale_0 = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = nullptr,
};
ELEMENT_HEADER* adf_indicator_list_1[] = {&adf_indicator_card.header, nullptr};

ELEMENT_NEEDLE_REC adf_indicator_pointer = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1340,
               .position = {150, 150},
               .second_point = {123, 20},
               .gauge = &ADF_Indicator,
               .children = adf_indicator_list_3,
               .failures = adf_indicator_pointer_failures,
               .image_flags = lit_moving_flags},
    .source_var = {.id = module_var::adf_relative_bearing_deg},
    .nonlinearity = adf_indicator_bearing_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = adf_indicator_needle_cb,
};
ELEMENT_HEADER* adf_indicator_list_2[] = {&adf_indicator_pointer.header, nullptr};

ELEMENT_STATIC_IMAGE_REC adf_indicator_bezel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1360,
               .position = {0, 0},
               .gauge = &ADF_Indicator,
               .children = adf_indicator_list_4,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* adf_indicator_list_3[] = {&adf_indicator_bezel.header, nullptr};

ELEMENT_NEEDLE_REC adf_indicator_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1330,
               .position = {39, 269},
               .second_point = {28, 28},
               .gauge = &ADF_Indicator,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::adf_card_deg},
    .nonlinearity = adf_indicator_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* adf_indicator_list_4[] = {&adf_indicator_knob.header, nullptr};

TOOLTIP_ARG adf_indicator_tooltip_args[] = {
    TOOLTIP_ARG_STRING(adf_indicator_tooltip_text),
};

constexpr uint32_t knob_mouse_flags = MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

// The knob's halves have the host send the card events; no module code runs for them.
MOUSERECT adf_indicator_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 300, 241, 0),
    MOUSE_TOOLTIP_TEXT("%1!s!", 1, adf_indicator_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(11, 241, 56, 56, 0xab01),
    MOUSE_PARENT_END,
    MOUSE_CHILD_EVENT(11, 241, 28, 56, CURSOR_DOWNARROW, knob_mouse_flags,
                      key_event::adf_card_down),
    MOUSE_CHILD_EVENT(39, 241, 28, 56, CURSOR_UPARROW, knob_mouse_flags, key_event::adf_card_up),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// The bearing the pointer last saw, whatever the power; the tooltip reports it.
double adf_indicator_bearing_deg = 0.0;
char adf_indicator_text[100] = "";

// The pointer's resting direction while the receiver is off: pointing right.
constexpr double parked_bearing_deg = 90.0;
// Signal strengths below this count as no signal.
constexpr double adf_least_signal = 255.0;

// A bearing brought into 0..360 for reading out, as far as one or two turns reach.
double readout_bearing_deg(double bearing_deg) {
    if (bearing_deg < -360.0) return bearing_deg + 720.0;
    if (bearing_deg < 0.0) return bearing_deg + 360.0;
    return bearing_deg;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK adf_indicator_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    adf_indicator_bearing_deg = needle->source_var.var_value;
    return g_adf_power == 0 ? parked_bearing_deg : adf_indicator_bearing_deg;
}

const char* GAUGE_CALLBACK adf_indicator_tooltip_text(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*) {
    const double shown_deg = readout_bearing_deg(adf_indicator_bearing_deg);
    if (g_adf_power == 0) {
        bounded_copy(adf_indicator_text, "ADF position (None : ADF radio off)");
    } else if (read_module_var(module_var::adf_signal_strength) < adf_least_signal) {
        bounded_copy(adf_indicator_text, "ADF position (None : No ADF signal)");
    } else {
        bounded_copy(adf_indicator_text, "ADF position (");
        bounded_append_integer(adf_indicator_text, truncate_to_int(shown_deg));
        bounded_append(adf_indicator_text, "°)");
    }
    return adf_indicator_text;
}
