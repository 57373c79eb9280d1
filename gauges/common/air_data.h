// Air-data units and sea-level figures, for every gauge that reads Mach, static pressure or
// the speed of sound.
#ifndef ORVEX_GAUGES_COMMON_AIR_DATA_H
#define ORVEX_GAUGES_COMMON_AIR_DATA_H

// One unit of module_var::mach_number_x20480 in Mach: 20480 is Mach 1.
constexpr double mach_per_raw_unit = 3.2 / 65536.0;
static_assert(mach_per_raw_unit == 4.8828125e-05, "3.2/65536 to the last bit");

// Units of module_var::ambient_static_pressure_mbar_x16 per millibar.
constexpr double static_pressure_raw_per_mbar = 16.0;

constexpr double sea_level_pressure_mbar = 1013.25;
constexpr double sea_level_sound_speed_kt = 661.48;
constexpr double sea_level_sound_speed_sq_kt2 = sea_level_sound_speed_kt * sea_level_sound_speed_kt;
static_assert(sea_level_sound_speed_sq_kt2 == 437555.7904, "661.48 squared to the last bit");

#endif
