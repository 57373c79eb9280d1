// The aircraft: one consistent state of a single-engine military jet (position, attitude,
// speeds, engine, fuel, electrical and hydraulic systems, gear, flaps, trims, brakes,
// radios, autopilot, clocks), the key events that act on it, the physics that move it,
// and every module variable and A: variable the cockpit reads, derived from the state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "host/core/sim/atmosphere.h"
#include "host/core/sim/navigation.h"

namespace orvex {

// What a pilot's click can take over from the built-in flight.
enum class Control : uint32_t {
    throttle,
    gear,
    flaps,
    parking_brake,
    speed_brake,  // its lever, as the pilot moves it (the speed brake key, an axis)
    nav1,         // its frequency and course
    heading_marker,
    autopilot,  // its main switch and mode switches
    count
};

// The autopilot's modes, as the panel sees them.
struct Autopilot {
    bool master = false;
    bool basic = false;
    bool nav_hold = false;
    bool heading_hold = false;
    bool altitude_hold = false;
    bool yaw_damper = false;
    double held_altitude_ft = 0;
    double linked_function = 0;
};

// One fuel tank, in US gallons.
struct Tank {
    double capacity_gal = 0;
    double quantity_gal = 0;
};

enum class TankId { external_1, external_2, fuselage_1, fuselage_2, wing_1, wing_2, count };

struct AircraftState {
    // ---- where and how it flies -------------------------------------------------------
    nav::GeoPoint position = nav::runway_threshold;
    double altitude_ft = nav::field_elevation_ft;
    double heading_true_deg = nav::runway_heading_true_deg;
    double true_airspeed_kt = 0;
    double flight_path_deg = 0;  // climb angle of the velocity
    double pitch_deg = 0;        // nose up positive
    double bank_deg = 0;         // right wing down positive
    double roll_rate_deg_s = 0;
    double turn_rate_deg_s = 0;  // right positive
    double load_factor_g = 1;
    double vertical_speed_ft_min = 0;
    bool on_ground = true;
    double mass_kg = 0;
    double gyro_drift_deg = 0;
    double standby_compass_deg = 0;
    // ---- commands the pilot (built-in or autopilot) gives the airframe ----------------
    double commanded_bank_deg = 0;
    double commanded_flight_path_deg = 0;
    double wheel_brake = 0;  // 0 to 1
    bool rotate = false;     // lift the nose wheel once fast enough
    // ---- engine -------------------------------------------------------------------------
    double throttle = 0;  // 0 idle to 1 full (afterburner from 0.9)
    bool fuel_valve_open = true;
    bool engine_failed = false;
    bool engine_fire = false;
    double n1_pct = 0;
    double n2_pct = 0;
    double afterburner = 0;  // 0 to 1, lights and dies with a short lag
    double egt_c = 0;
    double itt_c = 0;
    double oil_bar = 0;
    double fuel_bar = 0;
    double fuel_flow_kg_s = 0;
    double thrust_n = 0;
    std::array<Tank, static_cast<size_t>(TankId::count)> tanks{};
    // ---- electrical and hydraulic -----------------------------------------------------
    bool battery_switch = true;
    bool generator_switch = true;
    bool generator_failed = false;
    double battery_charge = 1.0;  // 0 to 1
    double bus_volts = 0;
    double generator_volts = 0;
    double battery_amps = 0;  // charging positive
    double hydraulic_bar = 0;
    // ---- gear, flaps, brakes, trims, canopy -------------------------------------------
    bool gear_handle_down = true;
    // Travels as fractions: 0 retracted (released) to 1 fully out (set).
    std::array<double, 3> gear_extension_fraction{1, 1, 1};  // nose, left, right
    int flap_detent = 0;                                     // 0, 1 (15 degrees), 2 (full)
    double flap_extension_fraction = 0;
    double speed_brake_lever_fraction = 0;
    double speed_brake_extension_fraction = 0;
    double parking_brake_fraction = 1;
    bool parking_brake_set = true;
    double pitch_trim_rad = 0;
    double roll_trim_rad = 0;
    double rudder_trim_rad = 0;
    double canopy_open_pct = 0;
    // ---- radios and navigation --------------------------------------------------------
    int32_t nav1_khz = 113600;
    int32_t nav2_khz = 110300;
    int32_t com1_khz = 121500;
    int32_t adf_tenths_khz = 3440;
    uint32_t transponder_code = 7000;  // its four octal digits as written
    double nav1_course_deg = 320;
    double heading_marker_deg = 142;
    double adf_card_deg = 0;
    double barometer_mbar = atmosphere::sea_level_pressure_mbar;
    bool nav1_ident = false;
    bool nav2_ident = false;
    bool adf_ident = false;
    Autopilot autopilot;
    // ---- clocks ---------------------------------------------------------------------------
    double time_of_day_s = 10 * 3600.0;
    double elapsed_s = 0;
};

// The sink the derived variables go to: module variables by number, A: variables by their
// upper-case name with the index as written.
struct VariableSink {
    std::function<void(int32_t number, double value)> module_var;
    std::function<void(std::string_view name, double value)> a_var;
    // Where module variables below its size live, written in place without a call
    // through module_var (empty: every one goes through it).
    std::span<double> module_table;
    void put_module_var(int32_t number, double value) const {
        if (number >= 0 && static_cast<size_t>(number) < module_table.size()) {
            module_table[static_cast<size_t>(number)] = value;
        } else {
            module_var(number, value);
        }
    }
    [[nodiscard]] auto module_putter() const {
        return [this](int32_t number, double value) { put_module_var(number, value); };
    }
    // Altitudes in metres rather than feet (the panel's unit system says so).
    bool altitudes_in_metres = false;
};

class AircraftModel {
public:
    AircraftModel();

    [[nodiscard]] AircraftState& state() { return state_; }
    [[nodiscard]] const AircraftState& state() const { return state_; }

    // The aircraft on the runway's threshold, engine at idle, parking brake set, tanks full;
    // radios, switches, autopilot and clocks keep what they hold.
    void reset_to_runway();

    // Applies a key event; false when the model has no effect for it.
    bool apply_event(uint32_t id, uint32_t value);
    // A quantity set from outside by its A: name (upper case); false for one the model
    // does not keep.
    bool set_a_quantity(std::string_view name, double value);
    // The external tanks leave the aircraft.
    void drop_external_tanks();
    // The pilot's speed brake lever (0 in to 1 out), taken over from the built-in flight.
    void move_speed_brake_lever(double fraction);

    // Which controls a pilot's click has taken over from the built-in flight.
    [[nodiscard]] bool taken_over(Control control) const {
        return taken_over_[static_cast<size_t>(control)];
    }
    void release_controls() { taken_over_.fill(false); }

    // The receivers' indications at the present state, as derived at the last step.
    [[nodiscard]] const nav::NavIndication& nav1() const { return nav1_; }
    // What receivers outside the model indicate (an outside simulator's), in place of
    // what the built-in stations give, until the next step derives them again.
    void set_receivers(const nav::NavIndication& nav1, const nav::AdfIndication& adf) {
        nav1_ = nav1;
        adf_ = adf;
    }

    // Moves the airframe on by dt: speed, climb, turn, position, attitude. The autopilot's
    // engaged channels replace the commanded bank and climb.
    void fly(double dt_s);
    // Moves the systems on by dt: engine, fuel, electrics, hydraulics, gear, flaps, speed
    // brake, parking brake, gyros, clocks, receivers.
    void run_systems(double dt_s, bool engine_failure_active);
    // Writes every variable the cockpit reads.
    void publish(const VariableSink& sink) const;

    // Helpers the built-in flight and the autopilot steer with.
    [[nodiscard]] double magnetic_heading_deg() const;
    [[nodiscard]] double indicated_airspeed_kt() const;
    [[nodiscard]] double mach() const;
    [[nodiscard]] double indicated_altitude_ft() const;
    [[nodiscard]] double height_above_field_ft() const;
    [[nodiscard]] double total_fuel_kg() const;
    // The bank that turns onto a heading (degrees true), within the limit.
    [[nodiscard]] double bank_to_heading(double target_true_deg, double limit_deg) const;
    // The climb angle that brings the aircraft to an altitude at most at that rate.
    [[nodiscard]] double flight_path_to_altitude(double target_ft, double max_rate_ft_min) const;

private:
    void take_over(Control control) { taken_over_[static_cast<size_t>(control)] = true; }
    // The radios' tuning events; false for any other.
    bool tune(uint32_t id);
    // The other events by what they work; each false for an event not its own.
    bool radio_event(uint32_t id, uint32_t value);
    bool instrument_event(uint32_t id, uint32_t value);
    bool autopilot_event(uint32_t id);
    bool engine_event(uint32_t id, uint32_t value);
    bool controls_event(uint32_t id);
    // What publish writes, group by group.
    void publish_radios(const VariableSink& sink) const;
    void publish_air_data(const VariableSink& sink) const;
    void publish_clocks_and_autopilot(const VariableSink& sink) const;
    void publish_engine_and_fuel(const VariableSink& sink) const;
    void publish_electrics(const VariableSink& sink) const;
    void publish_controls(const VariableSink& sink) const;
    void publish_a_variables(const VariableSink& sink) const;
    void run_autopilot();
    struct Airflow;
    // The acceleration along the path, having moved attitude and heading by dt.
    double roll_on_ground(const Airflow& flow, double dt_s);
    double fly_in_air(const Airflow& flow, double dt_s);
    void move_along_path(double speed_m_s, double accel_m_s2, double dt_s);
    void burn_fuel(double kg);
    // What run_systems moves, system by system.
    bool run_engine(double dt_s, bool engine_failure_active);
    bool run_electrics(double dt_s, bool fed);
    void run_hydraulics(double dt_s, bool gear_moving);
    void run_mass_gyros_and_receivers(double dt_s);

    AircraftState state_;
    std::array<bool, static_cast<size_t>(Control::count)> taken_over_{};
    nav::NavIndication nav1_;
    nav::AdfIndication adf_;
};

}  // namespace orvex
