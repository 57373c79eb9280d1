// The standard atmosphere and the air data derived from it.
#include "host/core/sim/atmosphere.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace orvex::atmosphere {

namespace {

using units::ft_per_m;
using units::m_per_ft;

constexpr double lapse_rate_k_per_m = 0.0065;
constexpr double tropopause_m = 11000.0;
constexpr double tropopause_temperature_k = 216.65;
constexpr double tropopause_pressure_mbar = 226.32;
// Pressure falls by e over this height in the isothermal layer above the tropopause.
constexpr double isothermal_scale_height_m = 6341.62;
constexpr double pressure_exponent = 5.25588;

// The model asks for the air at one state many times in a step: the last answer of each
// function is kept (per thread) and given again when the inputs are the same to the bit,
// as the same pure arithmetic would give it.
template <class Result, size_t inputs>
struct LastAnswer {
    std::array<uint64_t, inputs> key{};
    Result result{};
    bool known = false;

    template <class Compute>
    const Result& operator()(const std::array<double, inputs>& in, Compute compute) {
        std::array<uint64_t, inputs> bits{};
        for (size_t i = 0; i < inputs; ++i) bits[i] = std::bit_cast<uint64_t>(in[i]);
        if (!known || bits != key) {
            result = compute();
            key = bits;
            known = true;
        }
        return result;
    }
};

Layer compute_standard_at(double altitude_ft) {
    const double altitude_m = altitude_ft * m_per_ft;
    Layer layer;
    if (altitude_m <= tropopause_m) {
        layer.temperature_k = sea_level_temperature_k - lapse_rate_k_per_m * altitude_m;
        layer.pressure_mbar =
            sea_level_pressure_mbar *
            std::pow(layer.temperature_k / sea_level_temperature_k, pressure_exponent);
    } else {
        layer.temperature_k = tropopause_temperature_k;
        layer.pressure_mbar = tropopause_pressure_mbar *
                              std::exp(-(altitude_m - tropopause_m) / isothermal_scale_height_m);
    }
    layer.density_kg_m3 = sea_level_density_kg_m3 *
                          (layer.pressure_mbar / sea_level_pressure_mbar) *
                          (sea_level_temperature_k / layer.temperature_k);
    layer.sound_speed_kt =
        sea_level_sound_speed_kt * std::sqrt(layer.temperature_k / sea_level_temperature_k);
    return layer;
}

}  // namespace

Layer standard_at(double altitude_ft) {
    thread_local LastAnswer<Layer, 1> last;
    return last({altitude_ft}, [altitude_ft] { return compute_standard_at(altitude_ft); });
}

namespace {

double compute_pressure_altitude_ft(double pressure_mbar) {
    const double p = std::max(pressure_mbar, 1e-6);
    if (p >= tropopause_pressure_mbar) {
        const double ratio = std::pow(p / sea_level_pressure_mbar, 1.0 / pressure_exponent);
        return (sea_level_temperature_k * (1.0 - ratio) / lapse_rate_k_per_m) * ft_per_m;
    }
    return (tropopause_m - isothermal_scale_height_m * std::log(p / tropopause_pressure_mbar)) *
           ft_per_m;
}

}  // namespace

double pressure_altitude_ft(double pressure_mbar) {
    // Asked for the static pressure and the altimeter's setting in turn: one answer kept
    // for each, the setting's standing while the static one moves.
    thread_local std::array<LastAnswer<double, 1>, 2> last;
    thread_local size_t older = 0;
    const uint64_t bits = std::bit_cast<uint64_t>(pressure_mbar);
    for (size_t i = 0; i < last.size(); ++i) {
        if (last[i].known && last[i].key[0] == bits) {
            older = 1 - i;
            return last[i].result;
        }
    }
    const size_t slot = older;
    older = 1 - slot;
    return last[slot]({pressure_mbar},
                      [pressure_mbar] { return compute_pressure_altitude_ft(pressure_mbar); });
}

double impact_pressure_mbar(double mach, double static_pressure_mbar) {
    const double m = std::max(0.0, mach);
    if (m <= 1.0) {
        return static_pressure_mbar * (std::pow(1.0 + m * m / 5.0, 3.5) - 1.0);
    }
    // Rayleigh: the total pressure behind the normal shock in front of the pitot.
    const double m2 = m * m;
    return static_pressure_mbar *
           (166.92158 * std::pow(m, 7.0) / std::pow(7.0 * m2 - 1.0, 2.5) - 1.0);
}

double calibrated_airspeed_kt(double impact_pressure_mbar) {
    const double q = std::max(0.0, impact_pressure_mbar) / sea_level_pressure_mbar;
    const double subsonic =
        sea_level_sound_speed_kt * std::sqrt(5.0 * (std::pow(q + 1.0, 2.0 / 7.0) - 1.0));
    if (subsonic <= sea_level_sound_speed_kt) return subsonic;
    // Above the speed of sound at sea level the Rayleigh formula holds; its inverse has
    // no closed form, and a few fixed-point steps converge from the subsonic guess.
    double ratio = subsonic / sea_level_sound_speed_kt;
    for (int i = 0; i < 8; ++i) {
        ratio = 0.881284 * std::sqrt((q + 1.0) * std::pow(1.0 - 1.0 / (7.0 * ratio * ratio), 2.5));
    }
    return ratio * sea_level_sound_speed_kt;
}

}  // namespace orvex::atmosphere

namespace orvex {

namespace {

AirData compute_standard_air_data(double altitude_ft, double true_airspeed_kt) {
    const atmosphere::Layer layer = atmosphere::standard_at(altitude_ft);
    AirData air;
    air.static_pressure_mbar = layer.pressure_mbar;
    air.mach = std::max(0.0, true_airspeed_kt) / layer.sound_speed_kt;
    air.indicated_airspeed_kt = atmosphere::calibrated_airspeed_kt(
        atmosphere::impact_pressure_mbar(air.mach, layer.pressure_mbar));
    return air;
}

}  // namespace

AirData standard_air_data(double altitude_ft, double true_airspeed_kt) {
    thread_local atmosphere::LastAnswer<AirData, 2> last;
    return last({altitude_ft, true_airspeed_kt}, [altitude_ft, true_airspeed_kt] {
        return compute_standard_air_data(altitude_ft, true_airspeed_kt);
    });
}

}  // namespace orvex
