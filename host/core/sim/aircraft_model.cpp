// The aircraft's state, its key events, its physics and the variables derived from it.
#include "host/core/sim/aircraft_model.h"

#include <algorithm>
#include <cmath>

#include "host/core/sim/atmosphere.h"
#include "host/core/sim/radio_encoding.h"
#include "host/core/sim/units.h"
#include "module/sim_numbers.h"

namespace orvex {

namespace {

namespace mv = module_var;
namespace ke = key_event;
namespace scale = module_scale;
using units::ft_min_per_m_s;
using units::kg_per_gallon;
using units::kg_per_lb;
using units::m_per_ft;
using units::m_per_s_per_kt;

// Multiply degrees by this to get radians and divide radians by it to get degrees; both directions
// appear below.
constexpr double rad = units::rad_per_deg;
constexpr double gravity_m_s2 = 9.80665;

// ---- airframe ---------------------------------------------------------------------------
constexpr double wing_area_m2 = 35.0;
// Leaves out fuel and drop tanks, which reset_to_runway and run_mass_gyros_and_receivers add to
// get the flying mass.
constexpr double empty_mass_kg = 6600.0;
constexpr double external_tank_mass_kg = 90.0;  // each, empty
constexpr double lift_slope_per_deg = 0.055;
constexpr double flaps_full_lift = 0.35;
constexpr double max_lift_coefficient = 1.25;
constexpr double max_load_factor_g = 7.0;
constexpr double min_load_factor_g = -1.5;
constexpr double rotation_speed_kt = 150.0;
constexpr double rotation_pitch_rate_deg_s = 3.0;
constexpr double max_rotation_pitch_deg = 11.0;
constexpr double rolling_friction = 0.02;
// Comes on top of the rolling friction, so a full brake gives 0.02 + 0.45 = 0.47 of the weight on
// the wheels.
constexpr double braking_friction = 0.45;
constexpr double max_roll_rate_deg_s = 60.0;

// Zero-lift drag: flat below Mach 0.85, the transonic rise to Mach 1.05, easing after.
double zero_lift_drag(double mach) {
    // The pieces join without a jump: the rise starts from 0.018 and reaches 0.040 at Mach 1.05,
    // passing 0.029 at Mach 0.95.
    if (mach < 0.85) return 0.018;
    if (mach < 1.05) return 0.018 + (mach - 0.85) / 0.2 * 0.022;
    // Falls by 0.011 per Mach from the 0.040 peak until it meets the 0.030 floor near Mach 1.96.
    return std::max(0.030, 0.040 - (mach - 1.05) * 0.011);
}

// ---- engine -----------------------------------------------------------------------------
constexpr double idle_n2_pct = 58.0;
constexpr double dry_thrust_n = 42000.0;
// Added to the dry thrust, not a replacement for it: both full, before the density and Mach
// factors, make 64,000 N.
constexpr double afterburner_thrust_n = 22000.0;
// Throttle from 0 to 0.9 spans the whole dry range; only the part above 0.9 asks for reheat.
constexpr double afterburner_throttle = 0.9;
constexpr double dry_sfc_kg_per_n_h = 0.095;         // 0.95 kg/(daN h)
constexpr double afterburner_sfc_kg_per_n_h = 0.26;  // the reheat's own thrust
constexpr double idle_fuel_flow_kg_s = 0.05;
// Below this spool speed the engine counts as stopped even with fuel. Windmilling gives 25 times
// Mach, so about Mach 0.48 is needed to hold 12 percent.
constexpr double relight_n2_pct = 12.0;

// ---- systems ------------------------------------------------------------------------------
constexpr double generator_volts = 28.5;
// Lies below the idle speed of 58 percent, so an idling engine keeps the generator on line.
constexpr double generator_min_n2_pct = 45.0;
constexpr double battery_capacity_ah = 40.0;
constexpr double instrument_load_a = 32.0;
constexpr double hydraulic_nominal_bar = 210.0;
// Under this pressure the gear, flaps and speed brake stay where they are. With nothing moving,
// the target pressure reaches 70 bar at 22 percent N2.
constexpr double hydraulic_working_bar = 70.0;
constexpr double psf_per_bar = scale::psf_per_bar;
constexpr std::array<double, 3> gear_travel_s{5.0, 6.0, 6.5};  // nose, left, right
constexpr double flap_travel_s = 9.0;
// Indexed by flap_detent, so its size must agree with the 0 to 2 clamps in controls_event,
// run_hydraulics and publish_controls. With 45 degrees as full travel, the middle detent is 15
// degrees.
constexpr std::array<double, 3> flap_detents{0.0, 1.0 / 3.0, 1.0};  // fractions
constexpr double flaps_full_deg = 45.0;
constexpr double speed_brake_travel_s = 1.2;
constexpr double trim_step_rad = 0.002;
constexpr double pitch_trim_step_rad = 0.003;
// Applies to all three trims. Roll and rudder take 50 steps from neutral to the limit, pitch 34
// because its step is larger.
constexpr double trim_limit_rad = 0.1;
constexpr double gyro_drift_deg_per_min = 0.6;
constexpr double standby_compass_lag_s = 1.2;
constexpr double turn_units_per_deg_s = 384.0;  // 3 degrees per second: the 4.5 mark x 256

// One step of a first-order lag. The cap at 1 makes a step longer than the time constant land on
// the target instead of overshooting it. From 58 toward 100 with dt 0.1 and constant 1.6: 58 + 42
// x 0.0625 = 60.6.
double lag(double value, double target, double dt_s, double time_constant_s) {
    return value + (target - value) * std::min(1.0, dt_s / time_constant_s);
}

// Moves at a limited rate and, unlike lag, ends exactly on the target. run_electrics and
// run_hydraulics rely on that when they compare positions with != to see whether something still
// moves. max_step must not be negative.
double toward(double value, double target, double max_step) {
    return value + std::clamp(target - value, -max_step, max_step);
}

// Shifts to kelvin first, then scales by 1.8: 0 C gives 491.67 degrees Rankine.
double celsius_to_rankine(double c) { return (c + 273.15) * 1.8; }

// The TankId enumerators double as indexes into the tanks array, so their values must stay within
// its size.
constexpr size_t tank(TankId id) { return static_cast<size_t>(id); }

}  // namespace

// The capacities must be in place before the reset, which fills each tank by copying its capacity
// into its quantity.
AircraftModel::AircraftModel() {
    state_.tanks[tank(TankId::external_1)].capacity_gal = 130;
    state_.tanks[tank(TankId::external_2)].capacity_gal = 130;
    state_.tanks[tank(TankId::fuselage_1)].capacity_gal = 150;
    state_.tanks[tank(TankId::fuselage_2)].capacity_gal = 150;
    state_.tanks[tank(TankId::wing_1)].capacity_gal = 130;
    state_.tanks[tank(TankId::wing_2)].capacity_gal = 130;
    reset_to_runway();
}

// Puts the aircraft at the threshold, stationary, fuelled and idling with the parking brake on.
// Fields not assigned here keep their values, among them the radio tuning, the autopilot modes,
// the trims and the battery and generator switches.
void AircraftModel::reset_to_runway() {
    AircraftState& s = state_;
    s.position = nav::runway_threshold;
    s.altitude_ft = nav::field_elevation_ft;
    s.heading_true_deg = nav::runway_heading_true_deg;
    s.true_airspeed_kt = 0;
    s.flight_path_deg = 0;
    s.pitch_deg = 0;
    s.bank_deg = 0;
    s.roll_rate_deg_s = 0;
    s.turn_rate_deg_s = 0;
    s.load_factor_g = 1;
    s.vertical_speed_ft_min = 0;
    s.on_ground = true;
    s.commanded_bank_deg = 0;
    s.commanded_flight_path_deg = 0;
    s.wheel_brake = 0;
    s.rotate = false;
    s.throttle = 0;
    s.fuel_valve_open = true;
    s.engine_fire = false;
    s.n2_pct = idle_n2_pct;
    // These figures are about what run_engine and run_electrics settle at when idling, so the
    // gauges don't jump on the first step: N1 is 100 x 0.4^1.2 = 33, oil 0.8 + 2.7 x 0.58^2 = 1.7,
    // fuel 0.3 + 2.2 x 0.58^2 = 1.0.
    s.n1_pct = 33;
    s.afterburner = 0;
    s.egt_c = 420;
    s.itt_c = 160;
    s.oil_bar = 1.7;
    s.fuel_bar = 1.0;
    for (Tank& t : s.tanks) t.quantity_gal = t.capacity_gal;
    s.battery_charge = 1.0;
    s.hydraulic_bar = hydraulic_nominal_bar;
    s.bus_volts = generator_volts;
    s.generator_volts = generator_volts;
    s.gear_handle_down = true;
    s.gear_extension_fraction = {1, 1, 1};
    s.flap_detent = 0;
    s.flap_extension_fraction = 0;
    s.speed_brake_lever_fraction = 0;
    s.speed_brake_extension_fraction = 0;
    s.parking_brake_set = true;
    // Set to the end position along with the switch, so the brake already holds on the first step
    // instead of taking 0.4 s to come on.
    s.parking_brake_fraction = 1;
    // Reads the heading assigned above, so it has to come after it; the compass then starts
    // settled, with no swing.
    s.standby_compass_deg = magnetic_heading_deg();
    s.gyro_drift_deg = 0;  // aligned on the ground before each flight
    // Must follow the refuelling loop, because total_fuel_kg sums the tank quantities.
    s.mass_kg = empty_mass_kg + total_fuel_kg() + 2 * external_tank_mass_kg;
}

// Variation is subtracted to go from true to magnetic. run_autopilot adds it back when it turns
// magnetic courses into true headings.
double AircraftModel::magnetic_heading_deg() const {
    return nav::heading_angle_deg(state_.heading_true_deg - nav::magnetic_variation_deg);
}

double AircraftModel::mach() const {
    return state_.true_airspeed_kt / atmosphere::standard_at(state_.altitude_ft).sound_speed_kt;
}

double AircraftModel::indicated_airspeed_kt() const {
    return standard_air_data(state_.altitude_ft, state_.true_airspeed_kt).indicated_airspeed_kt;
}

// Works as an altimeter does: the pressure altitude of the outside air minus that of the dialled
// setting. Turning the setting up therefore raises the reading, and the reading differs from
// altitude_ft whenever the setting is not the one that matches the standard atmosphere.
double AircraftModel::indicated_altitude_ft() const {
    const double static_mbar = atmosphere::standard_at(state_.altitude_ft).pressure_mbar;
    return atmosphere::pressure_altitude_ft(static_mbar) -
           atmosphere::pressure_altitude_ft(state_.barometer_mbar);
}

double AircraftModel::height_above_field_ft() const {
    return state_.altitude_ft - nav::field_elevation_ft;
}

// Sums all six tanks, the external pair included, so fuel in the drop tanks counts toward both the
// mass and the engine's supply.
double AircraftModel::total_fuel_kg() const {
    double gallons = 0;
    for (const Tank& t : state_.tanks) gallons += t.quantity_gal;
    return gallons * kg_per_gallon;
}

// Asks for 2 degrees of bank per degree of heading error, up to the limit. An error of 10 degrees
// gives 20 of bank; with a limit of 30 the bank stays full until the error drops under 15. The
// signed difference makes the turn go the shorter way round.
double AircraftModel::bank_to_heading(double target_true_deg, double limit_deg) const {
    const double error = nav::signed_angle_deg(target_true_deg - state_.heading_true_deg);
    return std::clamp(error * 2.0, -limit_deg, limit_deg);
}

// Turns an altitude error into a climb angle. The target is a true altitude, like altitude_ft, not
// an indicated one.
double AircraftModel::flight_path_to_altitude(double target_ft, double max_rate_ft_min) const {
    // Ten feet per minute for each foot of error: 200 ft low asks for 2,000 ft/min, and a limit of
    // 2,500 is reached at 250 ft. The climb therefore eases off as the target nears.
    const double rate_ft_min =
        std::clamp((target_ft - state_.altitude_ft) * 10.0, -max_rate_ft_min, max_rate_ft_min);
    // The 50 m/s floor keeps the division below from blowing up at low speed.
    const double speed_m_s = std::max(state_.true_airspeed_kt * m_per_s_per_kt, 50.0);
    // The sine of the climb angle is vertical speed over airspeed. The 0.9 limit keeps asin inside
    // its domain and the angle under about 64 degrees. At 100 m/s, 2,000 ft/min is 10.16 m/s, or
    // 5.8 degrees.
    return std::asin(std::clamp(rate_ft_min / ft_min_per_m_s / speed_m_s, -0.9, 0.9)) / rad;
}

// Clears both tanks together, fuel and capacity. run_mass_gyros_and_receivers looks only at the
// first tank's capacity to decide whether the pair is still carried, so they must not be dropped
// singly. The mass follows at the next run_systems.
void AircraftModel::drop_external_tanks() {
    for (const TankId id : {TankId::external_1, TankId::external_2}) {
        state_.tanks[tank(id)] = Tank{};
    }
}

void AircraftModel::burn_fuel(double kg) {
    double gallons = kg / kg_per_gallon;
    // The drop tanks feed first, then the fuselage tanks, the wing tanks last; each pair
    // evenly.
    const std::array<std::pair<TankId, TankId>, 3> order{{
        {TankId::external_1, TankId::external_2},
        {TankId::fuselage_1, TankId::fuselage_2},
        {TankId::wing_1, TankId::wing_2},
    }};
    // Whatever one pair can't supply carries on to the next within the same call. If every tank
    // runs dry, the unmet remainder is dropped.
    for (const auto& [first, second] : order) {
        Tank& a = state_.tanks[tank(first)];
        Tank& b = state_.tanks[tank(second)];
        const double available = a.quantity_gal + b.quantity_gal;
        // Skipping an empty pair also keeps the share below from dividing zero by zero.
        if (available <= 0) continue;
        const double taken = std::min(gallons, available);
        // Each tank gives in proportion to what it holds, so both of a pair run dry together. With
        // 30 and 10 gallons, a draw of 4 takes 3 from the first and 1 from the second.
        const double share_a = a.quantity_gal / available;
        // Rounding could leave a tiny negative quantity when a pair is emptied; the floor at zero
        // stops that.
        a.quantity_gal = std::max(0.0, a.quantity_gal - taken * share_a);
        b.quantity_gal = std::max(0.0, b.quantity_gal - taken * (1.0 - share_a));
        gallons -= taken;
        if (gallons <= 0) return;
    }
}

namespace {

// The radios' tuning events: which set, what kind of step, and which way (for the ADF, the
// step in tenths of a kilohertz; for the transponder, the digit, thousands first).
enum class Tuning {
    nav1_whole,
    nav1_fraction,
    nav2_whole,
    nav2_fraction,
    com_whole,
    com_channel,
    adf,
    transponder
};
struct TuningEvent {
    uint32_t id;
    Tuning tuning;
    int step;
    // Read only for the transponder, so rows of other kinds leave it at its default.
    int digit = 0;
};
// A new event of an existing kind needs just a row here; a new kind also needs a case in tune. The
// first row with a matching id is used, so ids should not repeat. ADF steps of 10 are one whole
// kilohertz.
constexpr TuningEvent tuning_events[] = {
    {ke::nav1_whole_mhz_down, Tuning::nav1_whole, -1},
    {ke::nav1_whole_mhz_up, Tuning::nav1_whole, 1},
    {ke::nav1_fraction_down, Tuning::nav1_fraction, -1},
    {ke::nav1_fraction_up, Tuning::nav1_fraction, 1},
    {ke::nav2_whole_mhz_down, Tuning::nav2_whole, -1},
    {ke::nav2_whole_mhz_up, Tuning::nav2_whole, 1},
    {ke::nav2_fraction_down, Tuning::nav2_fraction, -1},
    {ke::nav2_fraction_up, Tuning::nav2_fraction, 1},
    {ke::com1_whole_mhz_down, Tuning::com_whole, -1},
    {ke::com1_whole_mhz_up, Tuning::com_whole, 1},
    {ke::com1_channel_down, Tuning::com_channel, -1},
    {ke::com1_channel_up, Tuning::com_channel, 1},
    {ke::adf_whole_khz_up, Tuning::adf, 10},
    {ke::adf_whole_khz_down, Tuning::adf, -10},
    {ke::adf_tenth_khz_up, Tuning::adf, 1},
    {ke::adf_tenth_khz_down, Tuning::adf, -1},
    {ke::transponder_thousands_up, Tuning::transponder, 1, 0},
    {ke::transponder_hundreds_up, Tuning::transponder, 1, 1},
    {ke::transponder_tens_up, Tuning::transponder, 1, 2},
    {ke::transponder_units_up, Tuning::transponder, 1, 3},
    {ke::transponder_thousands_down, Tuning::transponder, -1, 0},
    {ke::transponder_hundreds_down, Tuning::transponder, -1, 1},
    {ke::transponder_tens_down, Tuning::transponder, -1, 2},
    {ke::transponder_units_down, Tuning::transponder, -1, 3},
};

}  // namespace

// Finds the event in the table and applies its step. False means the id is not a tuning event, and
// apply_event then offers it to the next handler.
bool AircraftModel::tune(uint32_t id) {
    AircraftState& s = state_;
    const auto* event = std::find_if(std::begin(tuning_events), std::end(tuning_events),
                                     [id](const TuningEvent& e) { return e.id == id; });
    if (event == std::end(tuning_events)) return false;
    switch (event->tuning) {
        case Tuning::nav1_whole:
            // Of the radios tuned here only NAV1 is a Control that gets taken over; NAV2, COM, ADF
            // and transponder steps change the state directly.
            take_over(Control::nav1);
            s.nav1_khz = radio::nav_whole_mhz_step(s.nav1_khz, event->step);
            break;
        case Tuning::nav1_fraction:
            take_over(Control::nav1);
            s.nav1_khz = radio::nav_fraction_step(s.nav1_khz, event->step);
            break;
        case Tuning::nav2_whole:
            s.nav2_khz = radio::nav_whole_mhz_step(s.nav2_khz, event->step);
            break;
        case Tuning::nav2_fraction:
            s.nav2_khz = radio::nav_fraction_step(s.nav2_khz, event->step);
            break;
        case Tuning::com_whole:
            s.com1_khz = radio::com_whole_mhz_step(s.com1_khz, event->step);
            break;
        case Tuning::com_channel:
            s.com1_khz = radio::com_channel_step(s.com1_khz, event->step);
            break;
        case Tuning::adf: s.adf_tenths_khz = radio::adf_step(s.adf_tenths_khz, event->step); break;
        case Tuning::transponder:
            // The state keeps the code as a plain decimal number, such as 1200, while the digit
            // step works on its BCD form, 0x1200, so the code is converted there and back around
            // the step.
            s.transponder_code = radio::decimal_of_bcd(radio::transponder_digit_step(
                radio::transponder_bcd(s.transponder_code), event->digit, event->step));
            break;
    }
    return true;
}

// The handlers run in order and the chain stops at the first that knows the id, so each id should
// belong to one handler. False means none knew it and nothing changed.
bool AircraftModel::apply_event(uint32_t id, uint32_t value) {
    return tune(id) || radio_event(id, value) || instrument_event(id, value) ||
           autopilot_event(id) || engine_event(id, value) || controls_event(id);
}

// NAV, COM, ADF, transponder.
bool AircraftModel::radio_event(uint32_t id, uint32_t value) {
    AircraftState& s = state_;
    const auto wrap_deg = [](double deg) { return nav::heading_angle_deg(deg); };
    switch (id) {
        case ke::nav1_identification_audio_off: s.nav1_ident = false; return true;
        case ke::nav1_identification_audio_on: s.nav1_ident = true; return true;
        case ke::nav2_identification_audio_off: s.nav2_ident = false; return true;
        case ke::nav2_identification_audio_on: s.nav2_ident = true; return true;
        case ke::set_nav1_selected_course:
            take_over(Control::nav1);
            // The value is unsigned, so the remainder lies between 0 and 359: 360 becomes 0 and
            // 365 becomes 5.
            s.nav1_course_deg = static_cast<double>(value % 360);
            return true;
        case ke::adf_identification_audio_off: s.adf_ident = false; return true;
        case ke::adf_identification_audio_on: s.adf_ident = true; return true;
        case ke::set_adf_frequency:
            s.adf_tenths_khz = radio::adf_tenths_of_event(value);
            return true;
        // Wrapped after the step so the card can turn past north in either direction without the
        // angle growing.
        case ke::adf_card_up: s.adf_card_deg = wrap_deg(s.adf_card_deg + 1); return true;
        case ke::adf_card_down: s.adf_card_deg = wrap_deg(s.adf_card_deg - 1); return true;
        default: return false;
    }
}

// The altimeter, compasses and clocks.
bool AircraftModel::instrument_event(uint32_t id, uint32_t value) {
    AircraftState& s = state_;
    switch (id) {
        // Moves by one millibar per event and stops at 1060 going up and 940 going down.
        case ke::barometric_setting_up:
            s.barometer_mbar = std::min(s.barometer_mbar + 1.0, 1060.0);
            return true;
        case ke::barometric_setting_down:
            s.barometer_mbar = std::max(s.barometer_mbar - 1.0, 940.0);
            return true;
        case ke::set_heading_marker:
            take_over(Control::heading_marker);
            s.heading_marker_deg = static_cast<double>(value % 360);
            return true;
        case ke::set_gyro_heading:
            // The event carries the heading the dial should show, but the state stores only the
            // offset from the magnetic heading. Dialling 5 at a magnetic heading of 355 stores
            // +10, and publish_air_data adds it back.
            s.gyro_drift_deg =
                nav::signed_angle_deg(static_cast<double>(value % 360) - magnetic_heading_deg());
            return true;
        case ke::set_clock_hours: {
            // Keeps the minutes and seconds while the hour is replaced: 13:25:10 set to 9 becomes
            // 1,510 s past 9:00, that is 9:25:10.
            const double within_hour = std::fmod(s.time_of_day_s, 3600.0);
            s.time_of_day_s = static_cast<double>(value % 24) * 3600.0 + within_hour;
            return true;
        }
        case ke::set_clock_minutes: {
            // Keeps the hour and the seconds. Minutes wrap without a carry, so a value of 75 sets
            // 15 past the same hour.
            const double hours = std::floor(s.time_of_day_s / 3600.0);
            const double seconds = std::fmod(s.time_of_day_s, 60.0);
            s.time_of_day_s = hours * 3600.0 + static_cast<double>(value % 60) * 60.0 + seconds;
            return true;
        }
        default: return false;
    }
}

// The autopilot.
bool AircraftModel::autopilot_event(uint32_t id) {
    Autopilot& ap = state_.autopilot;
    switch (id) {
        case ke::autopilot_master_toggle:
            take_over(Control::autopilot);
            ap.master = !ap.master;
            // Switching off clears the four modes, so switching on again starts with none
            // selected. The yaw damper and the held altitude are left alone.
            if (!ap.master) {
                ap.basic = ap.nav_hold = ap.heading_hold = ap.altitude_hold = false;
            }
            return true;
        case ke::autopilot_linked_function_cancel: ap.linked_function = 0; return true;
        // Copying master means the mode can't come on while the autopilot is off; heading and NAV
        // hold do the same.
        case ke::autopilot_basic_mode_on: ap.basic = ap.master; return true;
        case ke::autopilot_basic_mode_off: ap.basic = false; return true;
        case ke::autopilot_altitude_hold_toggle:
            take_over(Control::autopilot);
            // Engages only with master on, but a second press always releases it.
            ap.altitude_hold = !ap.altitude_hold && ap.master;
            // Captures the present indicated altitude to the nearest 100 ft: at 12,340 it holds
            // 12,300. The held figure is an indicated one, which run_autopilot has to convert.
            if (ap.altitude_hold)
                ap.held_altitude_ft = std::round(indicated_altitude_ft() / 100.0) * 100.0;
            return true;
        case ke::autopilot_yaw_damper_on: ap.yaw_damper = true; return true;
        case ke::autopilot_yaw_damper_off: ap.yaw_damper = false; return true;
        case ke::autopilot_heading_hold_on:
            take_over(Control::autopilot);
            // Heading and NAV hold exclude each other, so turning one on clears the other. That
            // happens even when master is off and the new mode therefore stays off.
            ap.heading_hold = ap.master;
            ap.nav_hold = false;
            return true;
        case ke::autopilot_heading_hold_off:
            take_over(Control::autopilot);
            ap.heading_hold = false;
            return true;
        case ke::autopilot_nav_hold_on:
            take_over(Control::autopilot);
            ap.nav_hold = ap.master;
            ap.heading_hold = false;
            return true;
        case ke::autopilot_nav_hold_off:
            take_over(Control::autopilot);
            ap.nav_hold = false;
            return true;
        default: return false;
    }
}

// Engine, fuel, electrical.
bool AircraftModel::engine_event(uint32_t id, uint32_t value) {
    AircraftState& s = state_;
    switch (id) {
        case ke::toggle_fuel_valve: s.fuel_valve_open = !s.fuel_valve_open; return true;
        // All three release events have the same effect: both drop tanks go at once.
        case ke::drop_tanks_release_1:
        case ke::drop_tanks_release_2:
        case ke::drop_tanks_release_3: drop_external_tanks(); return true;
        case ke::toggle_battery_master: s.battery_switch = !s.battery_switch; return true;
        case ke::toggle_generator: s.generator_switch = !s.generator_switch; return true;
        case ke::set_throttle_lever:
            take_over(Control::throttle);
            // The event value runs from 0 to extension_full; anything larger is held at full
            // throttle.
            s.throttle = std::clamp(static_cast<double>(value) / scale::extension_full, 0.0, 1.0);
            return true;
        case ke::speed_brake_command:
            // Sets the lever only. The brake itself follows in run_hydraulics, at its own rate and
            // only with enough pressure.
            s.speed_brake_lever_fraction =
                std::clamp(static_cast<double>(value) / scale::speed_brake_full, 0.0, 1.0);
            return true;
        default: return false;
    }
}

// Gear, brakes, flaps, trims.
bool AircraftModel::controls_event(uint32_t id) {
    AircraftState& s = state_;
    // Clamping the stored angle means that extra steps at the stop are not remembered: the first
    // step back moves the trim at once.
    const auto trim = [](double& trim_rad, double step) {
        trim_rad = std::clamp(trim_rad + step, -trim_limit_rad, trim_limit_rad);
    };
    // The take-over is made even when the lever is already at its end stop and the detent doesn't
    // change.
    const auto flap_step = [&](int direction) {
        take_over(Control::flaps);
        s.flap_detent = std::clamp(s.flap_detent + direction, 0, 2);
    };
    switch (id) {
        case ke::toggle_gear_handle:
            // Taken over even if the squat switch then refuses the move. That check blocks only
            // raising: a handle that is up on the ground can still be put down.
            take_over(Control::gear);
            // The squat switch keeps the gear down on the ground.
            if (!(s.on_ground && s.gear_handle_down)) s.gear_handle_down = !s.gear_handle_down;
            return true;
        case ke::toggle_parking_brake:
            take_over(Control::parking_brake);
            s.parking_brake_set = !s.parking_brake_set;
            return true;
        case ke::flaps_up_one_step: flap_step(-1); return true;
        case ke::flaps_down_one_step: flap_step(1); return true;
        case ke::pitch_trim_down_one_step:
            trim(s.pitch_trim_rad, -pitch_trim_step_rad);
            return true;
        case ke::pitch_trim_up_one_step: trim(s.pitch_trim_rad, pitch_trim_step_rad); return true;
        case ke::roll_trim_left_one_step: trim(s.roll_trim_rad, -trim_step_rad); return true;
        case ke::roll_trim_right_one_step: trim(s.roll_trim_rad, trim_step_rad); return true;
        case ke::rudder_trim_left_one_step: trim(s.rudder_trim_rad, -trim_step_rad); return true;
        case ke::rudder_trim_right_one_step: trim(s.rudder_trim_rad, trim_step_rad); return true;
        default: return false;
    }
}

// Takes the lever's position directly as a fraction and takes over the speed brake, which the
// speed_brake_command event does not do.
void AircraftModel::move_speed_brake_lever(double fraction) {
    take_over(Control::speed_brake);
    state_.speed_brake_lever_fraction = std::clamp(fraction, 0.0, 1.0);
}

// Accepts only these four names, matched exactly. For any other, even one that publish_a_variables
// puts out, it changes nothing and returns false.
bool AircraftModel::set_a_quantity(std::string_view name, double value) {
    AircraftState& s = state_;
    if (name == "PLANE ALTITUDE") {
        // An altitude below the field is raised to it, and the ground flag then follows from the
        // corrected value, so the two always agree here.
        s.altitude_ft = std::max(value, nav::field_elevation_ft);
        s.on_ground = s.altitude_ft <= nav::field_elevation_ft;
        // Placing the aircraft in the air releases the brake, which would otherwise still be set
        // at the next touchdown.
        if (!s.on_ground) s.parking_brake_set = false;
        return true;
    }
    if (name == "AIRSPEED TRUE") {
        s.true_airspeed_kt = std::max(value, 0.0);
        return true;
    }
    if (name == "PLANE HEADING DEGREES TRUE") {
        s.heading_true_deg = nav::heading_angle_deg(value);
        return true;
    }
    if (name == "EXIT OPEN:1") {
        s.canopy_open_pct = std::clamp(value, 0.0, 100.0);
        return true;
    }
    return false;
}

// Writes only the commanded bank and climb angle, which fly_in_air then follows. The receiver data
// are those left by the last run_systems.
void AircraftModel::run_autopilot() {
    AircraftState& s = state_;
    const Autopilot& ap = s.autopilot;
    // With master off, or on the ground, the commands keep their last values, so other code can
    // set them.
    if (!ap.master || s.on_ground) return;
    if (ap.heading_hold) {
        // The marker is a magnetic heading, while bank_to_heading expects a true one, hence the
        // added variation.
        s.commanded_bank_deg =
            bank_to_heading(s.heading_marker_deg + nav::magnetic_variation_deg, 30.0);
    } else if (ap.nav_hold && nav1_.received) {
        // On a localizer the landing course is used whatever course is selected; on any other
        // station the selected one counts.
        const double course = nav1_.localizer ? nav::home_ils().course_mag_deg : s.nav1_course_deg;
        const double gain = nav1_.localizer ? 0.25 : 0.35;
        // Steers off the course by an angle proportional to the deviation, shrinking to zero as
        // the needle centres. A deviation of 100 gives 25 degrees on a localizer and 35 otherwise;
        // 40 is the most.
        const double intercept = std::clamp(nav1_.course_deviation * gain, -40.0, 40.0);
        s.commanded_bank_deg =
            bank_to_heading(course + intercept + nav::magnetic_variation_deg, 25.0);
    } else if (ap.basic || ap.nav_hold) {
        // Also reached when NAV hold has lost its station: the wings are levelled instead of
        // following a dead needle.
        s.commanded_bank_deg = 0;
    }
    if (ap.altitude_hold) {
        // The held altitude is indicated, but the climb helper wants a true one, so the present
        // difference between the two is added. Holding 10,000 with 9,800 indicated and 9,900 true
        // gives a target of 10,100, again 200 ft above.
        const double true_target = ap.held_altitude_ft + (s.altitude_ft - indicated_altitude_ft());
        s.commanded_flight_path_deg = flight_path_to_altitude(true_target, 2500.0);
    } else if (ap.nav_hold && nav1_.glide_slope_received &&
               std::abs(nav1_.glide_slope_deviation) < 100) {
        // Starts from a 3 degree descent and corrects by 0.02 degrees per unit: a deviation of +50
        // steepens it to -4. Altitude hold comes first, so the glide slope is not followed until
        // that is released.
        s.commanded_flight_path_deg = -3.0 - nav1_.glide_slope_deviation * 0.02;
    } else if (ap.basic || ap.heading_hold || ap.nav_hold) {
        // Commanding the angle already flown asks for no change, so the present climb or descent
        // is kept.
        s.commanded_flight_path_deg = s.flight_path_deg;
    }
}

// The air about the airframe at the step's start, as both the ground roll and flight take it.
struct AircraftModel::Airflow {
    double speed_m_s = 0;
    double q_pa = 0;  // dynamic pressure
    double weight_n = 0;
    // An addition to the lift coefficient, not a force: 0.35 with the flaps fully out.
    double flap_lift = 0;
    // The drag coefficient that does not depend on lift: zero-lift drag plus flaps, gear and speed
    // brake.
    double parasite = 0;
    // Multiplies the square of the lift coefficient to give the drag due to lift; it grows above
    // Mach 1.
    double induced_factor = 0;
};

// Advances the flight by one step. It uses the thrust and mass that run_systems last stored and
// the flap, gear and brake positions it last reached.
void AircraftModel::fly(double dt_s) {
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (!(dt_s > 0)) return;
    run_autopilot();
    AircraftState& s = state_;
    const atmosphere::Layer air = atmosphere::standard_at(s.altitude_ft);
    const double speed_m_s = s.true_airspeed_kt * m_per_s_per_kt;
    const double m = speed_m_s / (air.sound_speed_kt * m_per_s_per_kt);
    const double flaps = s.flap_extension_fraction;
    const auto& legs = s.gear_extension_fraction;
    // The mean of the three legs, so gear drag builds gradually as they travel at their different
    // speeds.
    const double gear = (legs[0] + legs[1] + legs[2]) / 3;
    const double speed_brake = s.speed_brake_extension_fraction;
    // Taken once, before anything moves, so all forces of a step belong to the same moment. With
    // everything extended below Mach 0.85 the parasite term is 0.018 + 0.025 + 0.02 + 0.03 =
    // 0.093.
    const Airflow flow{
        .speed_m_s = speed_m_s,
        .q_pa = 0.5 * air.density_kg_m3 * speed_m_s * speed_m_s,
        .weight_n = s.mass_kg * gravity_m_s2,
        .flap_lift = flaps * flaps_full_lift,
        .parasite = zero_lift_drag(m) + 0.025 * flaps + 0.02 * gear + 0.03 * speed_brake,
        .induced_factor = 0.22 + 0.15 * std::max(0.0, m - 1.0),
    };
    // roll_on_ground may clear on_ground as it lifts off. move_along_path then already treats this
    // same step as flight and lets the altitude rise.
    const double accel_m_s2 = s.on_ground ? roll_on_ground(flow, dt_s) : fly_in_air(flow, dt_s);
    move_along_path(speed_m_s, accel_m_s2, dt_s);
}

// On the wheels: level, rotating at its speed, lifting off once the wing takes the weight.
double AircraftModel::roll_on_ground(const Airflow& flow, double dt_s) {
    AircraftState& s = state_;
    const double speed_m_s = flow.speed_m_s;
    const double q_pa = flow.q_pa;
    const double weight_n = flow.weight_n;
    const double flap_lift = flow.flap_lift;
    const double parasite = flow.parasite;
    const double induced_factor = flow.induced_factor;
    double accel_m_s2 = 0;
    // These attitude and path values are held at zero on every ground step, so nothing left over
    // from flight survives a landing.
    s.bank_deg = 0;
    s.roll_rate_deg_s = 0;
    s.flight_path_deg = 0;
    s.turn_rate_deg_s = 0;
    s.altitude_ft = nav::field_elevation_ft;
    // Needs both the request and 150 kt. If the speed falls back below that, the nose comes down
    // again at the same 3 degrees per second.
    const bool rotating = s.rotate && s.true_airspeed_kt >= rotation_speed_kt;
    s.pitch_deg = toward(s.pitch_deg, rotating ? max_rotation_pitch_deg : 0.0,
                         rotation_pitch_rate_deg_s * dt_s);
    // On the ground the path is level, so pitch serves as the angle of attack. At 11 degrees with
    // flaps up this is 0.605; before rotation only the flaps lift.
    const double lift_coefficient = lift_slope_per_deg * s.pitch_deg + flap_lift;
    const double lift_n = q_pa * wing_area_m2 * lift_coefficient;
    const double drag_n =
        q_pa * wing_area_m2 * (parasite + induced_factor * lift_coefficient * lift_coefficient);
    // The stronger of the two brakes counts; they do not add up.
    const double brake = std::max(s.wheel_brake, s.parking_brake_fraction);
    // Friction acts on the weight the wing has not yet taken, so braking weakens as lift grows.
    // The floor stops it from turning negative once lift exceeds weight.
    const double friction_n =
        (rolling_friction + braking_friction * brake) * std::max(0.0, weight_n - lift_n);
    const double net_n = s.thrust_n - drag_n;
    // Friction holds the aircraft still; it never pushes it backwards.
    if (speed_m_s <= 0 && std::abs(net_n) <= friction_n) {
        // At rest, friction cancels whatever thrust there is up to its full value, about 0.47 of
        // the weight with the parking brake fully on.
        accel_m_s2 = 0;
    } else {
        accel_m_s2 = (net_n - friction_n) / s.mass_kg;
    }
    s.load_factor_g = 1.0;
    if (rotating && lift_n >= weight_n) {
        s.on_ground = false;
        // A small climb angle gets the wheels off: at zero or below, move_along_path would take
        // the aircraft for landed again in this very step.
        s.flight_path_deg = 0.5;
    }
    return accel_m_s2;
}

// In the air: bank and climb angle follow their commands within what the wing allows.
double AircraftModel::fly_in_air(const Airflow& flow, double dt_s) {
    AircraftState& s = state_;
    const double speed_m_s = flow.speed_m_s;
    const double q_pa = flow.q_pa;
    const double weight_n = flow.weight_n;
    const double flap_lift = flow.flap_lift;
    const double parasite = flow.parasite;
    const double induced_factor = flow.induced_factor;
    // The speed is a divisor in the path and turn rates below, and the floor keeps those finite
    // when the aircraft is nearly stopped.
    const double v = std::max(speed_m_s, 30.0);
    const double gamma = s.flight_path_deg * rad;
    double phi = s.bank_deg * rad;
    // Bank follows its command at a limited roll rate.
    s.roll_rate_deg_s = std::clamp((s.commanded_bank_deg - s.bank_deg) * 2.0, -max_roll_rate_deg_s,
                                   max_roll_rate_deg_s);
    s.bank_deg = std::clamp(s.bank_deg + s.roll_rate_deg_s * dt_s, -80.0, 80.0);
    // Taken again after the bank has moved, so the load factor and turn below fit the new bank.
    phi = s.bank_deg * rad;
    // Climb angle: the load factor that turns the path toward its command, within what
    // the structure and the wing allow.
    const double gamma_rate_wanted =
        std::clamp((s.commanded_flight_path_deg - s.flight_path_deg) * 0.6, -8.0, 8.0) * rad;
    // Solves the path equation used below for the load factor that gives the wanted rate. Holding
    // level at 60 degrees of bank gives 1 / 0.5 = 2 g. The 80 degree bank limit keeps the cosine
    // away from zero.
    double n = (v * gamma_rate_wanted / gravity_m_s2 + std::cos(gamma)) / std::cos(phi);
    // The most lift the wing can make at this speed, in multiples of the weight. It shrinks with
    // the square of the speed, which is what lets a slow aircraft sink.
    const double lift_limit_g =
        q_pa * wing_area_m2 * (max_lift_coefficient + flap_lift) / std::max(weight_n, 1.0);
    // Both bounds collapse to zero at zero speed and never cross, as clamp requires, because the
    // lift limit can't be negative.
    n = std::clamp(n, std::max(min_load_factor_g, -lift_limit_g),
                   std::min(max_load_factor_g, lift_limit_g));
    // Uses the load factor after limiting, so when the wing can't carry the demand the path bends
    // downward whatever was commanded.
    const double gamma_rate = gravity_m_s2 * (n * std::cos(phi) - std::cos(gamma)) / v;
    // The 80 degree limit also keeps the cosine of the climb angle, a divisor in the turn rate,
    // from reaching zero.
    s.flight_path_deg = std::clamp(s.flight_path_deg + gamma_rate / rad * dt_s, -80.0, 80.0);
    // The sideways part of the lift turns the aircraft. At 60 degrees of bank, 2 g and 200 m/s in
    // level flight this is about 4.9 degrees per second.
    s.turn_rate_deg_s = gravity_m_s2 * n * std::sin(phi) / (v * std::cos(gamma)) / rad;
    s.heading_true_deg = nav::heading_angle_deg(s.heading_true_deg + s.turn_rate_deg_s * dt_s);
    s.load_factor_g = n;
    const double lift_coefficient = n * weight_n / std::max(q_pa * wing_area_m2, 1.0);
    // Reads the lift slope backwards, for the displayed pitch only; drag uses the unclamped lift
    // coefficient. A coefficient of 0.55 needs 10 degrees with flaps up, but 3.6 with full flaps.
    const double alpha_deg =
        std::clamp((lift_coefficient - flap_lift) / lift_slope_per_deg, -6.0, 24.0);
    s.pitch_deg = s.flight_path_deg + alpha_deg;
    const double drag_n =
        q_pa * wing_area_m2 * (parasite + induced_factor * lift_coefficient * lift_coefficient);
    // Thrust less drag, per unit of mass, less the part of gravity along the path: a climb costs
    // speed and a descent gains it.
    return (s.thrust_n - drag_n) / s.mass_kg - gravity_m_s2 * std::sin(gamma);
}

// Speed, climb and position on by dt; a touchdown puts the wheels on the ground.
void AircraftModel::move_along_path(double speed_m_s, double accel_m_s2, double dt_s) {
    AircraftState& s = state_;
    // The floor at zero lets brakes or drag stop the aircraft but not drive it backwards.
    const double new_speed_m_s = std::max(0.0, speed_m_s + accel_m_s2 * dt_s);
    s.true_airspeed_kt = new_speed_m_s / m_per_s_per_kt;
    const double gamma = s.flight_path_deg * rad;
    const double climb_m_s = new_speed_m_s * std::sin(gamma);
    s.vertical_speed_ft_min = climb_m_s * ft_min_per_m_s;
    if (!s.on_ground) {
        s.altitude_ft += climb_m_s / m_per_ft * dt_s;
        // Reaching field height counts as a landing only on a level or descending path. The field
        // elevation stands for the ground everywhere, since no terrain is looked up.
        if (s.altitude_ft <= nav::field_elevation_ft && s.flight_path_deg <= 0) {
            // Touchdown: the wheels take the weight.
            s.altitude_ft = nav::field_elevation_ft;
            s.on_ground = true;
            s.flight_path_deg = 0;
            s.vertical_speed_ft_min = 0;
            s.bank_deg = 0;
            // Otherwise the old request would keep the nose up after landing for as long as the
            // speed stayed above 150 kt.
            s.rotate = false;
        }
    }
    // Only the horizontal part of the speed covers ground; 1,852 metres make a nautical mile.
    const double ground_nm = new_speed_m_s * std::cos(gamma) * dt_s / 1852.0;
    if (ground_nm > 0) s.position = nav::destination(s.position, s.heading_true_deg, ground_nm);
}

// The order matters: the engine sets the spool speed that the generator and hydraulics read and
// burns fuel before the mass is summed, and the electrics note whether the gear is moving before
// the hydraulics move it.
void AircraftModel::run_systems(double dt_s, bool engine_failure_active) {
    if (!(dt_s > 0)) return;
    AircraftState& s = state_;
    s.elapsed_s += dt_s;
    // Wraps at midnight: 86,399.5 plus 1 s gives 0.5.
    s.time_of_day_s = std::fmod(s.time_of_day_s + dt_s, 86400.0);
    const bool fed = run_engine(dt_s, engine_failure_active);
    const bool gear_moving = run_electrics(dt_s, fed);
    run_hydraulics(dt_s, gear_moving);
    run_mass_gyros_and_receivers(dt_s);
}

// The engine's spools, thrust, fuel flow, temperatures and oil; whether fuel reached it.
bool AircraftModel::run_engine(double dt_s, bool engine_failure_active) {
    AircraftState& s = state_;
    const atmosphere::Layer air = atmosphere::standard_at(s.altitude_ft);
    const double m = mach();
    const double fuel_kg = total_fuel_kg();
    // Tells only whether fuel gets through, so a failed engine can still be fed. run_electrics
    // uses this for the fuel pressure.
    const bool fed = s.fuel_valve_open && fuel_kg > 0;
    // Either failure source stops the engine: the flag in the state or the one passed in. Once
    // both clear, it relights by itself if fed and turning at 12 percent or more.
    const bool running =
        fed && !s.engine_failed && !engine_failure_active && s.n2_pct >= relight_n2_pct;
    // Stretches the dry range over 0 to 1: throttle 0.45 gives 0.5 and so an N2 target of 58 + 42
    // x 0.5 = 79 percent.
    const double dry = std::min(s.throttle / afterburner_throttle, 1.0);
    // A stopped engine is turned by the airflow alone, up to 20 percent, reached at Mach 0.8.
    const double n2_target =
        running ? idle_n2_pct + (100.0 - idle_n2_pct) * dry : std::min(20.0, 25.0 * m);
    // Spooling up is slower than spooling down, with time constants of 1.6 and 1.2 s.
    s.n2_pct = lag(s.n2_pct, n2_target, dt_s, n2_target > s.n2_pct ? 1.6 : 1.2);
    const double core = std::clamp((s.n2_pct - 30.0) / 70.0, 0.0, 1.0);
    s.n1_pct = running ? 100.0 * std::pow(core, 1.2) : s.n2_pct * 0.9;
    // Reheat waits for the spool: opening the throttle fully from idle lights it only once N2 has
    // passed 95 percent.
    const bool reheat_wanted = running && s.throttle > afterburner_throttle && s.n2_pct > 95.0;
    s.afterburner = lag(s.afterburner, reheat_wanted ? 1.0 : 0.0, dt_s, 0.8);
    const double sigma = air.density_kg_m3 / atmosphere::sea_level_density_kg_m3;
    const double density_lapse = std::pow(sigma, 0.8);
    // Thrust falls off steeply with N1: idle, at 33 percent, gives about 9 percent of the dry
    // figure, some 3,700 N before the density and Mach factors.
    const double dry_n =
        running ? dry_thrust_n * std::pow(s.n1_pct / 100.0, 2.2) * density_lapse * (1.0 + 0.4 * m)
                : 0.0;
    const double reheat_n =
        running ? s.afterburner * afterburner_thrust_n * density_lapse * (1.0 + 1.3 * m) : 0.0;
    s.thrust_n = dry_n + reheat_n;
    // Consumption per hour is divided down to seconds. With 42,000 N dry and 22,000 N reheat it is
    // 0.05 + (3,990 + 5,720) / 3,600 = 2.75 kg/s.
    s.fuel_flow_kg_s =
        running ? idle_fuel_flow_kg_s +
                      (dry_sfc_kg_per_n_h * dry_n + afterburner_sfc_kg_per_n_h * reheat_n) / 3600.0
                : 0.0;
    // Comes after the fuel check at the top, so the step that drains the last fuel still runs the
    // engine and the next one finds it unfed.
    burn_fuel(s.fuel_flow_kg_s * dt_s);
    const double ambient_c = air.temperature_k - 273.15;
    // Settles at 420 C at idle, 700 at full dry power and 760 in full reheat. A stopped engine
    // cools toward the outside air.
    s.egt_c = lag(s.egt_c,
                  running ? 420.0 + 280.0 * std::pow(dry, 1.3) + 60.0 * s.afterburner : ambient_c,
                  dt_s, 2.5);
    s.itt_c = lag(s.itt_c, running ? 160.0 + 190.0 * dry : ambient_c, dt_s, 2.0);
    const double spool = s.n2_pct / 100.0;
    // Both terms fall to zero with the spool; at 100 percent they make 0.8 + 2.7 = 3.5 bar.
    s.oil_bar =
        lag(s.oil_bar, 0.8 * std::min(1.0, s.n2_pct / 50.0) + 2.7 * spool * spool, dt_s, 0.7);
    return fed;
}

// Generator, battery and bus, and the fuel boost pump on the bus; whether the gear is
// moving (its motors are a load, its travel takes hydraulic pressure).
bool AircraftModel::run_electrics(double dt_s, bool fed) {
    AircraftState& s = state_;
    const double spool = s.n2_pct / 100.0;
    const bool generating =
        s.generator_switch && !s.generator_failed && s.n2_pct >= generator_min_n2_pct;
    s.generator_volts = generating ? generator_volts : 0.0;
    // The exact comparison works because toward ends precisely on its target. A leg stuck short of
    // it for lack of pressure also counts as moving and keeps drawing current.
    const bool gear_moving =
        std::any_of(s.gear_extension_fraction.begin(), s.gear_extension_fraction.end(),
                    [&](double e) { return e != (s.gear_handle_down ? 1.0 : 0.0); });
    const double load_a = instrument_load_a + (gear_moving ? 12.0 : 0.0);
    if (s.battery_switch && s.battery_charge > 0) {
        if (generating) {
            // Charging tapers as the battery fills: 22 A at half charge, 2 A when full. Positive
            // current flows into the battery, negative out of it.
            s.battery_amps = 2.0 + 40.0 * (1.0 - s.battery_charge);
        } else {
            s.battery_amps = -load_a;
        }
        // Amperes times seconds over the capacity in ampere-seconds, 40 x 3,600 = 144,000. The 32
        // A instrument load alone empties a full battery in 4,500 s, or 75 minutes.
        s.battery_charge = std::clamp(
            s.battery_charge + s.battery_amps * dt_s / (battery_capacity_ah * 3600.0), 0.0, 1.0);
        // Sags with discharge and load: a full battery feeding 32 A gives 22.6 + 2.0 - 0.38 = 24.2
        // V.
        const double battery_volts =
            22.6 + 2.0 * s.battery_charge - 0.012 * std::max(0.0, -s.battery_amps);
        s.bus_volts = generating ? generator_volts : battery_volts;
    } else {
        s.battery_amps = 0;
        s.bus_volts = generating ? generator_volts : 0.0;
    }
    // The electric pump needs at least 20 V on the bus and adds 0.3 bar. The rest of the fuel
    // pressure grows with the square of the spool speed.
    const bool boost = s.bus_volts >= 20.0 && fed;
    s.fuel_bar =
        lag(s.fuel_bar, (boost ? 0.3 : 0.0) + (fed ? 2.2 * spool * spool : 0.0), dt_s, 0.5);
    return gear_moving;
}

// Hydraulics, gear, flaps, speed brake, parking brake.
void AircraftModel::run_hydraulics(double dt_s, bool gear_moving) {
    AircraftState& s = state_;
    // The clamp keeps the index inside the three detents whatever the state holds.
    const double flap_target = flap_detents[static_cast<size_t>(std::clamp(s.flap_detent, 0, 2))];
    const bool flaps_moving = s.flap_extension_fraction != flap_target;
    // Pressure builds from 8 percent N2 to the full 210 bar at 50 percent, so idle is enough.
    // Moving gear or flaps take 25 bar off the target; the speed brake takes none.
    const double hydraulic_target =
        hydraulic_nominal_bar * std::clamp((s.n2_pct - 8.0) / 42.0, 0.0, 1.0) -
        ((gear_moving || flaps_moving) ? 25.0 : 0.0);
    s.hydraulic_bar = lag(s.hydraulic_bar, std::max(0.0, hydraulic_target), dt_s, 0.8);
    if (s.hydraulic_bar >= hydraulic_working_bar) {
        // Each leg travels at its own rate, so from fully up the nose is down after 5 s and the
        // right leg last, after 6.5 s.
        for (size_t leg = 0; leg < s.gear_extension_fraction.size(); ++leg) {
            s.gear_extension_fraction[leg] =
                toward(s.gear_extension_fraction[leg], s.gear_handle_down ? 1.0 : 0.0,
                       1.0 / gear_travel_s[leg] * dt_s);
        }
        s.flap_extension_fraction =
            toward(s.flap_extension_fraction, flap_target, 1.0 / flap_travel_s * dt_s);
        s.speed_brake_extension_fraction =
            toward(s.speed_brake_extension_fraction, s.speed_brake_lever_fraction,
                   1.0 / speed_brake_travel_s * dt_s);
    }
    // Outside the pressure check, so the parking brake works without hydraulics. It takes 0.4 s
    // for its full travel.
    s.parking_brake_fraction =
        toward(s.parking_brake_fraction, s.parking_brake_set ? 1.0 : 0.0, 1.0 / 0.4 * dt_s);
}

void AircraftModel::run_mass_gyros_and_receivers(double dt_s) {
    AircraftState& s = state_;
    // drop_external_tanks resets this tank, so its capacity tells whether the two empty tank
    // shells still add to the mass.
    const bool tanks_on = s.tanks[tank(TankId::external_1)].capacity_gal > 0;
    s.mass_kg = empty_mass_kg + total_fuel_kg() + (tanks_on ? 2 * external_tank_mass_kg : 0.0);
    // Drift accumulates at 0.6 degrees per minute, 36 per hour, until a gyro heading event
    // replaces it.
    s.gyro_drift_deg =
        nav::signed_angle_deg(s.gyro_drift_deg + gyro_drift_deg_per_min * dt_s / 60.0);
    // lag is not used here because the error has to be taken the short way round: from 350 to 10
    // the card turns 20 degrees through north, not 340 back.
    s.standby_compass_deg = nav::heading_angle_deg(
        s.standby_compass_deg +
        nav::signed_angle_deg(magnetic_heading_deg() - s.standby_compass_deg) *
            std::min(1.0, dt_s / standby_compass_lag_s));
    const nav::Position at{s.position, s.altitude_ft, s.heading_true_deg};
    // The results are kept for the autopilot's next step and for publish_radios, so a change of
    // frequency shows only after run_systems has run again.
    nav1_ = nav::receive_nav(nav::nav_station_on(s.nav1_khz), at, s.nav1_course_deg);
    adf_ = nav::receive_adf(s.adf_tenths_khz, at);
}

// Only reads the model, so it can be called at any point between steps and shows whatever the last
// ones left.
void AircraftModel::publish(const VariableSink& sink) const {
    publish_radios(sink);
    publish_air_data(sink);
    publish_clocks_and_autopilot(sink);
    publish_engine_and_fuel(sink);
    publish_electrics(sink);
    publish_controls(sink);
    publish_a_variables(sink);
}

// Radios and navigation.
void AircraftModel::publish_radios(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const auto put = sink.module_putter();
    put(mv::com1_active_frequency_bcd, radio::frequency_bcd(s.com1_khz));
    put(mv::nav1_active_frequency_bcd, radio::frequency_bcd(s.nav1_khz));
    put(mv::nav2_active_frequency_bcd, radio::frequency_bcd(s.nav2_khz));
    put(mv::adf_frequency_bcd, radio::adf_frequency_bcd(s.adf_tenths_khz));
    put(mv::adf_thousands_and_tenths, radio::adf_thousands_and_tenths(s.adf_tenths_khz));
    put(mv::adf_tone_switch_source, s.adf_ident ? 1.0 : 0.0);
    put(mv::transponder_code_bcd, radio::transponder_bcd(s.transponder_code));
    put(mv::adf_signal_strength, adf_.received ? 1000.0 : 0.0);
    put(mv::adf_card_deg, s.adf_card_deg);
    put(mv::adf_relative_bearing_deg, adf_.received ? adf_.relative_bearing_deg : 0.0);
    // Without a signal the needles are put out as zero, that is centred, so the received flags are
    // what tells a true centre from no signal.
    put(mv::nav1_course_deviation, nav1_.received ? nav1_.course_deviation : 0.0);
    put(mv::nav1_glide_slope_deviation,
        nav1_.glide_slope_received ? nav1_.glide_slope_deviation : 0.0);
    put(mv::nav1_to_from_indication, nav1_.to_from);
    put(mv::nav1_glide_slope_received, nav1_.glide_slope_received ? 1.0 : 0.0);
    put(mv::nav1_selected_course_deg, s.nav1_course_deg);
    // One bit per condition: 1 for DME, 2 for a received station, 4 for a localizer, 8 for the
    // glide slope. All four together give 15.
    put(mv::nav1_station_flags, (nav1_.dme_received ? 1 : 0) | (nav1_.received ? 2 : 0) |
                                    (nav1_.localizer ? 4 : 0) |
                                    (nav1_.glide_slope_received ? 8 : 0));
    put(mv::dme_distance_nm, nav1_.dme_received ? nav1_.dme_nm : 0.0);
    put(mv::dme_signal, nav1_.dme_received ? 1.0 : -1.0);
    put(mv::dme_inhibit, 0);
    put(mv::dme_validity_hold, 0);
    put(mv::dme_flag_source, 0);
}

// Air data, attitude, headings.
void AircraftModel::publish_air_data(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const auto put = sink.module_putter();
    const atmosphere::Layer air = atmosphere::standard_at(s.altitude_ft);
    const AirData data = standard_air_data(s.altitude_ft, s.true_airspeed_kt);
    // The same 20 V threshold that the fuel boost pump uses in run_electrics.
    const bool powered = s.bus_volts >= 20.0;
    const double magnetic = magnetic_heading_deg();
    const double indicated_ft = indicated_altitude_ft();
    put(mv::indicated_airspeed_kt, data.indicated_airspeed_kt);
    put(mv::mach_number_x20480, data.mach * scale::mach_number);
    put(mv::vertical_speed_m_per_s_x256,
        s.vertical_speed_ft_min / ft_min_per_m_s * scale::vertical_speed);
    // The altimeter's indicated altitude, in metres or feet as the sink asks. The PLANE ALTITUDE
    // variable carries the true altitude in feet instead.
    put(mv::aircraft_altitude_ft,
        sink.altitudes_in_metres ? indicated_ft * m_per_ft : indicated_ft);
    put(mv::barometric_pressure_setting_mbar, s.barometer_mbar);
    put(mv::ambient_static_pressure_mbar_x16, air.pressure_mbar * scale::static_pressure);
    put(mv::cabin_not_pressurized, s.canopy_open_pct > 0 ? 1.0 : 0.0);
    // One rudder trim step of 0.002 rad moves the ball by 8 units. Without the yaw damper a roll
    // at 60 degrees per second adds up to 36; the sum stops at 127 either way.
    const double ball = std::clamp(
        -s.rudder_trim_rad * 4000.0 - (s.autopilot.yaw_damper ? 0.0 : s.roll_rate_deg_s * 0.6),
        -127.0, 127.0);
    put(mv::sideslip_ball_deflection, ball);
    put(mv::turn_rate_x256, s.turn_rate_deg_s * turn_units_per_deg_s);
    put(mv::pitch_deg, s.pitch_deg);
    // The panel counts bank positive to the left.
    put(mv::bank_deg, -s.bank_deg);
    put(mv::attitude_warning_condition_1, 0);
    put(mv::attitude_warning_condition_2, powered ? 0.0 : 1.0);
    put(mv::attitude_miniature_aircraft_y, 0);
    put(mv::load_factor_g_x624, s.load_factor_g * scale::load_factor);
    put(mv::supply_voltage_v, s.bus_volts);
    put(mv::magnetic_heading_deg, magnetic);
    put(mv::standby_compass_heading_deg, s.standby_compass_deg);
    // Shows the magnetic heading plus the stored drift, wrapped, so the gyro wanders from the true
    // reading until it is set again.
    put(mv::gyro_heading_deg, nav::heading_angle_deg(magnetic + s.gyro_drift_deg));
    put(mv::heading_marker_deg, s.heading_marker_deg);
}

// Clocks, autopilot.
void AircraftModel::publish_clocks_and_autopilot(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const auto put = sink.module_putter();
    put(mv::time_of_day_s, s.time_of_day_s);
    put(mv::simulation_time_s, s.elapsed_s);
    const Autopilot& ap = s.autopilot;
    put(mv::autopilot_master, ap.master ? 1.0 : 0.0);
    put(mv::autopilot_basic_mode, ap.basic ? 1.0 : 0.0);
    put(mv::autopilot_nav_hold, ap.nav_hold ? 1.0 : 0.0);
    put(mv::autopilot_heading_hold, ap.heading_hold ? 1.0 : 0.0);
    put(mv::autopilot_altitude_hold, ap.altitude_hold ? 1.0 : 0.0);
    put(mv::autopilot_held_altitude_ft, ap.held_altitude_ft);
    put(mv::autopilot_yaw_damper, ap.yaw_damper ? 1.0 : 0.0);
    put(mv::autopilot_linked_function, ap.linked_function);
}

// Engine and fuel.
void AircraftModel::publish_engine_and_fuel(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const auto put = sink.module_putter();
    const atmosphere::Layer air = atmosphere::standard_at(s.altitude_ft);
    const AirData data = standard_air_data(s.altitude_ft, s.true_airspeed_kt);
    // Ratio of the air temperature at the inlet, warmed by the ram effect, to the sea-level
    // standard. Corrected speeds divide by its square root: at Mach 1 in standard sea-level air it
    // is 1.2, so 100 percent shows as 91.3.
    const double theta_inlet = air.temperature_k * (1.0 + 0.2 * data.mach * data.mach) /
                               atmosphere::sea_level_temperature_k;
    put(mv::engine_n1_pct, s.n1_pct);
    put(mv::engine_n2_pct, s.n2_pct);
    put(mv::engine_corrected_n1_pct, s.n1_pct / std::sqrt(theta_inlet));
    put(mv::engine_corrected_n2_pct, s.n2_pct / std::sqrt(theta_inlet));
    put(mv::exhaust_gas_temperature_rankine, celsius_to_rankine(s.egt_c));
    put(mv::interstage_turbine_temperature_rankine, celsius_to_rankine(s.itt_c));
    put(mv::oil_pressure_psf, s.oil_bar * psf_per_bar);
    put(mv::fuel_pressure_psf, s.fuel_bar * psf_per_bar);
    put(mv::fuel_valve_open, s.fuel_valve_open ? 1.0 : 0.0);
    put(mv::engine_fire, s.engine_fire ? 1.0 : 0.0);
    const auto level = [](const Tank& t) {
        // Gives zero for a tank without capacity instead of dividing by it.
        return t.capacity_gal > 0 ? t.quantity_gal / t.capacity_gal * scale::tank_level_full : 0.0;
    };
    const Tank& wing_1 = s.tanks[tank(TankId::wing_1)];
    const Tank& wing_2 = s.tanks[tank(TankId::wing_2)];
    const Tank& fuselage_1 = s.tanks[tank(TankId::fuselage_1)];
    const Tank& fuselage_2 = s.tanks[tank(TankId::fuselage_2)];
    put(mv::wing_tank_1_level, level(wing_1));
    put(mv::wing_tank_2_level, level(wing_2));
    put(mv::fuselage_tank_1_level, level(fuselage_1));
    put(mv::fuselage_tank_2_level, level(fuselage_2));
    put(mv::wing_tank_1_capacity_gal, wing_1.capacity_gal);
    put(mv::wing_tank_2_capacity_gal, wing_2.capacity_gal);
    put(mv::fuselage_tank_1_capacity_gal, fuselage_1.capacity_gal);
    put(mv::fuselage_tank_2_capacity_gal, fuselage_2.capacity_gal);
}

// Electrical and hydraulic.
void AircraftModel::publish_electrics(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const auto put = sink.module_putter();
    put(mv::main_bus_voltage_v, s.bus_volts);
    put(mv::battery_bus_current_a, s.battery_amps);
    put(mv::battery_master_switch, s.battery_switch ? 1.0 : 0.0);
    put(mv::generator_switch, s.generator_switch ? 1.0 : 0.0);
    put(mv::generator_output, s.generator_volts);
    put(mv::electrical_supply, s.bus_volts);
    put(mv::hydraulic_pressure_psf, s.hydraulic_bar * psf_per_bar);
}

// Gear, brakes, flaps, trims, throttle, speed brake.
void AircraftModel::publish_controls(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const auto put = sink.module_putter();
    put(mv::gear_handle_position, s.gear_handle_down ? 1.0 : 0.0);
    const auto extension = [](double fraction) { return fraction * scale::extension_full; };
    put(mv::gear_nose_extension, extension(s.gear_extension_fraction[0]));
    put(mv::gear_left_extension, extension(s.gear_extension_fraction[1]));
    put(mv::gear_right_extension, extension(s.gear_extension_fraction[2]));
    // Carries the throttle position in percent.
    put(mv::gear_warning_gate, s.throttle * 100.0);
    put(mv::parking_brake_position, s.parking_brake_fraction * scale::parking_brake_full);
    // The handle jumps to its detent at once, while the flap position below follows as the
    // hydraulics move the surfaces.
    put(mv::flap_handle_position,
        extension(flap_detents[static_cast<size_t>(std::clamp(s.flap_detent, 0, 2))]));
    put(mv::flap_position, extension(s.flap_extension_fraction));
    put(mv::pitch_trim_rad, s.pitch_trim_rad);
    put(mv::roll_trim_rad, s.roll_trim_rad);
    put(mv::rudder_trim_rad, s.rudder_trim_rad);
    put(mv::throttle_lever_fraction, s.throttle);
    put(mv::speed_brake_control_position, s.speed_brake_lever_fraction * scale::speed_brake_full);
    put(mv::speed_brake_position, s.speed_brake_extension_fraction * scale::speed_brake_full);
}

// The calculator's A: variables.
void AircraftModel::publish_a_variables(const VariableSink& sink) const {
    const AircraftState& s = state_;
    const AirData data = standard_air_data(s.altitude_ft, s.true_airspeed_kt);
    const Tank& wing_1 = s.tanks[tank(TankId::wing_1)];
    const Tank& wing_2 = s.tanks[tank(TankId::wing_2)];
    const Tank& fuselage_1 = s.tanks[tank(TankId::fuselage_1)];
    const Tank& fuselage_2 = s.tanks[tank(TankId::fuselage_2)];
    const Tank& external_1 = s.tanks[tank(TankId::external_1)];
    const Tank& external_2 = s.tanks[tank(TankId::external_2)];
    const double magnetic = magnetic_heading_deg();
    const auto& a = sink.a_var;
    a("PLANE ALTITUDE", s.altitude_ft);
    a("AIRSPEED TRUE", s.true_airspeed_kt);
    a("AIRSPEED INDICATED", data.indicated_airspeed_kt);
    a("AIRSPEED MACH", data.mach);
    a("VERTICAL SPEED", s.vertical_speed_ft_min);
    a("PLANE HEADING DEGREES TRUE", s.heading_true_deg);
    a("PLANE HEADING DEGREES MAGNETIC", magnetic);
    a("PLANE PITCH DEGREES", s.pitch_deg);
    // Negated as in publish_air_data: these variables count a left bank as positive, the model a
    // right one.
    a("PLANE BANK DEGREES", -s.bank_deg);
    a("SIM ON GROUND", s.on_ground ? 1.0 : 0.0);
    a("EXIT OPEN:1", s.canopy_open_pct);
    // Left and right flaps share one extension, so the two angles are always equal; the middle
    // detent reads 15 degrees.
    a("TRAILING EDGE FLAPS0 LEFT ANGLE", s.flap_extension_fraction * flaps_full_deg);
    a("TRAILING EDGE FLAPS0 RIGHT ANGLE", s.flap_extension_fraction * flaps_full_deg);
    a("FUEL TANK LEFT MAIN QUANTITY", wing_1.quantity_gal);
    a("FUEL TANK RIGHT MAIN QUANTITY", wing_2.quantity_gal);
    // The fuselage tanks go out under the AUX names and the wing tanks under the MAIN ones; the
    // capacities further down use the same pairing.
    a("FUEL TANK LEFT AUX QUANTITY", fuselage_1.quantity_gal);
    a("FUEL TANK RIGHT AUX QUANTITY", fuselage_2.quantity_gal);
    a("FUEL TANK EXTERNAL1 QUANTITY", external_1.quantity_gal);
    a("FUEL TANK EXTERNAL2 QUANTITY", external_2.quantity_gal);
    a("FUEL TANK LEFT MAIN CAPACITY", wing_1.capacity_gal);
    a("FUEL TANK RIGHT MAIN CAPACITY", wing_2.capacity_gal);
    a("FUEL TANK LEFT AUX CAPACITY", fuselage_1.capacity_gal);
    a("FUEL TANK RIGHT AUX CAPACITY", fuselage_2.capacity_gal);
    a("FUEL TANK EXTERNAL1 CAPACITY", external_1.capacity_gal);
    a("FUEL TANK EXTERNAL2 CAPACITY", external_2.capacity_gal);
    // Divides the fuel mass by the same factor that total_fuel_kg multiplied by, which gives back
    // the sum in gallons.
    a("FUEL TOTAL QUANTITY", total_fuel_kg() / kg_per_gallon);
    // From kilograms per second to pounds per hour: 1 kg/s is about 7,937.
    a("TURB ENG FUEL FLOW PPH:1", s.fuel_flow_kg_s * 3600.0 / kg_per_lb);
    a("GENERAL ENG THROTTLE LEVER POSITION:1", s.throttle * 100.0);
    a("GEAR HANDLE POSITION", s.gear_handle_down ? 1.0 : 0.0);
}

}  // namespace orvex
