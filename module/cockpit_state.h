// Cockpit state that several gauge families share: switches, compass mode, fuel figures.
#ifndef ORVEX_MODULE_COCKPIT_STATE_H
#define ORVEX_MODULE_COCKPIT_STATE_H

#include <stdint.h>

// Flags: non-zero means on; a toggle writes 1 when the flag was 0 and 0 otherwise.
extern int32_t g_nav1_power;
extern int32_t g_nav2_power;
extern int32_t g_nav1_tone;
extern int32_t g_nav2_tone;
extern int32_t g_com1_power;
extern int32_t g_adf_power;
extern int32_t g_adf_tone;
extern int32_t g_iff_power;

// Gyromagnetic compass function: 0 "GM", 1 "D", 2 "R".
extern uint32_t g_gyro_mode;

// Tank capacities in kilograms, set when the panel connects.
extern double g_wing_tank_1_capacity_kg;
extern double g_wing_tank_2_capacity_kg;
extern double g_fuselage_tank_1_capacity_kg;
extern double g_fuselage_tank_2_capacity_kg;

// Fuel gauge switch: 0 "Fuselage and Wing tanks", 1 "Fuselage tanks only".
extern int32_t g_fuel_gauge_selector;
// Fuel in all four tanks as the fuel gauge last computed it, kilograms.
extern double g_fuel_total_kg;
// The external tanks are gone.
extern int32_t g_drop_tanks_dropped;

#endif
