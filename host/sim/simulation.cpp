// Simulation variables and the small aircraft model behind the panel services.
#include "host/sim/simulation.h"
#include "host/text/ascii.h"
#include "module/sim_numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvex {

namespace {

constexpr double sea_level_pressure_mbar = 1013.25;
constexpr double sea_level_temperature_k = 288.15;
constexpr double lapse_rate_k_per_m = 0.0065;
constexpr double tropopause_m = 11000.0;
constexpr double feet_to_m = 0.3048;
constexpr double sea_level_sound_speed_kt = 661.4788;
// The units the gauges read these in: 65536/3.2 (20480) is Mach 1; sixteenths of a millibar.
constexpr double mach_number_units_x3_2 = 65536.0;
constexpr double static_pressure_units_per_mbar = 16.0;

}  // namespace

// A number never set reads as 0.0, and reading it adds no entry.
double Simulation::module_var(int32_t number) const {
    const auto found = module_vars_.find(number);
    return found == module_vars_.end() ? 0.0 : found->second;
}

void Simulation::set_module_var(int32_t number, double value) { module_vars_[number] = value; }

// Finds the name, case included, or adds it with the value 0.0. The id is the position plus one,
// so 0 names nothing, and adding at the end leaves the ids already given out unchanged.
int32_t Simulation::check_named_variable(std::string_view name) {
    for (size_t i = 0; i < named_.size(); ++i) {
        if (named_[i].first == name) return static_cast<int32_t>(i + 1);
    }
    named_.emplace_back(std::string(name), 0.0);
    return static_cast<int32_t>(named_.size());
}

double Simulation::named_value(int32_t id) const {
    if (id < 1 || static_cast<size_t>(id) > named_.size()) return 0.0;
    return named_[static_cast<size_t>(id) - 1].second;
}

void Simulation::set_named_value(int32_t id, double value) {
    // An id that was never given out is dropped silently, as the reader above answers it with 0.0.
    if (id < 1 || static_cast<size_t>(id) > named_.size()) return;
    named_[static_cast<size_t>(id) - 1].second = value;
}

// Reading by name does not register the name; setting by name does.
double Simulation::named_value(std::string_view name) const {
    for (const auto& [key, value] : named_) {
        if (key == name) return value;
    }
    return 0.0;
}

void Simulation::set_named_value(std::string_view name, double value) {
    set_named_value(check_named_variable(name), value);
}

// Reader and setter both upper-case the name, so case does not matter here. The unit is ignored:
// the value comes back in whatever unit it was stored.
double Simulation::a_var(std::string_view name, std::string_view /*unit*/) const {
    const auto found = a_vars_.find(ascii_upper(name));
    return found == a_vars_.end() ? 0.0 : found->second;
}

void Simulation::set_a_var(std::string_view name, double value) { a_vars_[ascii_upper(name)] = value; }

std::optional<WindowAction> window_action_of(uint32_t event_id) {
    switch (event_id) {
        case key_event::panel_window_toggle: return WindowAction::toggle;
        case key_event::panel_window_open: return WindowAction::open;
        case key_event::panel_window_close: return WindowAction::close;
        case key_event::panel_view_reset: return WindowAction::view_reset;
        case key_event::panel_view_next: return WindowAction::view_next;
        case key_event::panel_view_previous: return WindowAction::view_previous;
        default: return std::nullopt;
    }
}

void Simulation::send_key_event(uint32_t id, uint32_t value) {
    // Recorded before anything is decided, so the event is kept even when the model is off.
    key_events_.push({id, value});
    // Windows are the panel's, not the aircraft model's: they follow with the model off too.
    if (const auto action = window_action_of(id)) {
        if (window_handler_) window_handler_(*action, value);
        // A window event stops here, handler or not, so it never lands among the ignored ids.
        return;
    }
    if (running_) apply_event({id, value});
}

// This direct call is recorded apart from the key events, but reaches the same handler, with the
// window id as the value.
void Simulation::toggle_window(uint32_t window_id) {
    window_calls_.push({WindowCommand::toggle, window_id});
    if (window_handler_) window_handler_(WindowAction::toggle, window_id);
}

void Simulation::set_failure(int32_t key, bool active) {
    if (active) {
        failures_.insert(key);
    } else {
        failures_.erase(key);
    }
}

void Simulation::apply_event(const KeyEvent& event) {
    // No event has an effect on the model yet; each id is kept once, so a caller can see
    // what was sent to no avail without the list growing with every update.
    if (std::find(ignored_.begin(), ignored_.end(), event.id) == ignored_.end()) {
        ignored_.push_back(event.id);
    }
}

void Simulation::step(double /*dt_s*/) {
    // While stopped, the module variables keep their last values.
    if (!running_) return;
    drive_air_data();
}

void Simulation::drive_air_data() {
    // Since a_var converts nothing, the altitude must have been stored in feet and the speed in
    // knots. If neither was set, both read 0: sea level, at rest.
    const AirData air = standard_air_data(a_var("PLANE ALTITUDE", "feet"),
                                          a_var("AIRSPEED TRUE", "knots"));
    set_module_var(module_var::indicated_airspeed_kt, air.indicated_airspeed_kt);
    // Mach 0.5 is stored as 10240.
    set_module_var(module_var::mach_number_x20480, air.mach * mach_number_units_x3_2 / 3.2);
    set_module_var(module_var::ambient_static_pressure_mbar_x16,
                   air.static_pressure_mbar * static_pressure_units_per_mbar);
}

// Temperature and pressure come from the altitude, then Mach from the true airspeed and the local
// speed of sound, then indicated airspeed from Mach and pressure.
AirData standard_air_data(double altitude_ft, double true_airspeed_kt) {
    const double altitude_m = altitude_ft * feet_to_m;
    double temperature_k = 0;
    double pressure_mbar = 0;
    if (altitude_m <= tropopause_m) {
        temperature_k = sea_level_temperature_k - lapse_rate_k_per_m * altitude_m;
        pressure_mbar =
            sea_level_pressure_mbar * std::pow(temperature_k / sea_level_temperature_k, 5.25588);
    } else {
        // The layer below reaches this same temperature at its top (288.15 - 0.0065 x 11000 =
        // 216.65), so nothing jumps at the boundary. The pressure constant must likewise match the
        // lower formula at 11000 m.
        temperature_k = 216.65;
        const double tropopause_mbar = 226.32;
        pressure_mbar = tropopause_mbar * std::exp(-(altitude_m - tropopause_m) / 6341.62);
    }
    AirData air;
    air.static_pressure_mbar = pressure_mbar;
    const double sound_speed_kt =
        sea_level_sound_speed_kt * std::sqrt(temperature_k / sea_level_temperature_k);
    // A negative airspeed counts as zero. At 11000 m sound travels at about 574 kt, so 459 kt is
    // Mach 0.8.
    air.mach = std::max(0.0, true_airspeed_kt) / sound_speed_kt;
    // Indicated airspeed: the subsonic impact-pressure relation at sea-level density.
    const double impact_ratio = std::pow(1.0 + air.mach * air.mach / 5.0, 3.5) - 1.0;
    // Rescales the impact pressure from the local static pressure to the sea-level one. Mach 0.8
    // at 11000 m gives a ratio of about 0.524 and q of about 0.117, which the next step turns into
    // about 265 kt. At sea level the factor is 1, and indicated equals true airspeed.
    const double q = impact_ratio * pressure_mbar / sea_level_pressure_mbar;
    air.indicated_airspeed_kt =
        sea_level_sound_speed_kt * std::sqrt(5.0 * (std::pow(q + 1.0, 2.0 / 7.0) - 1.0));
    return air;
}

}  // namespace orvex
