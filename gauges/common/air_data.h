// Air-data units and sea-level figures, for every gauge that reads Mach, static pressure or
// the speed of sound.
#ifndef ORVEX_GAUGES_COMMON_AIR_DATA_H
#define ORVEX_GAUGES_COMMON_AIR_DATA_H

#include "module/sim_numbers.h"

// One unit of module_var::mach_number_x20480 in Mach: 20480 is Mach 1.
constexpr double mach_per_raw_unit = 1.0 / module_scale::mach_number;
static_assert(mach_per_raw_unit == 3.2 / 65536.0, "3.2/65536 to the last bit");
static_assert(mach_per_raw_unit == 4.8828125e-05, "3.2/65536 to the last bit");

// Units of module_var::ambient_static_pressure_mbar_x16 per millibar.
constexpr double static_pressure_raw_per_mbar = module_scale::static_pressure;

constexpr double sea_level_pressure_mbar = 1013.25;
// The calibrated-airspeed relations' own figure: the host's standard atmosphere counts
// 661.4788 kt, and the two agree within 0.1 kt (tests/unit/pitot_agreement_test.cpp).
constexpr double sea_level_sound_speed_kt = 661.48;
constexpr double sea_level_sound_speed_sq_kt2 = sea_level_sound_speed_kt * sea_level_sound_speed_kt;
static_assert(sea_level_sound_speed_sq_kt2 == 437555.7904, "661.48 squared to the last bit");

#endif
