// The shared cockpit state with the values it holds when the module loads.
#include "module/cockpit_state.h"

int32_t g_nav1_power = 1;
int32_t g_nav2_power = 1;
int32_t g_nav1_tone = 0;
int32_t g_nav2_tone = 0;
int32_t g_com1_power = 1;
int32_t g_adf_power = 1;
int32_t g_adf_tone = 0;
int32_t g_iff_power = 1;

uint32_t g_gyro_mode = 0;

double g_wing_tank_1_capacity_kg = 0.0;
double g_wing_tank_2_capacity_kg = 0.0;
double g_fuselage_tank_1_capacity_kg = 0.0;
double g_fuselage_tank_2_capacity_kg = 0.0;

int32_t g_fuel_gauge_selector = 0;
double g_fuel_total_kg = 0.0;
int32_t g_drop_tanks_dropped = 0;
