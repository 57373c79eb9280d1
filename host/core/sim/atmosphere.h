// The standard atmosphere and the air data an aircraft's pitot-static system derives from
// it: static pressure, temperature, density, speed of sound, Mach, impact pressure and
// calibrated airspeed (subsonic and, through the Rayleigh pitot formula, supersonic).
#pragma once

#include "host/core/sim/units.h"

namespace orvex::atmosphere {

inline constexpr double sea_level_pressure_mbar = 1013.25;
inline constexpr double sea_level_temperature_k = 288.15;
inline constexpr double sea_level_density_kg_m3 = 1.225;
// The standard atmosphere's, which the model's Mach numbers follow. The calibrated-airspeed
// gauge's relations count 661.48 kt, their own calibration (the two agree within 0.1 kt:
// tests/unit/pitot_agreement_test.cpp).
inline constexpr double sea_level_sound_speed_kt = 661.4788;
inline constexpr double tropopause_ft = 36089.24;

struct Layer {
    double temperature_k = 0;
    double pressure_mbar = 0;
    double density_kg_m3 = 0;
    double sound_speed_kt = 0;
};

// The standard atmosphere at a geopotential altitude (up to 65617 ft; above, the
// isothermal layer carries on).
[[nodiscard]] Layer standard_at(double altitude_ft);
// The altitude at which the standard atmosphere has this static pressure.
[[nodiscard]] double pressure_altitude_ft(double pressure_mbar);
// The pitot's impact pressure at a Mach number: isentropic below Mach 1, behind the
// normal shock above.
[[nodiscard]] double impact_pressure_mbar(double mach, double static_pressure_mbar);
// The calibrated airspeed that gives this impact pressure at sea level.
[[nodiscard]] double calibrated_airspeed_kt(double impact_pressure_mbar);

}  // namespace orvex::atmosphere

namespace orvex {

// Standard-atmosphere air data, as the model derives them.
struct AirData {
    double static_pressure_mbar = 0;
    double mach = 0;
    double indicated_airspeed_kt = 0;
};
[[nodiscard]] AirData standard_air_data(double altitude_ft, double true_airspeed_kt);

}  // namespace orvex
