// The built-in flight's pilot and the built-in source that flies with it.
#include "host/core/sim/builtin_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/core/sim/navigation.h"
#include "host/core/sim/sim_source.h"
#include "host/core/sim/units.h"

namespace orvex {

namespace {

// Flies an endless circuit by stepping through phases. In each step BuiltinPilot::fly adds the
// step to the phase clock, builds a PilotHands around the model and passes it to the current
// phase's method, which sets controls and commanded path and bank and calls enter once its exit
// condition holds. A newly entered phase acts from the following step. The phase, its clock and
// the throttle integral last between steps; PilotHands does not. BuiltinFlight joins this to the
// source interface: take_controls runs the pilot, advance moves the airframe and then its systems.
constexpr double cruise_altitude_ft = 36000.0;
constexpr double approach_altitude_ft = 3000.0;
constexpr double dash_heading_true_deg = 250.0;
constexpr double dash_mach = 1.6;
constexpr double dash_longest_s = 200.0;
constexpr double climb_ias_kt = 420.0;
constexpr double climb_mach = 0.9;
// Where the approach starts: on the runway's extended centre line, this far out.
constexpr double approach_fix_nm = 20.0;
// A phase that has lasted this long has gone wrong (a pilot's hand, a failure): the
// flight starts again from the runway.
constexpr double longest_phase_s = 900.0;
constexpr double flare_height_ft = 35.0;
constexpr double stopped_hold_s = 15.0;

// Adding 180 degrees to the runway heading points back out from the threshold, so flying from the
// fix to the threshold means flying the runway heading.
nav::GeoPoint approach_fix() {
    return nav::destination(nav::runway_threshold, nav::runway_heading_true_deg + 180.0,
                            approach_fix_nm);
}

// The heading that brings the aircraft onto the runway's centre line and keeps it there.
double localizer_heading(const AircraftState& s) {
    const nav::GeoPoint antenna = nav::home_ils().position;
    // Positive when the antenna bears right of the runway heading, which puts the aircraft left of
    // the centre line.
    const double off =
        nav::signed_angle_deg(nav::bearing_deg(s.position, antenna) - nav::runway_heading_true_deg);
    // Four degrees of correction for each degree off, at most 45: with the antenna 2 degrees to
    // the right it steers 8 degrees right of the runway heading, and from 11.25 degrees on the
    // correction stays at 45. It shrinks to nothing as the centre line is reached.
    return nav::runway_heading_true_deg + std::clamp(off * 4.0, -45.0, 45.0);
}

// The angle above the glide slope's antenna, degrees.
double glide_path_angle_deg(const AircraftState& s) {
    const double distance_ft =
        nav::distance_nm(s.position, nav::home_ils().glide_slope_position) * units::ft_per_nm;
    // 1000 ft above the field at 19081 ft from the antenna gives about 3 degrees. The floor of one
    // foot on the distance keeps the result under 90 degrees right over the antenna.
    return std::atan2(s.altitude_ft - nav::field_elevation_ft, std::max(distance_ft, 1.0)) * 180.0 /
           std::numbers::pi;
}

}  // namespace

// The pilot's hands for one step: each control is set only when nobody has taken it over.
class PilotHands {
public:
    // Keeps references to the model, its state and the pilot's integral, so it must not outlive
    // the call to fly. The airspeed and height are copies taken here and do not follow later
    // changes to the model.
    PilotHands(AircraftModel& flown, double step_s, double& throttle_integral)
        : model(flown),
          s(flown.state()),
          dt_s(step_s),
          ias(flown.indicated_airspeed_kt()),
          height(flown.height_above_field_ft()),
          throttle_integral_(throttle_integral) {}

    void throttle(double value) {
        if (!model.taken_over(Control::throttle)) s.throttle = std::clamp(value, 0.0, 1.0);
    }
    void gear(bool down) {
        // The handle may go down at any time but is not raised while the aircraft is on the
        // ground.
        if (!model.taken_over(Control::gear) && !(s.on_ground && !down)) s.gear_handle_down = down;
    }
    void flaps(int detent) {
        if (!model.taken_over(Control::flaps)) s.flap_detent = detent;
    }
    void speed_brake(bool out) {
        if (!model.taken_over(Control::speed_brake)) s.speed_brake_lever_fraction = out ? 1.0 : 0.0;
    }
    void parking_brake(bool set) {
        if (!model.taken_over(Control::parking_brake)) s.parking_brake_set = set;
    }
    void tune_nav1(const nav::Station& station, double course_mag_deg) {
        if (model.taken_over(Control::nav1)) return;
        s.nav1_khz = station.frequency;
        s.nav1_course_deg = course_mag_deg;
    }
    // The throttle that holds a speed: proportional and integral, dry thrust only.
    void hold_speed(double target_kt) {
        // The integral gains 0.004 per knot of error per second and is kept within 0 to 0.85, so a
        // long spell off speed cannot wind it up without bound.
        throttle_integral_ =
            std::clamp(throttle_integral_ + (target_kt - ias) * 0.004 * dt_s, 0.0, 0.85);
        // With the integral at 0.5, a target of 165 and 160 kt flown, the proportional part adds 5
        // * 0.03 = 0.15, for a throttle near 0.65.
        throttle(std::clamp(throttle_integral_ + (target_kt - ias) * 0.03, 0.0, 0.88));
    }
    // The climb angle that keeps a speed with the thrust there is.
    [[nodiscard]] double climb_for_speed(double target_kt, double lowest_deg,
                                         double highest_deg) const {
        // Works from the present path angle: at 5 degrees and 10 kt too fast it asks for 5.8,
        // trading the extra speed for climb, and when slow it lowers the path. On speed, the angle
        // stays as it is.
        return std::clamp(s.flight_path_deg + (ias - target_kt) * 0.08, lowest_deg, highest_deg);
    }
    // In the cruise the autopilot flies, on the heading marker and the altitude it holds.
    void autopilot(bool engaged) {
        if (model.taken_over(Control::autopilot)) return;
        Autopilot& ap = s.autopilot;
        // The altitude is captured just on the step that engages the autopilot, to the nearest
        // hundred feet (35960 becomes 36000). Later calls find the master on and leave it, so the
        // held altitude does not drift with the aircraft; this test must come before master is
        // set.
        if (engaged && !ap.master)
            ap.held_altitude_ft = std::round(model.indicated_altitude_ft() / 100.0) * 100.0;
        ap.master = ap.heading_hold = ap.altitude_hold = engaged;
        ap.basic = ap.nav_hold = false;
    }
    void steer(double heading_true_deg, double bank_limit_deg) {
        // The bank is commanded even when somebody has taken the heading marker; only the marker's
        // own setting is left to them.
        s.commanded_bank_deg = model.bank_to_heading(heading_true_deg, bank_limit_deg);
        if (!model.taken_over(Control::heading_marker)) {
            s.heading_marker_deg =
                std::round(nav::heading_angle_deg(heading_true_deg - nav::magnetic_variation_deg));
            // Rounding can turn 359.6 into 360, which has to read as 0.
            if (s.heading_marker_deg >= 360) s.heading_marker_deg = 0;
        }
    }

    AircraftModel& model;
    AircraftState& s;
    const double dt_s;
    const double ias;     // as the step began
    const double height;  // above the field, as the step began

private:
    double& throttle_integral_;
};

// Every phase change goes through here so that the clock restarts with it. The throttle integral
// carries over; phases that need another starting value set it themselves.
void BuiltinPilot::enter(FlightPhase phase) {
    phase_ = phase;
    phase_time_s_ = 0;
}

void BuiltinPilot::fly(AircraftModel& model, double dt_s) {
    phase_time_s_ += dt_s;
    PilotHands hands(model, dt_s, throttle_integral_);
    // The dash is left out because it has its own, shorter time limit. After this reset the
    // airspeed and height in hands are still those from before it, so line_up, which runs next,
    // must not rely on them.
    if (phase_time_s_ > longest_phase_s && phase_ != FlightPhase::dash) {
        model.reset_to_runway();
        enter(FlightPhase::lined_up);
    }
    switch (phase_) {
        case FlightPhase::lined_up: return line_up(hands);
        case FlightPhase::takeoff_roll: return roll_for_takeoff(hands);
        case FlightPhase::initial_climb: return climb_out(hands);
        case FlightPhase::climb: return climb(hands);
        case FlightPhase::dash: return dash(hands);
        case FlightPhase::turn_back: return turn_back(hands);
        case FlightPhase::descent: return descend(hands);
        case FlightPhase::intermediate: return intercept(hands);
        case FlightPhase::final_approach: return approach(hands);
        case FlightPhase::flare: return flare(hands);
        case FlightPhase::rollout: return roll_out(hands);
        case FlightPhase::stopped: return stand(hands);
    }
}

void BuiltinPilot::line_up(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.parking_brake(true);
    hands.flaps(1);
    hands.gear(true);
    hands.speed_brake(false);
    s.wheel_brake = 0;
    s.rotate = false;
    hands.tune_nav1(nav::home_vor(), 320.0);
    // Idle for the first 3 s, then full throttle against the parking brake until it is released at
    // 8 s.
    hands.throttle(phase_time_s_ < 3.0 ? 0.0 : 1.0);
    if (phase_time_s_ >= 8.0) {
        hands.parking_brake(false);
        enter(FlightPhase::takeoff_roll);
    }
}

void BuiltinPilot::roll_for_takeoff(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.throttle(1.0);
    hands.parking_brake(false);
    s.rotate = true;
    s.commanded_bank_deg = 0;
    s.commanded_flight_path_deg = 10.0;
    // Leaving the ground is the sole way on. If a hand on the brake or throttle prevents it, the
    // time limit in fly starts the flight again.
    if (!s.on_ground) enter(FlightPhase::initial_climb);
}

void BuiltinPilot::climb_out(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.throttle(1.0);
    s.commanded_flight_path_deg = 10.0;
    s.commanded_bank_deg = 0;
    // Gear and flaps wait on separate conditions, and height alone ends the phase; climb sets both
    // up again, so whatever is still out at 1500 ft comes in there.
    if (hands.height > 300.0) hands.gear(false);
    if (hands.ias > 230.0) hands.flaps(0);
    if (hands.height > 1500.0) enter(FlightPhase::climb);
}

void BuiltinPilot::climb(PilotHands& hands) {
    AircraftState& s = hands.s;
    AircraftModel& model = hands.model;
    hands.throttle(1.0);
    hands.gear(false);
    hands.flaps(0);
    // Above Mach 0.9 the airspeed target is scaled down by the Mach ratio: at Mach 1.0 and 400 kt
    // it becomes 360, so the climb steepens until the Mach number falls back.
    const double target_kt =
        model.mach() > climb_mach ? hands.ias * climb_mach / model.mach() : climb_ias_kt;
    // The lower angle wins, so the speed rule shapes the climb until the level-off at cruise
    // altitude asks for less.
    s.commanded_flight_path_deg =
        std::min(hands.climb_for_speed(target_kt, 2.0, 25.0),
                 model.flight_path_to_altitude(cruise_altitude_ft, 30000.0));
    hands.steer(hands.height > 3000.0 ? dash_heading_true_deg : nav::runway_heading_true_deg, 35.0);
    // Needs both the height and a small vertical speed, so a fast climb through 35500 ft does not
    // count as level.
    if (s.altitude_ft > cruise_altitude_ft - 500.0 && std::abs(s.vertical_speed_ft_min) < 1000.0) {
        enter(FlightPhase::dash);
    }
}

void BuiltinPilot::dash(PilotHands& hands) {
    AircraftModel& model = hands.model;
    hands.throttle(1.0);
    // Engaging fixes the held altitude, so the wait gives the level-off ten more seconds to settle
    // first.
    if (phase_time_s_ > 10.0) hands.autopilot(true);
    hands.s.commanded_flight_path_deg = model.flight_path_to_altitude(cruise_altitude_ft, 3000.0);
    hands.steer(dash_heading_true_deg, 35.0);
    // The time limit ends the dash even if the aircraft cannot reach the Mach number, for instance
    // with its throttle taken over.
    if (model.mach() >= dash_mach || phase_time_s_ > dash_longest_s) {
        throttle_integral_ = 0.7;
        enter(FlightPhase::turn_back);
    }
}

void BuiltinPilot::turn_back(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.autopilot(false);
    hands.throttle(0.7);
    s.commanded_flight_path_deg = hands.model.flight_path_to_altitude(cruise_altitude_ft, 3000.0);
    const double to_fix = nav::bearing_deg(s.position, approach_fix());
    hands.steer(to_fix, 55.0);
    // The difference is taken as a signed angle so that a bearing of 2 and a heading of 358 count
    // as 4 degrees apart, not 356.
    if (phase_time_s_ > 5.0 && std::abs(nav::signed_angle_deg(to_fix - s.heading_true_deg)) < 5.0) {
        enter(FlightPhase::descent);
    }
}

void BuiltinPilot::descend(PilotHands& hands) {
    AircraftState& s = hands.s;
    AircraftModel& model = hands.model;
    const double target_kt = 330.0;
    const bool fast = hands.ias > target_kt + 15.0 || model.mach() > 0.95;
    // Above 5500 ft the throttle is idle and the integral is pinned at 0.3, so hold_speed starts
    // from that value when it takes over lower down.
    if (s.altitude_ft > approach_altitude_ft + 2500.0) {
        hands.throttle(0.0);
        throttle_integral_ = 0.3;
    } else {
        hands.hold_speed(280.0);
    }
    // Out all the way above 12000 ft, and below that just while too fast: over 345 kt or Mach
    // 0.95.
    hands.speed_brake(fast || s.altitude_ft > 12000.0);
    // The shallower angle wins: if speed asks for -12 and levelling at the approach altitude for
    // -4, the aircraft descends at -4.
    s.commanded_flight_path_deg =
        std::max(std::min(hands.climb_for_speed(target_kt, -12.0, 0.0), 0.0),
                 model.flight_path_to_altitude(approach_altitude_ft, 8000.0));
    hands.steer(nav::bearing_deg(s.position, approach_fix()), 35.0);
    if (nav::distance_nm(s.position, approach_fix()) < 3.0) {
        hands.speed_brake(false);
        hands.tune_nav1(nav::home_ils(), nav::home_ils().course_mag_deg);
        enter(FlightPhase::intermediate);
    }
}

void BuiltinPilot::intercept(PilotHands& hands) {
    AircraftState& s = hands.s;
    const double ias = hands.ias;
    hands.tune_nav1(nav::home_ils(), nav::home_ils().course_mag_deg);
    hands.speed_brake(ias > 260.0);
    const double to_threshold = nav::distance_nm(s.position, nav::runway_threshold);
    hands.flaps(ias < 230.0 ? 1 : 0);
    if (to_threshold < 9.0) hands.gear(true);
    // Comes after the call above on purpose of order: both may run in one step and the last
    // setting stands.
    if (to_threshold < 7.0 && ias < 200.0) hands.flaps(2);
    // Slowing to 165 kt from 9 nm is what brings the speed under the 200 kt that the second flap
    // detent waits for.
    hands.hold_speed(to_threshold < 9.0 ? 165.0 : 210.0);
    s.commanded_flight_path_deg = hands.model.flight_path_to_altitude(approach_altitude_ft, 3000.0);
    hands.steer(localizer_heading(s), 30.0);
    // Onto the glide path as it comes down to the aircraft from above, or, arriving high,
    // once close enough to descend onto it.
    const double path_deg = glide_path_angle_deg(s);
    // The 12 nm bound stops a high arrival from starting down too early: 6000 ft above the field
    // at 17 nm is already about 3.3 degrees.
    if ((path_deg >= 2.9 && to_threshold < 12.0) || to_threshold < 7.0) {
        enter(FlightPhase::final_approach);
    }
}

void BuiltinPilot::approach(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.gear(true);
    hands.flaps(2);
    hands.speed_brake(false);
    hands.hold_speed(155.0);
    const double error_deg = glide_path_angle_deg(s) - 3.0;
    // Each degree off the 3 degree path changes the descent by three: at 3.4 degrees, too high, it
    // commands -4.2; at 2.5, too low, -1.5. The upper limit of 0 means it levels off to meet the
    // path and does not climb.
    s.commanded_flight_path_deg = std::clamp(-3.0 - error_deg * 3.0, -6.0, 0.0);
    hands.steer(localizer_heading(s), 15.0);
    if (hands.height < flare_height_ft) enter(FlightPhase::flare);
}

void BuiltinPilot::flare(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.throttle(0.0);
    // Keeps a slight descent so that the aircraft still reaches the ground, which is what ends
    // this phase.
    s.commanded_flight_path_deg = -0.8;
    s.commanded_bank_deg = 0;
    if (s.on_ground) enter(FlightPhase::rollout);
}

void BuiltinPilot::roll_out(PilotHands& hands) {
    AircraftState& s = hands.s;
    hands.throttle(0.0);
    hands.speed_brake(true);
    s.rotate = false;
    // Light braking above 130 kt, firm braking below it.
    s.wheel_brake = hands.ias < 130.0 ? 0.8 : 0.3;
    if (s.true_airspeed_kt < 0.5) enter(FlightPhase::stopped);
}

void BuiltinPilot::stand(PilotHands& hands) {
    hands.throttle(0.0);
    // The parking brake is set in the same step that lets go of the wheel brakes, so the aircraft
    // stays held.
    hands.parking_brake(true);
    hands.speed_brake(false);
    hands.s.wheel_brake = 0;
    if (phase_time_s_ > 3.0) hands.flaps(0);
    if (phase_time_s_ > stopped_hold_s) {
        hands.model.reset_to_runway();
        // Clears what hold_speed built up on the approach, so the next circuit starts from zero as
        // the first did.
        throttle_integral_ = 0;
        enter(FlightPhase::lined_up);
    }
}

namespace {

class BuiltinFlight final : public SimSource {
public:
    void take_controls(AircraftModel& model, double dt_s) override { pilot_.fly(model, dt_s); }
    void advance(AircraftModel& model, double dt_s, bool engine_failure_active) override {
        // The airframe moves first, so the systems run on the state it has just reached.
        model.fly(dt_s);
        model.run_systems(dt_s, engine_failure_active);
    }
    [[nodiscard]] std::string_view name() const override { return "builtin"; }

private:
    BuiltinPilot pilot_;
};

}  // namespace

std::unique_ptr<SimSource> make_builtin_flight() { return std::make_unique<BuiltinFlight>(); }

}  // namespace orvex
