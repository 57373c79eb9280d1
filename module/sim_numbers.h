// The simulator's module-variable and key-event numbers the module uses, each named once
// after what it carries. Units are in the names; "_xN" means the host delivers the
// quantity times N (mach_number_x20480 is 20480 at Mach 1).
#ifndef ORVEX_MODULE_SIM_NUMBERS_H
#define ORVEX_MODULE_SIM_NUMBERS_H

#include <stdint.h>

namespace module_var {

// A record that names no variable.
inline constexpr int32_t none = 0;

// ---- NAV receivers --------------------------------------------------------------------
// Active frequencies in binary-coded decimal without the leading hundreds digit 1
// (0x1095 is 110.95 MHz).
inline constexpr int32_t nav1_active_frequency_bcd = 24;
inline constexpr int32_t nav2_active_frequency_bcd = 27;
// -127 full left to +127 full right.
inline constexpr int32_t nav1_course_deviation = 40;
// -119 full up to +119 full down.
inline constexpr int32_t nav1_glide_slope_deviation = 41;
// Whole number: 0 none, 1 TO, 2 FROM.
inline constexpr int32_t nav1_to_from_indication = 43;
// 1.0 while a glide slope is received.
inline constexpr int32_t nav1_glide_slope_received = 44;
inline constexpr int32_t nav1_selected_course_deg = 45;

// ---- air data -------------------------------------------------------------------------
inline constexpr int32_t indicated_airspeed_kt = 61;
inline constexpr int32_t mach_number_x20480 = 64;
inline constexpr int32_t vertical_speed_m_per_s_x256 = 65;
// Feet, or metres while unit_system reads 2.
inline constexpr int32_t aircraft_altitude_ft = 74;
inline constexpr int32_t barometric_pressure_setting_mbar = 75;
inline constexpr int32_t ambient_static_pressure_mbar_x16 = 348;
// Read as a whole number; 2 means altitudes come in metres.
inline constexpr int32_t unit_system = 335;
// Non-zero while the cabin is not pressurized.
inline constexpr int32_t cabin_not_pressurized = 868;

// ---- attitude, turn and load factor ---------------------------------------------------
// The sideslip ball's deflection, raw.
inline constexpr int32_t sideslip_ball_deflection = 69;
// Raw; divided by 256 it is in turn-needle units.
inline constexpr int32_t turn_rate_x256 = 70;
inline constexpr int32_t pitch_deg = 78;
inline constexpr int32_t bank_deg = 80;
// Two conditions read as whole numbers, in the order the attitude flag reads them;
// either non-zero raises its warning flag.
inline constexpr int32_t attitude_warning_condition_1 = 279;
inline constexpr int32_t attitude_warning_condition_2 = 276;
// Named by the miniature aircraft with scale 0: it never moves it.
inline constexpr int32_t attitude_miniature_aircraft_y = 612;
inline constexpr int32_t load_factor_g_x624 = 351;
inline constexpr int32_t supply_voltage_v = 755;

// ---- headings -------------------------------------------------------------------------
inline constexpr int32_t magnetic_heading_deg = 81;
inline constexpr int32_t standby_compass_heading_deg = 83;
inline constexpr int32_t gyro_heading_deg = 84;
// The desired heading the gyromagnetic compass's marker shows.
inline constexpr int32_t heading_marker_deg = 855;

// ---- fuel and speed brake -------------------------------------------------------------
inline constexpr int32_t wing_tank_1_capacity_gal = 292;
inline constexpr int32_t fuselage_tank_1_capacity_gal = 294;
inline constexpr int32_t wing_tank_2_capacity_gal = 298;
inline constexpr int32_t fuselage_tank_2_capacity_gal = 300;
// 0 to 16383 (fully out).
inline constexpr int32_t speed_brake_control_position = 325;

}  // namespace module_var

// Every key event goes out with trigger_key_event; the value is 0 unless a comment says
// otherwise.
namespace key_event {

// ---- NAV radios -----------------------------------------------------------------------
inline constexpr uint32_t nav1_whole_mhz_down = 0x10068;
inline constexpr uint32_t nav1_whole_mhz_up = 0x10069;
inline constexpr uint32_t nav1_fraction_down = 0x1006a;
inline constexpr uint32_t nav1_fraction_up = 0x1006b;
inline constexpr uint32_t nav2_whole_mhz_down = 0x1006c;
inline constexpr uint32_t nav2_whole_mhz_up = 0x1006d;
inline constexpr uint32_t nav2_fraction_down = 0x1006e;
inline constexpr uint32_t nav2_fraction_up = 0x1006f;
inline constexpr uint32_t nav1_identification_audio_off = 0x10128;
inline constexpr uint32_t nav2_identification_audio_off = 0x10129;
inline constexpr uint32_t nav1_identification_audio_on = 0x1012d;
inline constexpr uint32_t nav2_identification_audio_on = 0x1012e;
// Value: the new course, whole degrees 0 to 359.
inline constexpr uint32_t set_nav1_selected_course = 0x100b4;

// ---- ADF ------------------------------------------------------------------------------
inline constexpr uint32_t adf_identification_audio_off = 0x1012c;

// ---- altimeter and compasses ----------------------------------------------------------
inline constexpr uint32_t barometric_setting_up = 0x1015b;
inline constexpr uint32_t barometric_setting_down = 0x1015c;
// Value: the new heading, whole degrees.
inline constexpr uint32_t set_heading_marker = 0x101fa;
inline constexpr uint32_t set_gyro_heading = 0x10020;

// ---- speed brake ----------------------------------------------------------------------
// Value: the opening, 0 to 16383.
inline constexpr uint32_t speed_brake_command = 0x100fa;

// ---- panel windows --------------------------------------------------------------------
// Value: the panel window's identifier.
inline constexpr uint32_t panel_window_toggle = 0x103ca;
inline constexpr uint32_t panel_window_open = 0x103cb;
inline constexpr uint32_t panel_window_close = 0x103cc;
// The main panel's views: the first view, the next one, the one before.
inline constexpr uint32_t panel_view_reset = 0x10153;
inline constexpr uint32_t panel_view_next = 0x100c6;
inline constexpr uint32_t panel_view_previous = 0x100c7;
// Windows the fixed buttons open and close.
inline constexpr uint32_t toggle_map = 0x10380;
inline constexpr uint32_t toggle_kneeboard = 0x10154;
inline constexpr uint32_t toggle_atc = 0x1001c;

}  // namespace key_event

#endif
