// DME: NAV1 distance on three rolling drums, a flag over them while there is no distance.
#include "gauges/common/bounded_text.h"
#include "gauges/common/drums.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/whole_numbers.h"

void GAUGE_CALLBACK dme_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);
double GAUGE_CALLBACK dme_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK dme_flag_cb(ELEMENT_ICON_REC* flag);
const char* GAUGE_CALLBACK dme_tooltip_text(double, uint32_t, const char*, MODULE_VAR*, GAUGEHDR*);

namespace {
extern ELEMENT_HEADER* dme_list_0[];
extern MOUSERECT dme_mouse[];
}  // namespace

GAUGEHDR DME = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "DME",
    .elements_list = dme_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = dme_mouse,
    .gauge_callback = dme_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The drums list the avionics bus and the NAV1 receiver, with no action of their own.
FAILURE_RECORD dme_drum_failures[] = {
    {21, FAIL_ACTION_NONE, 0}, {14, FAIL_ACTION_NONE, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* dme_list_1[];
extern ELEMENT_HEADER* dme_list_2[];
extern ELEMENT_HEADER* dme_list_3[];
extern ELEMENT_HEADER* dme_list_4[];

// A drum of the counter: its x bounds are the callback's parameters (place value, roll
// span), its y range the travel 0..modulus that shows the strip from 0 round to 0 again.
constexpr ELEMENT_MOVING_IMAGE_REC dme_drum(int32_t strip, PIXPOINT at, ELEMENT_HEADER** children,
                                            double place_value, double modulus) {
    return {
        .header = {.kind = ELEMENT_MOVING_IMAGE,
                   .resource_id = strip,
                   .position = at,
                   .gauge = &DME,
                   .children = children,
                   .failures = dme_drum_failures,
                   .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                                  IMAGE_USE_TRANSPARENCY},
        .source_var_x = {.id = module_var::none},
        .min_x = place_value,
        .max_x = 0.1,
        .source_var_y = {.id = module_var::dme_distance_nm},
        .min_y = 0,
        .max_y = modulus,
        .callback_x = nullptr,
        .callback_y = dme_drum_cb,
    };
}

ELEMENT_STATIC_IMAGE_REC dme_dial = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2330,
               .position = {0, 0},
               .gauge = &DME,
               .children = dme_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* dme_list_0[] = {&dme_dial.header, nullptr};

ELEMENT_MOVING_IMAGE_REC dme_units_drum = dme_drum(2360, {121, 82}, dme_list_2, 0.1, 10);
ELEMENT_HEADER* dme_list_1[] = {&dme_units_drum.header, nullptr};

ELEMENT_MOVING_IMAGE_REC dme_tens_drum = dme_drum(2350, {92, 82}, dme_list_3, 10, 100);
ELEMENT_HEADER* dme_list_2[] = {&dme_tens_drum.header, nullptr};

ELEMENT_MOVING_IMAGE_REC dme_hundreds_drum = dme_drum(2350, {63, 82}, dme_list_4, 100, 1000);
ELEMENT_HEADER* dme_list_3[] = {&dme_hundreds_drum.header, nullptr};

ELEMENT_ICON_REC dme_flag = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 2340,
               .position = {61, 80},
               .gauge = &DME,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::dme_flag_source},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = dme_flag_cb,
};
ELEMENT_HEADER* dme_list_4[] = {&dme_flag.header, nullptr};

TOOLTIP_ARG dme_tooltip_args[] = {
    TOOLTIP_ARG_STRING(dme_tooltip_text),
};

MOUSERECT dme_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("%1!s!", 1, dme_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

int32_t dme_signal_valid = 0;
// The distance while valid, else 0.
double dme_distance_nm = 0.0;
char dme_text[100] = "";
char dme_number_text[16] = "";

// Below this supply the DME shows no distance.
constexpr double dme_least_supply_v = 20.0;

// Re-evaluates the validity from the host's variables and keeps the distance it allows.
void dme_update() {
    if (truncate_to_int(read_module_var(module_var::attitude_warning_condition_1)) != 0 ||
        read_module_var(module_var::supply_voltage_v) < dme_least_supply_v ||
        truncate_to_int(read_module_var(module_var::dme_inhibit)) != 0) {
        dme_signal_valid = 0;
    } else if (read_module_var(module_var::dme_validity_hold) == 0.0) {
        // A station without its DME bit leaves the validity as it was.
        if ((truncate_to_int(read_module_var(module_var::nav1_station_flags)) & 1) != 0) {
            dme_signal_valid = 1;
        }
        if (read_module_var(module_var::dme_signal) < 0.0) dme_signal_valid = 0;
        if (g_nav1_power == 0) dme_signal_valid = 0;
    }
    const double distance_nm = read_module_var(module_var::dme_distance_nm);
    dme_distance_nm = dme_signal_valid != 0 ? distance_nm : 0.0;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

void GAUGE_CALLBACK dme_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t) {
    switch (service_id) {
        case PANEL_SERVICE_PRE_INSTALL: dme_signal_valid = 1; break;
        case PANEL_SERVICE_PRE_UPDATE: dme_update(); break;
        default: break;
    }
}

// Every drum shows 0 under the flag.
double GAUGE_CALLBACK dme_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    if (dme_signal_valid == 0) return 0.0;
    return drum_position_of(drum, drum->source_var_y.var_value);
}

double GAUGE_CALLBACK dme_flag_cb(ELEMENT_ICON_REC*) { return dme_signal_valid != 0 ? -1.0 : 0.0; }

// The distance with one decimal; an absurd distance is cut to the number's buffer.
const char* GAUGE_CALLBACK dme_tooltip_text(double, uint32_t, const char*, MODULE_VAR*, GAUGEHDR*) {
    bounded_copy(dme_number_text, "");
    bounded_append_fixed(dme_number_text, dme_distance_nm, 0, 1);
    bounded_copy(dme_text, "Distance Measuring Equipment to VOR1 (");
    if (dme_signal_valid != 0) {
        bounded_append(dme_text, dme_number_text);
        bounded_append(dme_text, " nm)");
    } else {
        bounded_append(dme_text, "no signal)");
    }
    return dme_text;
}
