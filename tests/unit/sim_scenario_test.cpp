// Scenarios of the aircraft model, in the manner of a flight-dynamics test suite: the
// built-in flight's takeoff and its whole loop, and an aircraft in the air whose systems
// answer the cockpit's key events (gear, flaps, fuel, generator, radios, VOR, autopilot),
// each read back through the module variables the gauges read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/core/sim/simulation.h"
#include "module/sim_numbers.h"

namespace {

using namespace orvex;
namespace mv = module_var;
namespace ke = key_event;

// The tests step at a fixed rate instead of following a clock, so a run gives the same number of
// steps each time.
constexpr double rate_hz = 18.0;
constexpr double dt_s = 1.0 / rate_hz;

// Nobody at the controls: the airframe holds its commands, the systems run.
class HandsOff final : public SimSource {
public:
    // Flying comes first, so the systems work on the state of the same step. Nothing here writes a
    // command, so what a test puts into the state or sends as an event is not overridden by a
    // pilot.
    void advance(AircraftModel& model, double dt, bool engine_failure_active) override {
        model.fly(dt);
        model.run_systems(dt, engine_failure_active);
    }
    [[nodiscard]] std::string_view name() const override { return "hands off"; }
};

// Rounds to whole steps: 0.2 s is 3.6 and becomes 4 steps, 6.7 s is 120.6 and becomes 121. Times
// near a limit can therefore be off by up to half a step.
void run(Simulation& sim, double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * rate_hz)); ++i) sim.step(dt_s);
}

// Sums the internal and the external tanks, so that fuel burnt from any of these six shows in the
// total.
double fuel_gal(const Simulation& sim) {
    double total = 0;
    for (const char* tank :
         {"LEFT MAIN", "RIGHT MAIN", "LEFT AUX", "RIGHT AUX", "EXTERNAL1", "EXTERNAL2"}) {
        total += sim.a_var(std::string("FUEL TANK ") + tank + " QUANTITY", "gallons");
    }
    return total;
}

// An aircraft in level flight at 10,000 ft and 350 kt, its gear and flaps up.
class InTheAir : public testing::Test {
protected:
    // The source is replaced before the first step, so the built-in flight does not get to move
    // this aircraft.
    void SetUp() override {
        sim.set_source(std::make_unique<HandsOff>());
        sim.set_running(true);
        AircraftState& s = sim.model().state();
        s.on_ground = false;
        s.parking_brake_set = false;
        s.altitude_ft = 10000;
        s.true_airspeed_kt = 350;
        s.throttle = 0.6;
        s.gear_handle_down = false;
        // The legs are set up along with the handle. With the handle alone they would still be
        // travelling when a test begins.
        s.gear_extension_fraction = {0, 0, 0};
        // 36 steps let the systems settle and the module variables take over the state written
        // above.
        run(sim, 2.0);
    }
    double var(int32_t number) const { return sim.module_var(number); }
    Simulation sim;
};

TEST(BuiltinFlight, TakesOffAndClimbsWithTheVerticalSpeedOfItsAltitude) {
    Simulation sim;
    sim.set_running(true);
    run(sim, 5.0);
    EXPECT_EQ(sim.module_var(mv::aircraft_altitude_ft), 0.0);
    // The brake is tested together with the altitude: after five seconds the aircraft still stands
    // on the ground.
    EXPECT_GT(sim.module_var(mv::parking_brake_position), 16300);  // held for the run-up
    run(sim, 45.0);
    const double altitude_50_ft = sim.module_var(mv::aircraft_altitude_ft);
    EXPECT_GT(altitude_50_ft, 1000);
    EXPECT_GT(sim.module_var(mv::indicated_airspeed_kt), 250);
    // The vertical-speed variable (m/s x 256) is the altitude's rate.
    double climbed_ft = 0;
    double vertical_speed_sum_ft_min = 0;
    double previous_ft = altitude_50_ft;
    // 18 steps make one second, so more than 50 ft gained below means a climb of over 3000 ft per
    // minute.
    for (int i = 0; i < 18; ++i) {
        sim.step(dt_s);
        // Dividing by 256 gives metres per second, and 60 / 0.3048 turns that into feet per
        // minute: a reading of 256 is 1 m/s or about 197 ft/min.
        vertical_speed_sum_ft_min +=
            sim.module_var(mv::vertical_speed_m_per_s_x256) / 256.0 * 60.0 / 0.3048;
        climbed_ft += sim.module_var(mv::aircraft_altitude_ft) - previous_ft;
        previous_ft = sim.module_var(mv::aircraft_altitude_ft);
    }
    EXPECT_GT(climbed_ft, 50);
    // The sum of the rates times the step length is their integral, which must match the height
    // gained to within 2 percent.
    EXPECT_NEAR(climbed_ft, vertical_speed_sum_ft_min / 60.0 * dt_s, climbed_ft * 0.02);
    // The gear came up after the takeoff, and its lights' variables with it.
    EXPECT_EQ(sim.module_var(mv::gear_handle_position), 0);
    for (const int32_t leg :
         {mv::gear_nose_extension, mv::gear_left_extension, mv::gear_right_extension}) {
        EXPECT_EQ(sim.module_var(leg), 0) << leg;
    }
}

TEST(BuiltinFlight, OneLoopPassesEveryInstrumentThroughItsRange) {
    Simulation sim;
    sim.set_running(true);
    double highest_ft = 0, fastest_mach = 0, most_g = 0, steepest_turn = 0;
    // These flags latch in order: a landing counts once the glide slope has been held in the air,
    // and a second takeoff once there was a landing. The flight starts on the ground, so airborne
    // keeps the start from passing as a landing.
    bool on_glide_slope = false, landed = false, took_off_again = false;
    bool airborne = false;
    // 40 minutes at 18 steps a second, 43,200 steps, must be enough for the loop to reach its
    // second takeoff.
    for (int i = 0; i < static_cast<int>(40 * 60 * rate_hz); ++i) {
        sim.step(dt_s);
        const AircraftState& s = sim.model().state();
        highest_ft = std::max(highest_ft, sim.module_var(mv::aircraft_altitude_ft));
        // The variables are scaled integers in the gauges' manner: Mach 1 reads 20480, and 1 g
        // reads 624.
        fastest_mach = std::max(fastest_mach, sim.module_var(mv::mach_number_x20480) / 20480.0);
        most_g = std::max(most_g, sim.module_var(mv::load_factor_g_x624) / 624.0);
        steepest_turn = std::max(steepest_turn, std::abs(sim.module_var(mv::bank_deg)));
        // Both needles must be within 20 units in the same step with the glide slope received. A
        // deviation near zero would prove nothing without reception.
        if (sim.module_var(mv::nav1_glide_slope_received) == 1.0 &&
            std::abs(sim.module_var(mv::nav1_glide_slope_deviation)) < 20 &&
            std::abs(sim.module_var(mv::nav1_course_deviation)) < 20 && !s.on_ground) {
            on_glide_slope = true;
        }
        if (!s.on_ground) airborne = true;
        if (airborne && s.on_ground && on_glide_slope) landed = true;
        if (landed && !s.on_ground) took_off_again = true;
    }
    EXPECT_GT(highest_ft, 35000);
    EXPECT_GT(fastest_mach, 1.4);
    EXPECT_GT(most_g, 1.6);
    EXPECT_GT(steepest_turn, 45);
    EXPECT_TRUE(on_glide_slope);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(took_off_again);
}

TEST(BuiltinFlight, APilotsClickTakesOverTheThrottle) {
    Simulation sim;
    sim.set_running(true);
    // The lever's full travel is 16384, so 4096 is a quarter.
    sim.send_key_event(ke::set_throttle_lever, 4096);
    run(sim, 20.0);
    // After 20 seconds the value is still exactly the one sent, so the built-in flight has not
    // moved the lever back.
    EXPECT_EQ(sim.module_var(mv::throttle_lever_fraction), 0.25);
    EXPECT_EQ(sim.module_var(mv::gear_warning_gate), 25);
}

TEST_F(InTheAir, GearTravelsUpAndDownInItsTimeWithItsLights) {
    run(sim, 0.5);
    sim.send_key_event(ke::toggle_gear_handle, 0);
    sim.step(dt_s);
    sim.step(dt_s);
    EXPECT_EQ(var(mv::gear_handle_position), 1);
    run(sim, 3.0);
    // In transit: neither up nor down and locked (the red lights' range).
    for (const int32_t leg :
         {mv::gear_nose_extension, mv::gear_left_extension, mv::gear_right_extension}) {
        EXPECT_GT(var(leg), 0) << leg;
        // Down and locked is near 16384, so below 14500 a leg is clearly still on its way.
        EXPECT_LT(var(leg), 14500) << leg;
    }
    // With the two single steps and the 3 seconds before, this makes about 6.8 s since the lever
    // moved, just over the slowest leg's time.
    run(sim, 3.7);  // the slowest leg takes 6.5 s
    for (const int32_t leg :
         {mv::gear_nose_extension, mv::gear_left_extension, mv::gear_right_extension}) {
        EXPECT_GE(var(leg), 16000) << leg;
    }
    sim.send_key_event(ke::toggle_gear_handle, 0);
    run(sim, 6.7);
    EXPECT_EQ(var(mv::gear_handle_position), 0);
    for (const int32_t leg :
         {mv::gear_nose_extension, mv::gear_left_extension, mv::gear_right_extension}) {
        EXPECT_EQ(var(leg), 0) << leg;
    }
}

TEST_F(InTheAir, FlapsStepToTheirPositionsAtTheirRate) {
    sim.send_key_event(ke::flaps_down_one_step, 0);
    run(sim, 2.5);
    // The first step is a third of the travel, 5461.3, not a round number, hence the small
    // tolerance.
    EXPECT_NEAR(var(mv::flap_handle_position), 16384.0 / 3, 1e-9);
    EXPECT_GT(var(mv::flap_position), 0);
    EXPECT_LT(var(mv::flap_position), 5200);  // still travelling: the lamp blinks
    run(sim, 1.0);
    EXPECT_NEAR(var(mv::flap_position), 16384.0 / 3, 1e-9);  // the 15-degree position
    EXPECT_NEAR(sim.a_var("TRAILING EDGE FLAPS0 LEFT ANGLE", "degrees"), 15.0, 1e-9);
    sim.send_key_event(ke::flaps_down_one_step, 0);
    sim.send_key_event(ke::flaps_down_one_step, 0);  // beyond full: stays full
    run(sim, 6.5);
    EXPECT_EQ(var(mv::flap_position), 16384);
    // Two steps up must lead from full to zero. If the surplus step down had been counted, the
    // handle would stop short of up.
    sim.send_key_event(ke::flaps_up_one_step, 0);
    sim.send_key_event(ke::flaps_up_one_step, 0);
    run(sim, 9.5);
    EXPECT_EQ(var(mv::flap_position), 0);
}

TEST_F(InTheAir, FuelFallsAtTheFlowShownDropTanksFirst) {
    const double start_gal = fuel_gal(sim);
    double burnt_lb = 0;
    for (int i = 0; i < static_cast<int>(60 * rate_hz); ++i) {
        sim.step(dt_s);
        // Pounds per hour divided by 3600 and multiplied by the step length gives the pounds burnt
        // in that step. The sum is the flow as shown, to be compared with what left the tanks.
        burnt_lb += sim.a_var("TURB ENG FUEL FLOW PPH:1", "pounds per hour") / 3600.0 * dt_s;
    }
    const double burnt_gal = start_gal - fuel_gal(sim);
    // Makes sure that fuel really was burnt, as the comparison below would hold for an engine
    // using nothing.
    EXPECT_GT(burnt_gal, 5);
    // The fuel weighs 6.7 lb per gallon.
    EXPECT_NEAR(burnt_gal * 6.7, burnt_lb, burnt_lb * 0.01);
    // Only the external tanks fed: the internal ones are full.
    for (const int32_t level : {mv::wing_tank_1_level, mv::wing_tank_2_level,
                                mv::fuselage_tank_1_level, mv::fuselage_tank_2_level}) {
        // 8388608 is 2 to the 23rd, the reading of a full tank, so one burnt drop large enough to
        // show would fail this.
        EXPECT_EQ(var(level), 8388608) << level;
    }
    EXPECT_LT(sim.a_var("FUEL TANK EXTERNAL1 QUANTITY", "gallons"), 130);
    // Dropped, they are gone; the fuselage tanks feed next, the wing tanks stay full.
    sim.send_key_event(ke::drop_tanks_release_1, 0);
    // The named value is there at once, before a step has run.
    EXPECT_EQ(sim.named_value("Bidons_Eff"), 1.0);
    run(sim, 10.0);
    EXPECT_EQ(sim.a_var("FUEL TANK EXTERNAL1 QUANTITY", "gallons"), 0);
    EXPECT_LT(var(mv::fuselage_tank_1_level), 8388608);
    EXPECT_EQ(var(mv::wing_tank_1_level), 8388608);
}

TEST_F(InTheAir, WithTheGeneratorOffTheBusFallsToTheBattery) {
    EXPECT_DOUBLE_EQ(var(mv::main_bus_voltage_v), 28.5);
    // The sign gives the direction: positive flows into the battery, negative out of it.
    EXPECT_GT(var(mv::battery_bus_current_a), 0);  // charging
    sim.send_key_event(ke::toggle_generator, 0);
    run(sim, 1.0);
    EXPECT_EQ(var(mv::generator_switch), 0);
    // The generator's output is given a second to run down, so the test asks for a low value and
    // not for zero.
    EXPECT_LT(var(mv::generator_output), 10);
    EXPECT_GT(var(mv::main_bus_voltage_v), 22);
    EXPECT_LT(var(mv::main_bus_voltage_v), 25);
    EXPECT_EQ(var(mv::supply_voltage_v), var(mv::main_bus_voltage_v));
    EXPECT_LT(var(mv::battery_bus_current_a), 0);  // discharging into the bus
    // With the generator already off, the battery was the last source, so the bus goes to exactly
    // 0 instead of a lower voltage.
    sim.send_key_event(ke::toggle_battery_master, 0);
    run(sim, 0.2);
    EXPECT_EQ(var(mv::main_bus_voltage_v), 0);
    EXPECT_EQ(var(mv::attitude_warning_condition_2), 1);  // the gyros lose their power
}

TEST_F(InTheAir, RadiosStepInTheirEncodings) {
    struct Step {
        uint32_t event;
        uint32_t value;
        int32_t variable;
        double reads;
    };
    // The rows run in order on one aircraft and each builds on the last. COM1 shows 2152 for
    // 121.525, its last digit cut off, then 2155 for 121.550, and a megahertz less is 2055. The
    // transponder goes from 7001 to 0001, as its thousands digit turns from 7 to 0. The selected
    // course is a plain number and not BCD.
    const Step steps[] = {
        {ke::nav1_whole_mhz_up, 0, mv::nav1_active_frequency_bcd, 0x1460},
        {ke::nav1_fraction_up, 0, mv::nav1_active_frequency_bcd, 0x1465},
        {ke::nav1_fraction_down, 0, mv::nav1_active_frequency_bcd, 0x1460},
        {ke::nav2_fraction_down, 0, mv::nav2_active_frequency_bcd, 0x1025},
        {ke::com1_channel_up, 0, mv::com1_active_frequency_bcd, 0x2152},
        {ke::com1_channel_up, 0, mv::com1_active_frequency_bcd, 0x2155},
        {ke::com1_whole_mhz_down, 0, mv::com1_active_frequency_bcd, 0x2055},
        {ke::set_adf_frequency, 0x4100, mv::adf_frequency_bcd, 0x0410},
        {ke::adf_tenth_khz_up, 0, mv::adf_thousands_and_tenths, 0x001},
        {ke::transponder_units_up, 0, mv::transponder_code_bcd, 0x7001},
        {ke::transponder_thousands_up, 0, mv::transponder_code_bcd, 0x0001},
        {ke::set_nav1_selected_course, 275, mv::nav1_selected_course_deg, 275},
        {ke::barometric_setting_up, 0, mv::barometric_pressure_setting_mbar, 1014.25},
    };
    for (const Step& step : steps) {
        sim.send_key_event(step.event, step.value);
        sim.step(dt_s);
        // The encodings are small whole numbers, which a double holds exactly, so equality is the
        // right test.
        EXPECT_EQ(var(step.variable), step.reads) << std::hex << "event 0x" << step.event;
    }
    // No event in the table may end up in the list of unknown ones, which would mean it had no
    // handler.
    EXPECT_TRUE(sim.ignored_events().empty());
}

TEST_F(InTheAir, TheVorDeflectionAtAKnownPosition) {
    // A reference into the running model, so the writes below take effect in the next step and
    // s.altitude_ft stays current.
    AircraftState& s = sim.model().state();
    s.nav1_khz = 113600;
    sim.send_key_event(ke::set_nav1_selected_course, 90);
    // On the 095 radial, 20 nm out: 5 degrees off the 090 course, FROM.
    s.position = nav::destination(nav::home_vor().position, 95 + nav::magnetic_variation_deg, 20.0);
    s.true_airspeed_kt = 0.001;  // stays where it is for the step
    sim.step(dt_s);
    sim.step(dt_s);
    // Full scale is 127 at 10 degrees, and 5 degrees gives 63.5. The sign is negative because the
    // aircraft is on a higher radial than the course.
    EXPECT_NEAR(var(mv::nav1_course_deviation), -5.0 / 10.0 * 127, 0.05);
    EXPECT_EQ(var(mv::nav1_to_from_indication), 2);
    EXPECT_EQ(var(mv::nav1_glide_slope_received), 0);
    EXPECT_NEAR(var(mv::dme_distance_nm), std::hypot(20.0, s.altitude_ft / 6076.12), 0.01);
    // Module variables are doubles, so the flags need a cast before their lowest bit can be
    // tested.
    EXPECT_EQ(static_cast<int>(var(mv::nav1_station_flags)) & 1, 1);
    EXPECT_GT(var(mv::dme_signal), 0);
    // Tuned to nothing: no station, no distance.
    sim.send_key_event(ke::nav1_whole_mhz_down, 0);
    // One megahertz down from 113.60 is 112.60, where no station answers.
    sim.step(dt_s);
    sim.step(dt_s);
    EXPECT_EQ(var(mv::nav1_to_from_indication), 0);
    // A negative signal is how the variable says that nothing is received.
    EXPECT_LT(var(mv::dme_signal), 0);
}

TEST_F(InTheAir, TheAutopilotTurnsToTheSelectedHeadingAndHoldsItsAltitude) {
    sim.send_key_event(ke::set_heading_marker, 50);
    sim.send_key_event(ke::autopilot_master_toggle, 0);
    sim.send_key_event(ke::autopilot_heading_hold_on, 0);
    // No altitude was selected, so the hold takes the one flown at this moment, which is read back
    // as 10,000 below.
    sim.send_key_event(ke::autopilot_altitude_hold_toggle, 0);
    run(sim, 1.0);
    EXPECT_EQ(var(mv::autopilot_master), 1);
    EXPECT_EQ(var(mv::autopilot_heading_hold), 1);
    EXPECT_EQ(var(mv::autopilot_held_altitude_ft), 10000);
    // The bank is tested by size alone; the negative turn rate on the next line gives the
    // direction.
    EXPECT_GT(std::abs(var(mv::bank_deg)), 10);  // turning left, the shorter way
    EXPECT_LT(var(mv::turn_rate_x256), 0);
    // Long enough for the whole turn and for rolling out, so the bank must be near zero again with
    // the heading reached.
    run(sim, 90.0);
    EXPECT_NEAR(var(mv::magnetic_heading_deg), 50, 1.0);
    EXPECT_NEAR(var(mv::bank_deg), 0, 2.0);
    EXPECT_NEAR(var(mv::aircraft_altitude_ft), 10000, 50);
    // Off again: the modes drop with the master switch.
    sim.send_key_event(ke::autopilot_master_toggle, 0);
    sim.step(dt_s);
    EXPECT_EQ(var(mv::autopilot_heading_hold), 0);
}

TEST_F(InTheAir, AltitudesInTheUnitsThePanelReads) {
    sim.set_a_var("plane altitude", 20000);  // as a script moves the aircraft
    sim.step(dt_s);
    EXPECT_NEAR(var(mv::aircraft_altitude_ft), 20000, 1e-6);
    // The variable counts sixteenths of a millibar: 465.6 mbar reads about 7450, with half a
    // millibar allowed.
    EXPECT_NEAR(var(mv::ambient_static_pressure_mbar_x16), 465.6 * 16, 16 * 0.5);
    sim.set_module_var(mv::unit_system, 2);
    sim.step(dt_s);
    // In unit system 2 the same variable reads metres, 6096 here, in spite of its name.
    EXPECT_NEAR(var(mv::aircraft_altitude_ft), 20000 * 0.3048, 1.0);
    // The altimeter's setting: 1 mbar above the standard reads about 27 ft higher.
    sim.set_module_var(mv::unit_system, 0);
    sim.send_key_event(ke::barometric_setting_up, 0);
    // Taken from the model, whose true altitude does not depend on the altimeter's setting, so the
    // difference is the effect of the setting alone.
    const double standard_ft = sim.model().state().altitude_ft;
    sim.step(dt_s);
    EXPECT_NEAR(var(mv::aircraft_altitude_ft) - standard_ft, 27.0, 2.0);
}

TEST_F(InTheAir, AnUnknownEventIsKeptOnceAndIgnored) {
    sim.send_key_event(0x10999, 0);
    sim.send_key_event(0x10999, 0);
    sim.step(dt_s);
    // Two sends leave one entry, so an event repeated by a gauge does not make the list grow.
    ASSERT_EQ(sim.ignored_events().size(), 1u);
    EXPECT_EQ(sim.ignored_events()[0], 0x10999u);
    EXPECT_EQ(sim.take_key_events().entries.size(), 2u);  // still listed as sent
}

}  // namespace
