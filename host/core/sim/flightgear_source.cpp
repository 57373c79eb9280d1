// FlightGear's packets onto the aircraft's state.
#include "host/core/sim/flightgear_source.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "host/core/sim/atmosphere.h"
#include "host/core/sim/navigation.h"
#include "host/core/sim/radio_encoding.h"
#include "host/core/sim/units.h"

namespace orvex::flightgear {

namespace {

using units::ft_s_per_kt;
using units::kg_per_gallon;
using units::psi_per_bar;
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
double trim_rad(double norm) { return std::clamp(norm, -1.0, 1.0) * trim_full_rad; }
// A frequency FlightGear sends as 0 is a radio the aircraft does not have: the cockpit's
// stays.
void take_frequency(double value, double per_unit, int32_t& into) {
    if (value > 0) into = static_cast<int32_t>(std::lround(value * per_unit));
}
constexpr double m_per_nm = 1852.0;
constexpr double full_course_deviation = 127.0;
constexpr double full_glide_slope_deviation = 119.0;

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
    s.gear_extension_fraction = {unit(p[Field::nose_gear_norm]), unit(p[Field::left_gear_norm]),
                                 unit(p[Field::right_gear_norm])};
    s.flap_extension_fraction = unit(p[Field::flaps_norm]);
    const double lever = unit(p[Field::flap_lever_norm]);
    s.flap_detent = lever < first_flap_stop / 2 ? 0 : lever < (first_flap_stop + 1) / 2 ? 1 : 2;
    s.speed_brake_extension_fraction = unit(p[Field::speed_brake_norm]);
    s.speed_brake_lever_fraction = unit(p[Field::speed_brake_lever_norm]);
    s.parking_brake_fraction = unit(p[Field::parking_brake_norm]);
    s.parking_brake_set = p[Field::parking_brake_norm] >= 0.5;
    s.bus_volts = std::max(0.0, p[Field::bus_volts]);
    if (!p.radios) return;

    // FlightGear's elevator trim is positive nose down; the cockpit's pitch trim nose up.
    s.pitch_trim_rad = -trim_rad(p[Field::elevator_trim_norm]);
    s.roll_trim_rad = trim_rad(p[Field::aileron_trim_norm]);
    s.rudder_trim_rad = trim_rad(p[Field::rudder_trim_norm]);
    take_frequency(p[Field::nav1_mhz], 1000, s.nav1_khz);
    take_frequency(p[Field::nav2_mhz], 1000, s.nav2_khz);
    take_frequency(p[Field::com1_mhz], 1000, s.com1_khz);
    take_frequency(p[Field::adf_khz], 10, s.adf_tenths_khz);
    // Digits past 7 read as 7, as the panel's transponder takes them.
    s.transponder_code = radio::decimal_of_bcd(
        radio::transponder_bcd(static_cast<uint32_t>(p[Field::transponder_code])));
    if (p[Field::altimeter_hpa] > 0) s.barometer_mbar = p[Field::altimeter_hpa];
}

nav::NavIndication nav1_indication(const Packet& p) {
    nav::NavIndication nav;
    if (!p.radios || p[Field::nav1_in_range] != 1) return nav;
    nav.received = true;
    nav.localizer = p[Field::nav1_localizer] == 1;
    // FlightGear's needle is positive to the right, its glide slope's positive up (the
    // path above); the cockpit's deviations count the glide path above as negative.
    nav.course_deviation =
        std::clamp(p[Field::nav1_deflection_norm], -1.0, 1.0) * full_course_deviation;
    nav.glide_slope_received = p[Field::nav1_gs_in_range] == 1;
    if (nav.glide_slope_received) {
        nav.glide_slope_deviation =
            -std::clamp(p[Field::nav1_gs_deflection_norm], -1.0, 1.0) * full_glide_slope_deviation;
    }
    nav.to_from = p[Field::nav1_to] == 1 ? 1 : p[Field::nav1_from] == 1 ? 2 : 0;
    nav.dme_received = p[Field::nav1_dme_in_range] == 1;
    if (nav.dme_received) nav.dme_nm = std::max(0.0, p[Field::nav1_distance_m]) / m_per_nm;
    return nav;
}

nav::AdfIndication adf_indication(const Packet& p) {
    nav::AdfIndication adf;
    if (!p.radios || p[Field::adf_in_range] != 1) return adf;
    adf.received = true;
    adf.relative_bearing_deg = nav::heading_angle_deg(p[Field::adf_bearing_deg]);
    return adf;
}

namespace {

// Each held control: how it reads and is written on the state, and how near FlightGear's
// value must come to count as having taken it.
struct HeldControl {
    double (*get)(const AircraftState&);
    void (*put)(AircraftState&, double);
    double near;
};
using Held = FlightGearSource::Held;
constexpr std::array<HeldControl, static_cast<size_t>(Held::count)> held_controls{{
    {[](const AircraftState& s) { return s.gear_handle_down ? 1.0 : 0.0; },
     [](AircraftState& s, double v) { s.gear_handle_down = v > 0.5; }, 0.5},
    {[](const AircraftState& s) { return static_cast<double>(s.flap_detent); },
     [](AircraftState& s, double v) { s.flap_detent = static_cast<int>(v); }, 0.5},
    {[](const AircraftState& s) { return s.speed_brake_lever_fraction; },
     [](AircraftState& s, double v) { s.speed_brake_lever_fraction = v; }, 0.01},
    {[](const AircraftState& s) { return s.parking_brake_set ? 1.0 : 0.0; },
     [](AircraftState& s, double v) {
         s.parking_brake_set = v > 0.5;
         s.parking_brake_fraction = s.parking_brake_set ? 1.0 : 0.0;
     },
     0.5},
    {[](const AircraftState& s) { return s.throttle; },
     [](AircraftState& s, double v) { s.throttle = v; }, 0.005},
    {[](const AircraftState& s) { return s.pitch_trim_rad; },
     [](AircraftState& s, double v) { s.pitch_trim_rad = v; }, 0.0005},
    {[](const AircraftState& s) { return s.roll_trim_rad; },
     [](AircraftState& s, double v) { s.roll_trim_rad = v; }, 0.0005},
    {[](const AircraftState& s) { return s.rudder_trim_rad; },
     [](AircraftState& s, double v) { s.rudder_trim_rad = v; }, 0.0005},
    {[](const AircraftState& s) { return static_cast<double>(s.nav1_khz); },
     [](AircraftState& s, double v) { s.nav1_khz = static_cast<int32_t>(v); }, 0.5},
    {[](const AircraftState& s) { return static_cast<double>(s.nav2_khz); },
     [](AircraftState& s, double v) { s.nav2_khz = static_cast<int32_t>(v); }, 0.5},
    {[](const AircraftState& s) { return static_cast<double>(s.com1_khz); },
     [](AircraftState& s, double v) { s.com1_khz = static_cast<int32_t>(v); }, 0.5},
    {[](const AircraftState& s) { return static_cast<double>(s.adf_tenths_khz); },
     [](AircraftState& s, double v) { s.adf_tenths_khz = static_cast<int32_t>(v); }, 0.5},
    {[](const AircraftState& s) { return static_cast<double>(s.transponder_code); },
     [](AircraftState& s, double v) { s.transponder_code = static_cast<uint32_t>(v); }, 0.5},
    {[](const AircraftState& s) { return s.barometer_mbar; },
     [](AircraftState& s, double v) { s.barometer_mbar = v; }, 0.05},
}};

}  // namespace

FlightGearSource::FlightGearSource(std::unique_ptr<DatagramReceiver> receiver,
                                   std::unique_ptr<DatagramSender> sender, Clock clock)
    : receiver_(std::move(receiver)), sender_(std::move(sender)), clock_(std::move(clock)) {}

void FlightGearSource::apply_latest(AircraftModel& model) {
    if (!feed_.latest()) return;
    const Packet& packet = *feed_.latest();
    AircraftState& state = model.state();
    apply_packet(packet, state);
    if (packet.radios) model.set_receivers(nav1_indication(packet), adf_indication(packet));
    const auto now = clock_();
    for (size_t i = 0; i < holds_.size(); ++i) {
        if (!holds_[i]) continue;
        const HeldControl& control = held_controls[i];
        if (std::abs(control.get(state) - holds_[i]->value) <= control.near ||
            now >= holds_[i]->until) {
            holds_[i].reset();  // FlightGear has it (or will not take it)
        } else {
            control.put(state, holds_[i]->value);
        }
    }
}

bool FlightGearSource::glide_slope_received() const {
    return nav1_indication(feed_.latest().value_or(Packet{})).glide_slope_received;
}

void FlightGearSource::send(const InputLine& line) {
    modes_sent_ = line.modes;
    const std::string text = format_line(line);
    if (sender_->send(std::as_bytes(std::span(text.data(), text.size())))) {
        ++sent_.sent;
    } else {
        ++sent_.failed;
    }
}

void FlightGearSource::take_controls(AircraftModel& model, double /*dt_s*/) {
    drain(*receiver_, feed_, clock_());
    apply_latest(model);
}

void FlightGearSource::advance(AircraftModel& model, double dt_s, bool engine_failure_active) {
    // The systems run on FlightGear's aircraft (the gyros where it flies, the hydraulics on
    // its spools); then what FlightGear sends holds over what they made.
    model.run_systems(dt_s, engine_failure_active);
    apply_latest(model);
    if (!sender_ || !feed_.latest()) return;
    // A FlightGear that has just started (or started again) learns what the cockpit owns
    // (the course, the bugs, the autopilot); a mode the autopilot changed by itself goes
    // out as it changes.
    const AircraftState& state = model.state();
    const InputLine line = input_line(state, state, glide_slope_received());
    if (stream_told_ != feed_.counts().restarts || modes_sent_ != line.modes) {
        stream_told_ = feed_.counts().restarts;
        send(line);
    }
}

void FlightGearSource::pilot_acted(const AircraftState& state_before, AircraftModel& model) {
    const AircraftState& after = model.state();
    const bool glide_slope = glide_slope_received();
    const auto now = clock_();
    // The systems gauge's echo moves the model's speed brake control between packets (a
    // little open with the drop tanks on): the pilot's move of the lever counts from
    // FlightGear's, and any other action leaves it.
    AircraftState before = state_before;
    if (before.speed_brake_lever_fraction == after.speed_brake_lever_fraction) {
        // not this action's
    } else if (feed_.latest()) {
        const auto& held = holds_[static_cast<size_t>(Held::speed_brake)];
        before.speed_brake_lever_fraction =
            held ? held->value : unit((*feed_.latest())[Field::speed_brake_lever_norm]);
    }
    for (size_t i = 0; i < holds_.size(); ++i) {
        const HeldControl& control = held_controls[i];
        if (control.get(before) != control.get(after)) {
            holds_[i] = Hold{control.get(after), now + hold_for};
        }
    }
    if (!sender_) return;
    const InputLine line = input_line(before, after, glide_slope);
    const InputLine unchanged = input_line(before, before, glide_slope);
    if (moves_anything(line) || line.numbers != unchanged.numbers ||
        line.modes != unchanged.modes) {
        send(line);
    }
}

bool FlightGearSource::wait_for_packet(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        drain(*receiver_, feed_, clock_());
        if (feed_.latest()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !receiver_->wait(left)) {
            drain(*receiver_, feed_, clock_());
            return feed_.latest().has_value();
        }
    }
}

void FlightGearSource::take_waiting(std::chrono::milliseconds timeout) {
    if (receiver_->wait(timeout)) drain(*receiver_, feed_, clock_());
}

}  // namespace orvex::flightgear
