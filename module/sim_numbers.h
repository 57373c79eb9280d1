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

// ---- COM, ADF and transponder ---------------------------------------------------------
// COM1 active frequency in binary-coded decimal without the leading hundreds digit and
// with two decimals (0x1802 is 118.02 MHz, shown 118.025).
inline constexpr int32_t com1_active_frequency_bcd = 23;
// ADF frequency: hundreds, tens and units of kilohertz as three BCD digits (0x0344).
inline constexpr int32_t adf_frequency_bcd = 16;
// ADF frequency: thousands digit in bit 8, tenths of a kilohertz in the low bits (0x105).
inline constexpr int32_t adf_thousands_and_tenths = 18;
// Named by the ADF tone switch, which does not use its value.
inline constexpr int32_t adf_tone_switch_source = 880;
// Transponder code, one BCD digit per 4-bit group (0x1200 for 1200).
inline constexpr int32_t transponder_code_bcd = 38;

// ---- ADF bearing indicator ------------------------------------------------------------
// Below 255 there is no signal.
inline constexpr int32_t adf_signal_strength = 20;
inline constexpr int32_t adf_card_deg = 22;
// The beacon's bearing relative to the nose, clockwise.
inline constexpr int32_t adf_relative_bearing_deg = 39;

// ---- DME ------------------------------------------------------------------------------
inline constexpr int32_t dme_distance_nm = 31;
// Negative while no DME signal is received.
inline constexpr int32_t dme_signal = 32;
// Bit 0 set while the station's DME is received.
inline constexpr int32_t nav1_station_flags = 46;
// Read as a whole number; non-zero stops the distance (as 279 does).
inline constexpr int32_t dme_inhibit = 285;
// Non-zero: the DME's validity keeps what it was.
inline constexpr int32_t dme_validity_hold = 848;
// Named by the DME's flag, which its callback alone drives.
inline constexpr int32_t dme_flag_source = 851;

// ---- clocks ---------------------------------------------------------------------------
inline constexpr int32_t time_of_day_s = 557;
// Seconds of simulation time; only its change between two updates counts (the clocks'
// hands, the blinking lamps).
inline constexpr int32_t simulation_time_s = 604;

// ---- autopilot ------------------------------------------------------------------------
// Each > 0 (or non-zero) while engaged; the mode switches' icons show them directly.
inline constexpr int32_t autopilot_master = 103;
inline constexpr int32_t autopilot_basic_mode = 104;
inline constexpr int32_t autopilot_nav_hold = 105;
inline constexpr int32_t autopilot_heading_hold = 106;
inline constexpr int32_t autopilot_altitude_hold = 108;
inline constexpr int32_t autopilot_held_altitude_ft = 109;
inline constexpr int32_t autopilot_yaw_damper = 114;
// A function the autopilot's main switch cancels with it; > 0 while active.
inline constexpr int32_t autopilot_linked_function = 792;

// ---- engine ---------------------------------------------------------------------------
// Spool speeds in percent, as measured and corrected.
inline constexpr int32_t engine_n1_pct = 624;
inline constexpr int32_t engine_n2_pct = 625;
inline constexpr int32_t engine_corrected_n1_pct = 626;
inline constexpr int32_t engine_corrected_n2_pct = 627;
// Temperatures in degrees Rankine, pressures in pounds per square foot.
inline constexpr int32_t exhaust_gas_temperature_rankine = 567;
inline constexpr int32_t interstage_turbine_temperature_rankine = 631;
inline constexpr int32_t oil_pressure_psf = 562;
inline constexpr int32_t fuel_pressure_psf = 899;
// 1 while the engine's fuel valve is open, 0 while closed.
inline constexpr int32_t fuel_valve_open = 895;
// 1 while the engine compartment is on fire, else 0.
inline constexpr int32_t engine_fire = 887;

// ---- fuel tanks -----------------------------------------------------------------------
// Tank levels: the fraction of the tank's capacity times 8388608 (8388608 is full).
inline constexpr int32_t wing_tank_1_level = 291;
inline constexpr int32_t fuselage_tank_1_level = 293;
inline constexpr int32_t wing_tank_2_level = 297;
inline constexpr int32_t fuselage_tank_2_level = 299;

// ---- electrical and hydraulic ---------------------------------------------------------
inline constexpr int32_t main_bus_voltage_v = 753;
// Amperes, positive as the host counts it (charging); the ammeter shows it reversed.
inline constexpr int32_t battery_bus_current_a = 751;
// 0.0 off, 1.0 on.
inline constexpr int32_t battery_master_switch = 364;
inline constexpr int32_t generator_switch = 565;
// Volts; below 10.0 the generator delivers nothing.
inline constexpr int32_t generator_output = 761;
// Volts; the electrical system counts as powered above 20.0.
inline constexpr int32_t electrical_supply = 759;
inline constexpr int32_t hydraulic_pressure_psf = 732;

// ---- gear, brakes, flaps, trim, throttle ----------------------------------------------
// 0 up, 1 down.
inline constexpr int32_t gear_handle_position = 331;
// Leg extension: 0 retracted; above 14500 down and locked, from 16000 no longer moving.
inline constexpr int32_t gear_nose_extension = 332;
inline constexpr int32_t gear_left_extension = 333;
inline constexpr int32_t gear_right_extension = 334;
// The gear warning is armed only while this reads 30 or less: the throttle lever in percent.
inline constexpr int32_t gear_warning_gate = 614;
// 0 released to 32767; above 16300 the brake is set.
inline constexpr int32_t parking_brake_position = 323;
// 0 (up) to 16384 (full).
inline constexpr int32_t flap_handle_position = 328;
// 0 retracted, 5200 to 5700 the 15-degree position, above 16000 full.
inline constexpr int32_t flap_position = 329;
// Trim deflections, radians.
inline constexpr int32_t pitch_trim_rad = 783;
inline constexpr int32_t roll_trim_rad = 785;
inline constexpr int32_t rudder_trim_rad = 787;
// 0 (idle) to 1 (full).
inline constexpr int32_t throttle_lever_fraction = 558;
// 0 to 16383 (fully out).
inline constexpr int32_t speed_brake_position = 326;

}  // namespace module_var

// The scales of the raw module variables: the N of each "_xN" and the full travel of each
// control counted in steps, written once for the module and the hosts that fill them.
namespace module_scale {

// module_var::mach_number_x20480 per Mach (a unit is 3.2/65536 Mach).
inline constexpr double mach_number = 20480.0;
// module_var::ambient_static_pressure_mbar_x16 per millibar.
inline constexpr double static_pressure = 16.0;
// module_var::vertical_speed_m_per_s_x256 per metre a second.
inline constexpr double vertical_speed = 256.0;
// module_var::turn_rate_x256 per turn-needle unit.
inline constexpr double turn_rate = 256.0;
// module_var::load_factor_g_x624 per g.
inline constexpr double load_factor = 624.0;
// A full tank's level (module_var::wing_tank_1_level and the other levels).
inline constexpr double tank_level_full = 8388608.0;
// Gear legs, the flap handle and the flaps fully out; the throttle lever's full travel
// (key_event::set_throttle_lever).
inline constexpr double extension_full = 16384.0;
// The speed brake fully out (its control, its position and key_event::speed_brake_command).
inline constexpr double speed_brake_full = 16383.0;
// The module's half-out mark: the systems gauge takes a control above it as fully out, the
// speed-brake light shows from it on.
inline constexpr double speed_brake_half_out = 8190.0;
// The parking brake fully set.
inline constexpr double parking_brake_full = 32767.0;
// Pressures in pounds per square foot (..._psf) per bar, as the cockpit's gauges count.
inline constexpr double psf_per_bar = 2087.91;
// Fuel, its capacities in US gallons, as the cockpit's gauges weigh it.
inline constexpr double fuel_lb_per_gallon = 6.7;
inline constexpr double kg_per_lb = 0.4536;

}  // namespace module_scale

// The named variables the module and the host's model share.
namespace named_var {

// 1 once the external tanks are gone: the systems gauge sets it, the model drops them.
inline constexpr char drop_tanks_dropped[] = "Bidons_Eff";

}  // namespace named_var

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

// ---- COM ------------------------------------------------------------------------------
inline constexpr uint32_t com1_whole_mhz_down = 0x10064;
inline constexpr uint32_t com1_whole_mhz_up = 0x10065;
// One channel step (25 kHz), carrying into the whole megahertz.
inline constexpr uint32_t com1_channel_down = 0x10382;
inline constexpr uint32_t com1_channel_up = 0x10383;

// ---- ADF ------------------------------------------------------------------------------
inline constexpr uint32_t adf_identification_audio_on = 0x10131;
// Value: the frequency in tenths of a kilohertz, its decimal digits written as hexadecimal
// digits (0x4100 for 410.0 kHz).
inline constexpr uint32_t set_adf_frequency = 0x1024a;
inline constexpr uint32_t adf_whole_khz_up = 0x103ee;
inline constexpr uint32_t adf_whole_khz_down = 0x103ef;
// One tenth of a kilohertz, carrying.
inline constexpr uint32_t adf_tenth_khz_up = 0x1039e;
inline constexpr uint32_t adf_tenth_khz_down = 0x1039d;
// The ADF card one step (a degree) up and down.
inline constexpr uint32_t adf_card_up = 0x10159;
inline constexpr uint32_t adf_card_down = 0x1015a;

// ---- transponder ----------------------------------------------------------------------
inline constexpr uint32_t transponder_thousands_up = 0x10073;
inline constexpr uint32_t transponder_hundreds_up = 0x10074;
inline constexpr uint32_t transponder_tens_up = 0x10075;
inline constexpr uint32_t transponder_units_up = 0x10076;
inline constexpr uint32_t transponder_thousands_down = 0x10397;
inline constexpr uint32_t transponder_hundreds_down = 0x10398;
inline constexpr uint32_t transponder_tens_down = 0x10399;
inline constexpr uint32_t transponder_units_down = 0x1039a;

// ---- clocks ---------------------------------------------------------------------------
// Value: whole hours 0 to 23, whole minutes 0 to 59.
inline constexpr uint32_t set_clock_hours = 0x101fc;
inline constexpr uint32_t set_clock_minutes = 0x101fd;

// ---- autopilot ------------------------------------------------------------------------
inline constexpr uint32_t autopilot_master_toggle = 0x1002c;
inline constexpr uint32_t autopilot_linked_function_cancel = 0x102f0;
inline constexpr uint32_t autopilot_basic_mode_on = 0x10111;
inline constexpr uint32_t autopilot_basic_mode_off = 0x10119;
inline constexpr uint32_t autopilot_altitude_hold_toggle = 0x100be;
inline constexpr uint32_t autopilot_yaw_damper_on = 0x10215;
inline constexpr uint32_t autopilot_yaw_damper_off = 0x10216;
inline constexpr uint32_t autopilot_heading_hold_on = 0x1023a;
inline constexpr uint32_t autopilot_heading_hold_off = 0x1023b;
inline constexpr uint32_t autopilot_nav_hold_on = 0x10113;
inline constexpr uint32_t autopilot_nav_hold_off = 0x1011b;

// ---- engine and fuel ------------------------------------------------------------------
inline constexpr uint32_t toggle_fuel_valve = 0x103be;
// The release of the external tanks, sent in this order: 0x10355, 0x10003, then 0x10358
// twice.
inline constexpr uint32_t drop_tanks_release_1 = 0x10355;
inline constexpr uint32_t drop_tanks_release_2 = 0x10003;
inline constexpr uint32_t drop_tanks_release_3 = 0x10358;

// ---- electrical -----------------------------------------------------------------------
inline constexpr uint32_t toggle_battery_master = 0x102c1;
inline constexpr uint32_t toggle_generator = 0x1033b;

// ---- gear, brakes, flaps, trim, throttle ----------------------------------------------
inline constexpr uint32_t toggle_gear_handle = 0x10022;
inline constexpr uint32_t toggle_parking_brake = 0x100d8;
inline constexpr uint32_t flaps_up_one_step = 0x100de;
inline constexpr uint32_t flaps_down_one_step = 0x100df;
inline constexpr uint32_t pitch_trim_down_one_step = 0x10047;
inline constexpr uint32_t pitch_trim_up_one_step = 0x1004f;
inline constexpr uint32_t roll_trim_left_one_step = 0x102e4;
inline constexpr uint32_t roll_trim_right_one_step = 0x102e5;
inline constexpr uint32_t rudder_trim_left_one_step = 0x102e6;
inline constexpr uint32_t rudder_trim_right_one_step = 0x102e7;
// Value: the lever, 0 (idle) to 16384 (full).
inline constexpr uint32_t set_throttle_lever = 0x1011c;

}  // namespace key_event

#endif
