// FlightGear's packets onto the aircraft's state.
#include "host/sim/flightgear_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "host/sim/atmosphere.h"
#include "host/sim/navigation.h"

namespace orvex::flightgear {

namespace {

// The model's units: extensions 0 to 16384, the speed brake to 16383, the parking brake
// to 32767; fuel of 6.7 lb the US gallon, as the cockpit's gauges count it.
constexpr double full_extension = 16384.0;
constexpr double speed_brake_full = 16383.0;
constexpr double parking_brake_full = 32767.0;
constexpr double kg_per_gallon = 6.7 * 0.4536;
constexpr double psi_per_bar = 14.5038;
constexpr double ft_s_per_kt = 6076.12 / 3600.0;
// The model's flap lever stops at none, a third (15 of 45 degrees) and full: FlightGear's
// lever takes the nearest.
constexpr double first_flap_stop = 1.0 / 3.0;
// Spool speeds beyond any gauge's dial.
constexpr double max_spool_pct = 150.0;

// The tanks FlightGear's tanks 0 to 5 fill, in the protocol's order (README).
constexpr std::array<TankId, tank_count> tank_of{TankId::fuselage_1, TankId::fuselage_2,
                                                TankId::wing_1,     TankId::wing_2,
                                                TankId::external_1, TankId::external_2};

double unit(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

void apply_packet(const Packet& p, AircraftState& s) {
    s.position = {p[Field::latitude_deg], p[Field::longitude_deg]};
    s.altitude_ft = p[Field::altitude_ft];
    s.pitch_deg = p[Field::pitch_deg];
    s.bank_deg = p[Field::roll_deg];
    s.heading_true_deg =
        nav::heading_angle_deg(p[Field::heading_magnetic_deg] + nav::magnetic_variation_deg);
    const double mach = std::max(0.0, p[Field::mach]);
    s.true_airspeed_kt = mach * atmosphere::standard_at(s.altitude_ft).sound_speed_kt;
    s.vertical_speed_ft_min = p[Field::vertical_speed_ft_s] * 60.0;
    const double speed_ft_s = s.true_airspeed_kt * ft_s_per_kt;
    s.flight_path_deg = speed_ft_s > 1.0 ? std::atan2(p[Field::vertical_speed_ft_s], speed_ft_s) *
                                               180.0 / std::numbers::pi
                                         : 0.0;
    s.load_factor_g = p[Field::load_factor_g];
    s.turn_rate_deg_s = p[Field::turn_rate_deg_s];
    s.roll_rate_deg_s = p[Field::roll_rate_deg_s];
    s.on_ground = p[Field::nose_on_ground] == 1 || p[Field::left_on_ground] == 1 ||
                  p[Field::right_on_ground] == 1;

    s.throttle = unit(p[Field::throttle]);
    s.n1_pct = std::clamp(p[Field::n1_pct], 0.0, max_spool_pct);
    s.n2_pct = std::clamp(p[Field::n2_pct], 0.0, max_spool_pct);
    s.egt_c = (p[Field::egt_degf] - 32.0) * 5.0 / 9.0;
    s.oil_bar = std::max(0.0, p[Field::oil_pressure_psi]) / psi_per_bar;
    s.fuel_flow_kg_s = std::max(0.0, p[Field::fuel_flow_gal_h]) * kg_per_gallon / 3600.0;
    for (size_t i = 0; i < tank_count; ++i) {
        Tank& tank = s.tanks[static_cast<size_t>(tank_of[i])];
        tank.capacity_gal = std::max(0.0, p.tank_capacity_gal(i));
        tank.quantity_gal = std::clamp(p.tank_gal(i), 0.0, tank.capacity_gal);
    }

    s.gear_handle_down = p[Field::gear_down] == 1;
    s.gear_extension = {unit(p[Field::nose_gear_norm]) * full_extension,
                        unit(p[Field::left_gear_norm]) * full_extension,
                        unit(p[Field::right_gear_norm]) * full_extension};
    s.flap_position = unit(p[Field::flaps_norm]) * full_extension;
    const double lever = unit(p[Field::flap_lever_norm]);
    s.flap_detent = lever < first_flap_stop / 2 ? 0 : lever < (first_flap_stop + 1) / 2 ? 1 : 2;
    s.speed_brake_position = unit(p[Field::speed_brake_norm]) * speed_brake_full;
    s.speed_brake_control = unit(p[Field::speed_brake_lever_norm]) * speed_brake_full;
    s.parking_brake = unit(p[Field::parking_brake_norm]) * parking_brake_full;
    s.parking_brake_set = p[Field::parking_brake_norm] >= 0.5;
    s.bus_volts = std::max(0.0, p[Field::bus_volts]);
}

FlightGearSource::FlightGearSource(std::unique_ptr<DatagramReceiver> receiver)
    : receiver_(std::move(receiver)) {}

void FlightGearSource::take_controls(AircraftModel& model, double /*dt_s*/) {
    drain(*receiver_, feed_);
    if (feed_.latest()) apply_packet(*feed_.latest(), model.state());
}

void FlightGearSource::advance(AircraftModel& model, double dt_s, bool engine_failure_active) {
    // The systems run on FlightGear's aircraft (the gyros and receivers where it flies, the
    // hydraulics on its spools); then what FlightGear sends holds over what they made.
    model.run_systems(dt_s, engine_failure_active);
    if (feed_.latest()) apply_packet(*feed_.latest(), model.state());
}

bool FlightGearSource::wait_for_packet(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        drain(*receiver_, feed_);
        if (feed_.latest()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !receiver_->wait(left)) {
            drain(*receiver_, feed_);
            return feed_.latest().has_value();
        }
    }
}

void FlightGearSource::take_waiting(std::chrono::milliseconds timeout) {
    if (receiver_->wait(timeout)) drain(*receiver_, feed_);
}

}  // namespace orvex::flightgear
