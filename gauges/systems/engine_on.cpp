// Engine_On: the invisible systems gauge that resets the cockpit when the panel connects
// and keeps the speed brake, "spoiler" and "Bidons_Eff" in step at every update.
#include "gauges/engine_fuel/fuel_quantity.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

void GAUGE_CALLBACK engine_on_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);

namespace {
extern ELEMENT_HEADER* engine_on_list_0[];
extern MOUSERECT engine_on_mouse[];
}  // namespace

GAUGEHDR Engine_On = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Engine_On",
    .elements_list = engine_on_list_0,
    .size_x_mm = 30,
    .size_y_mm = 0,
    .mouse_rect = engine_on_mouse,
    .gauge_callback = engine_on_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

ELEMENT_STATIC_IMAGE_REC engine_on_image = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 50,
               .position = {0, 0},
               .gauge = &Engine_On,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* engine_on_list_0[] = {&engine_on_image.header, nullptr};

MOUSERECT engine_on_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Identifiers of the aircraft model's named variables, looked up at every connect.
int32_t g_drop_tanks_var = 0;
int32_t g_spoiler_var = 0;

// The speed-brake control runs from 0 to 16383 (fully out).
constexpr double speed_brake_out_above = module_scale::speed_brake_half_out;
constexpr auto speed_brake_full = static_cast<uint32_t>(module_scale::speed_brake_full);
// With the drop tanks on, the brake stays a little open.
constexpr uint32_t speed_brake_with_tanks = 820;
// "spoiler" follows the control with a dead band between these two.
constexpr double spoiler_in_at_most = 4915;
constexpr double spoiler_out_at_least = 13107;
// Above this opening of the canopy, in percent, the drop tanks are gone.
constexpr double canopy_drops_tanks_above_pct = 80;

// A capacity that the host reports as 0 or less keeps the last one seen; the fuel gauges
// convert gallons to kilograms the same way.
void take_capacity(double* capacity_kg, int32_t gallons_var) {
    const double gallons = read_module_var(gallons_var);
    if (gallons > 0) *capacity_kg = fuel_kg_from_gallons(gallons);
}

void connect_cockpit() {
    take_capacity(&g_wing_tank_1_capacity_kg, module_var::wing_tank_1_capacity_gal);
    take_capacity(&g_wing_tank_2_capacity_kg, module_var::wing_tank_2_capacity_gal);
    take_capacity(&g_fuselage_tank_1_capacity_kg, module_var::fuselage_tank_1_capacity_gal);
    take_capacity(&g_fuselage_tank_2_capacity_kg, module_var::fuselage_tank_2_capacity_gal);

    // Every radio comes up on with its identification audio off.
    g_adf_power = 1;
    g_adf_tone = 0;
    trigger_key_event(key_event::adf_identification_audio_off, 0);
    g_com1_power = 1;
    g_nav1_power = 1;
    g_nav1_tone = 0;
    trigger_key_event(key_event::nav1_identification_audio_off, 0);
    g_nav2_power = 1;
    g_nav2_tone = 0;
    trigger_key_event(key_event::nav2_identification_audio_off, 0);
    g_iff_power = 1;
    g_gyro_mode = 0;

    g_drop_tanks_var = check_named_variable(named_var::drop_tanks_dropped);
    g_spoiler_var = check_named_variable("spoiler");
    // The aircraft model keeps the drop-tank state across connects; a value that is
    // neither 0 nor 1 leaves ours as it was.
    if (get_named_variable_value(g_drop_tanks_var) == 0.0) {
        set_named_variable_value(g_spoiler_var, 0.0);
        g_drop_tanks_dropped = 0;
    } else if (get_named_variable_value(g_drop_tanks_var) == 1.0) {
        g_drop_tanks_dropped = 1;
    }
}

void update_systems() {
    const double control = read_module_var(module_var::speed_brake_control_position);
    uint32_t brake = 0;
    if (control > speed_brake_out_above) {
        brake = speed_brake_full;
    } else if (g_drop_tanks_dropped == 0) {
        brake = speed_brake_with_tanks;
    }
    trigger_key_event(key_event::speed_brake_command, brake);

    const double spoiler_control = read_module_var(module_var::speed_brake_control_position);
    if (spoiler_control <= spoiler_in_at_most) {
        set_named_variable_value(g_spoiler_var, 0.0);
    } else if (spoiler_control >= spoiler_out_at_least) {
        set_named_variable_value(g_spoiler_var, 1.0);
    }

    if (execute_calculator_code("(A:EXIT OPEN:1,percent)") > canopy_drops_tanks_above_pct) {
        set_named_variable_value(g_drop_tanks_var, 1.0);
    }
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

void GAUGE_CALLBACK engine_on_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t) {
    if (service_id == PANEL_SERVICE_CONNECT_TO_WINDOW) {
        connect_cockpit();
    } else if (service_id == PANEL_SERVICE_PRE_UPDATE) {
        update_systems();
    }
}
