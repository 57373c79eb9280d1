// FlightGear's aircraft in the cockpit: packets written by the test to a real loopback
// port set the model's state, and the variables the gauges read follow; refused and late
// packets leave the cockpit as the last good one made it.
#include "host/core/sim/flightgear_source.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/posix_seams.h"
#include "host/core/sim/atmosphere.h"
#include "host/core/sim/simulation.h"
#include "module/sim_numbers.h"
#include "tests/unit/flightgear_lines.h"
#include "tests/unit/udp_sender.h"

namespace orvex::flightgear {
namespace {

namespace mv = module_var;
// One simulation step lasts an eighteenth of a second; each sim.step in the fixture and its tests
// advances by this much.
constexpr double dt_s = 1.0 / 18.0;

// Starts from zeros, so a field not set here is sent as 0; the nose gear check below relies on
// that. Time and altitude are parameters because they decide which packet is newer and show which
// one reached the cockpit.
lines::Values cruise(double time_s, double altitude_ft) {
    lines::Values v{};
    // A Field's numeric value is its index in the line, so the enum order must match the order of
    // the words sent.
    const auto set = [&](Field field, double value) { v[static_cast<size_t>(field)] = value; };
    set(Field::elapsed_s, time_s);
    set(Field::latitude_deg, 37.6);
    set(Field::longitude_deg, -122.4);
    set(Field::altitude_ft, altitude_ft);
    set(Field::pitch_deg, 5);
    set(Field::roll_deg, 30);  // right wing down
    set(Field::heading_true_deg, 103);
    set(Field::heading_magnetic_deg, 90);
    set(Field::indicated_airspeed_kt, 373);
    set(Field::true_airspeed_kt, 490);
    set(Field::mach, 0.8);
    set(Field::vertical_speed_ft_s, 50);
    set(Field::load_factor_g, 1.5);
    set(Field::turn_rate_deg_s, 3);
    set(Field::throttle, 0.85);
    set(Field::n1_pct, 95);
    set(Field::n2_pct, 97);
    set(Field::egt_degf, 1000);
    set(Field::oil_pressure_psi, 58);
    set(Field::fuel_flow_gal_h, 500);
    set(Field::tank2_gal, 150);  // the first wing tank
    set(Field::tank2_capacity_gal, 300);
    set(Field::tank4_gal, 80);  // the first external tank, more than it holds
    set(Field::tank4_capacity_gal, 60);
    set(Field::left_gear_norm, 0.5);  // on its way up
    set(Field::flaps_norm, 0.25);
    set(Field::flap_lever_norm, 0.3);
    set(Field::speed_brake_norm, 1);
    set(Field::bus_volts, 27.5);
    return v;
}

// Joins a real UDP sender to a simulation that owns the receiving source; the tests reach the
// source through a borrowed pointer to read its counts.
class FlightGearSourceTest : public ::testing::Test {
protected:
    // The order matters: the raw pointer is taken before the move empties `made`, and the source
    // is installed before choose, which throws HostError without one. Port 0 lets the system pick
    // a free port, so the real number is read back for both the sender and the choice.
    FlightGearSourceTest() {
        auto made = std::make_unique<FlightGearSource>(make_udp_receiver(0));
        source = made.get();
        sender = std::make_unique<testing_udp::UdpSender>(source->port());
        sim.set_source(std::move(made));
        sim.choose(parse_sim_choice("flightgear:" + std::to_string(source->port())));
    }
    // Sends the datagrams, waits (boundedly) until the feed has seen them all, then steps.
    void deliver(std::initializer_list<std::string> datagrams) {
        // Taken and ignored are summed so that a refused datagram counts as arrived too; otherwise
        // a test of bad packets would wait for its full time.
        const auto before = source->feed().counts();
        const uint64_t seen = before.taken + before.ignored();
        for (const std::string& datagram : datagrams) ASSERT_TRUE(sender->send(datagram));
        // Up to 50 waits of 100 ms give loopback delivery about 5 s. The count is checked before
        // each wait, so nothing is waited for once the last datagram is in.
        for (int tries = 0; tries < 50; ++tries) {
            const auto now = source->feed().counts();
            if (now.taken + now.ignored() >= seen + datagrams.size()) break;
            source->take_waiting(std::chrono::milliseconds(100));
        }
        // Equality also catches a datagram counted twice. A failed ASSERT returns from deliver
        // only, skipping the step, and the calling test runs on.
        const auto after = source->feed().counts();
        ASSERT_EQ(after.taken + after.ignored(), seen + datagrams.size());
        sim.step(dt_s);
    }

    Simulation sim;
    // Not owned: valid as long as sim keeps the source it was given.
    FlightGearSource* source = nullptr;
    std::unique_ptr<testing_udp::UdpSender> sender;
};

TEST_F(FlightGearSourceTest, APacketSetsTheStateAndEveryVariableDerivedFromIt) {
    deliver({lines::line_of(cruise(500, 20000)) + "\n"});
    ASSERT_TRUE(source->feed().latest());
    sim.step(dt_s);  // the variables of the state the packet made

    const AircraftState& s = sim.model().state();
    EXPECT_DOUBLE_EQ(s.position.lat_deg, 37.6);
    EXPECT_DOUBLE_EQ(s.position.lon_deg, -122.4);
    EXPECT_FALSE(s.on_ground);
    // The lever at 0.3 gives detent 1, while the flap position checked below follows the surface
    // at 0.25.
    EXPECT_EQ(s.flap_detent, 1);
    EXPECT_EQ(s.gear_handle_down, false);

    const auto var = [&](int32_t number) { return sim.module_var(number); };
    EXPECT_NEAR(var(mv::mach_number_x20480), 0.8 * 20480, 1e-6);
    // Mach 0.8 at 20000 ft (465.6 mbar) in the standard atmosphere: an impact pressure of
    // 244 mbar, which at sea level is 373 kt.
    const double tas_kt = 0.8 * atmosphere::standard_at(20000).sound_speed_kt;
    // The expected speed is built from Mach 0.8 and the standard speed of sound, not from the
    // packet's 490 kt true airspeed. The next check holds the result to a figure worked out by
    // hand, so an error shared with standard_air_data would still show.
    EXPECT_NEAR(var(mv::indicated_airspeed_kt),
                standard_air_data(20000, tas_kt).indicated_airspeed_kt, 1e-9);
    EXPECT_NEAR(var(mv::indicated_airspeed_kt), 373, 1);
    EXPECT_NEAR(var(mv::aircraft_altitude_ft), 20000, 1);
    EXPECT_DOUBLE_EQ(var(mv::pitch_deg), 5);
    EXPECT_DOUBLE_EQ(var(mv::bank_deg), -30);  // the panel counts bank to the left
    EXPECT_NEAR(var(mv::magnetic_heading_deg), 90, 1e-9);
    EXPECT_NEAR(var(mv::vertical_speed_m_per_s_x256), 50 * 0.3048 * 256, 1e-6);
    EXPECT_DOUBLE_EQ(var(mv::load_factor_g_x624), 1.5 * 624);
    // The scale is 384 per degree per second, one and a half times the 256 in the name: 3 gives
    // 1152.
    EXPECT_DOUBLE_EQ(var(mv::turn_rate_x256), 3 * 384);
    EXPECT_DOUBLE_EQ(var(mv::engine_n1_pct), 95);
    EXPECT_DOUBLE_EQ(var(mv::engine_n2_pct), 97);
    EXPECT_NEAR(var(mv::exhaust_gas_temperature_rankine), 1000 + 459.67, 1e-6);
    // Converted in two steps, psi to bar and then to psf, giving about 8349.5; a direct 58 x 144 =
    // 8352 would fall outside the tolerance.
    EXPECT_NEAR(var(mv::oil_pressure_psf), 58 / 14.5038 * 2087.91, 1e-6);
    // The level is a fraction of capacity scaled by 2^23: 150 of 300 gallons is 0.5, or 4194304.
    EXPECT_DOUBLE_EQ(var(mv::wing_tank_1_level), 0.5 * 8388608);
    EXPECT_DOUBLE_EQ(var(mv::wing_tank_1_capacity_gal), 300);
    // The packet claims 80 gallons in a tank of 60, so the quantity is held at the capacity.
    EXPECT_DOUBLE_EQ(sim.a_var("FUEL TANK EXTERNAL1 QUANTITY", "gallons"), 60);
    // Half extension reads 8192 and a quarter of flap 4096, but full speed brake reads 16383, not
    // 16384.
    EXPECT_DOUBLE_EQ(var(mv::gear_left_extension), 8192);
    EXPECT_DOUBLE_EQ(var(mv::gear_nose_extension), 0);
    EXPECT_DOUBLE_EQ(var(mv::flap_position), 4096);
    EXPECT_DOUBLE_EQ(var(mv::speed_brake_position), 16383);
    EXPECT_DOUBLE_EQ(var(mv::throttle_lever_fraction), 0.85);
    EXPECT_DOUBLE_EQ(var(mv::main_bus_voltage_v), 27.5);
    EXPECT_DOUBLE_EQ(sim.a_var("SIM ON GROUND", "bool"), 0);
}

TEST_F(FlightGearSourceTest, RefusedAndLatePacketsLeaveTheLastGoodState) {
    deliver({lines::line_of(cruise(500, 20000)) + "\n"});
    sim.step(dt_s);
    // The line is changed as words so that only the pitch is bad; its altitude of 25000 would show
    // if any part of the packet were applied.
    auto nan_pitch = lines::words_of(cruise(501, 25000));
    nan_pitch[static_cast<size_t>(Field::pitch_deg)] = "nan";
    deliver({
        lines::line_of(cruise(499.9, 3000)) + "\n",  // older
        lines::join(nan_pitch) + "\n",
        "ORVEX1,502,37.6\n",
        std::string(300, 'x'),
        "",
    });
    sim.step(dt_s);
    EXPECT_NEAR(sim.module_var(mv::aircraft_altitude_ft), 20000, 1);
    EXPECT_DOUBLE_EQ(sim.module_var(mv::pitch_deg), 5);
    // The five refusals add up (2 + 1 + 1 + 1), so the empty datagram is counted as well.
    EXPECT_EQ(source->feed().summary(), "1 taken, 2 short, 1 malformed, 1 not finite, 1 late");

    // A newer good packet moves the cockpit on in the very next update.
    deliver({lines::line_of(cruise(500.05, 20100)) + "\n"});
    // At 500.05 this packet is newer than the last good one at 500 but older than the refused one
    // at 501, so a refused packet must not move the time that lateness is judged by.
    EXPECT_NEAR(sim.module_var(mv::aircraft_altitude_ft), 20100, 1);
}

TEST_F(FlightGearSourceTest, WaitingForAPacketEndsWithTheFirstGoodOneOrInTime) {
    // Nothing good comes: the wait ends at its time with what it saw counted.
    ASSERT_TRUE(sender->send("ORVEX1,garbage\n"));
    EXPECT_FALSE(source->wait_for_packet(std::chrono::milliseconds(50)));
    EXPECT_EQ(source->feed().summary(), "0 taken, 1 malformed");
    // Before any packet the model's own state stands.
    sim.step(dt_s);
    EXPECT_TRUE(sim.model().state().on_ground);
    ASSERT_TRUE(sender->send(lines::line_of(cruise(7, 9000)) + "\n"));
    // The 5 s is only a ceiling, as the wait returns at the first good packet.
    EXPECT_TRUE(source->wait_for_packet(std::chrono::seconds(5)));
    EXPECT_EQ(source->feed().counts().taken, 1u);
}

TEST(FlightGearChoice, TakesAPortFromOneTo65535AndALocalAddress) {
    const SimChoice choice = parse_sim_choice("flightgear:5505");
    EXPECT_EQ(choice.kind, SimKind::flightgear);
    EXPECT_EQ(choice.port, 5505);
    EXPECT_EQ(choice.address, "127.0.0.1");
    EXPECT_EQ(parse_sim_choice("flightgear:65535").port, 65535);
    const SimChoice anywhere = parse_sim_choice("flightgear:0.0.0.0:5506");
    EXPECT_EQ(anywhere.address, "0.0.0.0");
    EXPECT_EQ(anywhere.port, 5506);
    EXPECT_EQ(parse_sim_choice("flightgear:192.168.1.20:1").address, "192.168.1.20");
    // Covers ports out of range or too large for an integer, signs, blanks and hex, host names,
    // and addresses with a missing, extra, empty, oversized or zero-padded part.
    for (const char* bad :
         {"flightgear:", "flightgear:0", "flightgear:65536", "flightgear:-1", "flightgear:+5",
          "flightgear:55 ", "flightgear:0x10", "flightgear", "flightgear:99999999999999999999",
          "flightgear:localhost:5505", "flightgear::5505", "flightgear:1.2.3:5505",
          "flightgear:1.2.3.4.5:5505", "flightgear:256.0.0.1:5505", "flightgear:01.2.3.4:5505",
          "flightgear:1..3.4:5505", "flightgear:0.0.0.0:", "flightgear:::1:5505"}) {
        EXPECT_THROW((void)parse_sim_choice(bad), HostError) << bad;
    }
    // The port FlightGear reads the pilot's actions from, on the loopback or elsewhere.
    EXPECT_EQ(parse_sim_choice("flightgear:5505").send_port, 0);
    const SimChoice both = parse_sim_choice("flightgear:5505,5506");
    EXPECT_EQ(both.port, 5505);
    EXPECT_EQ(both.send_port, 5506);
    EXPECT_EQ(both.send_address, "127.0.0.1");
    const SimChoice away = parse_sim_choice("flightgear:0.0.0.0:5505,192.168.1.30:5506");
    EXPECT_EQ(away.address, "0.0.0.0");
    EXPECT_EQ(away.send_address, "192.168.1.30");
    EXPECT_EQ(away.send_port, 5506);
    for (const char* bad : {"flightgear:5505,", "flightgear:5505,0", "flightgear:5505,65536",
                            "flightgear:5505,host:5506", "flightgear:5505,5506,5507",
                            "flightgear:,5506", "flightgear:5505,1.2.3:5506"}) {
        EXPECT_THROW((void)parse_sim_choice(bad), HostError) << bad;
    }
    try {
        (void)parse_sim_choice("flightgear:5505,localhost:5506");
    } catch (const HostError& error) {
        // The message quotes only the offending address, not the whole choice.
        EXPECT_EQ(std::string(error.what()),
                  "flightgear:PORT,ADDRESS:SEND_PORT takes the IPv4 address of FlightGear's "
                  "machine such as 127.0.0.1, got 'localhost'");
    }
    // The port is the front end's to open: without FlightGear's source the choice is refused.
    Simulation sim;
    EXPECT_THROW(sim.choose(choice), HostError);
    // A refused choice must not leave the simulation running.
    EXPECT_FALSE(sim.running());
    try {
        (void)parse_sim_choice("flightgear:70000");
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "flightgear:PORT takes a UDP port from 1 to 65535, got '70000'");
    }
}

}  // namespace
}  // namespace orvex::flightgear
